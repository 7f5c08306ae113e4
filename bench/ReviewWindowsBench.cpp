// The review window and the progress window over 24 sets of 50 cards with
// 100,000 answers, from the click to the window painted, each next to a
// reference that reads and works out the same figures without a window.
//
// Run with QT_QPA_PLATFORM=offscreen (the default here when unset).
#include "core/review/ReviewPlan.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/Startup.h"
#include "ui/review/AnswerRecorder.h"
#include "ui/review/ProgressWindow.h"
#include "ui/review/ReviewWindow.h"
#include "LargeHistory.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

namespace {

LargeHistory& large()
{
    static LargeHistory history;
    return history;
}

// As the menu does it, and painted: grab() draws the whole window.
template <class Window>
void windowPainted(benchmark::State& state)
{
    ProgramDirectoryForTesting dir(large().path());
    for (auto _ : state) {
        AnswerRecorder::reset();
        Window window;
        if (!window.start())
            state.SkipWithError("the window did not start");
        window.show();
        benchmark::DoNotOptimize(window.grab());
    }
}

void ReviewWindowPainted(benchmark::State& state) { windowPainted<ReviewWindow>(state); }
BENCHMARK(ReviewWindowPainted)->Unit(benchmark::kMillisecond);

void ReviewReference(benchmark::State& state)
{
    for (auto _ : state) {
        auto list = dueListIn(large().path());
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(ReviewReference)->Unit(benchmark::kMillisecond);

void ProgressWindowPainted(benchmark::State& state) { windowPainted<ProgressWindow>(state); }
BENCHMARK(ProgressWindowPainted)->Unit(benchmark::kMillisecond);

void ProgressReference(benchmark::State& state)
{
    for (auto _ : state) {
        auto figures = progressFiguresIn(large().path());
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(ProgressReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
