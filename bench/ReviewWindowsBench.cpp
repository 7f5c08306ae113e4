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
void ReviewWindowPainted(benchmark::State& state)
{
    ProgramDirectoryForTesting dir(large().path());
    for (auto _ : state) {
        AnswerRecorder::reset();
        ReviewWindow review;
        if (!review.start())
            state.SkipWithError("nothing to review");
        review.show();
        benchmark::DoNotOptimize(review.grab());
    }
}
BENCHMARK(ReviewWindowPainted)->Unit(benchmark::kMillisecond);

void ReviewReference(benchmark::State& state)
{
    for (auto _ : state) {
        AnswerHistory history(large().path());
        CardMemories memories;
        (void)history.readMemories(memories);
        auto list = reviewList(memories, large().path(), Clock::today());
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(ReviewReference)->Unit(benchmark::kMillisecond);

void ProgressWindowPainted(benchmark::State& state)
{
    ProgramDirectoryForTesting dir(large().path());
    for (auto _ : state) {
        AnswerRecorder::reset();
        ProgressWindow progress;
        if (!progress.start())
            state.SkipWithError("no history");
        progress.show();
        benchmark::DoNotOptimize(progress.grab());
    }
}
BENCHMARK(ProgressWindowPainted)->Unit(benchmark::kMillisecond);

void ProgressReference(benchmark::State& state)
{
    for (auto _ : state) {
        AnswerHistory history(large().path());
        HistoryContents contents;
        (void)history.readAll(contents);
        CardMemories memories;
        (void)history.readMemories(memories);
        auto figures = progressFigures(contents, memories, large().path(), Clock::today());
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(ProgressReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    app::initApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
