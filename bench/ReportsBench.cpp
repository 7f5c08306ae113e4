// The two report windows at their largest, from the click to the window
// painted on screen, each next to a reference that only reads the same
// records from the file.
//
// Run with QT_QPA_PLATFORM=offscreen (the default here when unset).
#include "core/drill/DrillState.h"
#include "core/scores/ScoreTable.h"
#include "core/sets/SetFile.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/reports/ResultFilterChooser.h"
#include "ui/reports/ResultListWindow.h"
#include "ui/reports/ScoreTableWindow.h"
#include "BenchFiles.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

constexpr int Records = LargestSet;

struct Fixture : SetAndTableFolder
{
    DrillState drill;

    Fixture()
    {
        writeBenchSet(
            setPath, Records, [](int k) { return "答え " + std::to_string(k); }, [](int k) { return k % 3 == 0; });
        {
            std::ofstream out(tablePath, std::ios::binary | std::ios::trunc);
            for (int k = 1; k <= Records; ++k) {
                ScoreRecord r;
                r.setFileName("Level " + std::to_string(k) + ".cdq");
                r.setQuestionCount(static_cast<std::int16_t>(k % 500 + 1));
                r.setCorrectCount(static_cast<std::int16_t>(k % 7));
                out.write(reinterpret_cast<const char*>(r.data()), ScoreRecord::Size);
            }
        }
        setProgramDirectory(dir);
        drill.directory = dir;
        drill.setFileName("big.cdq");
        drill.listFilter = Filter::All;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Seconds from click() to the modal window of type W painted whole.
template <class W>
double secondsToWindow(const std::function<void()>& click)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point ready;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        watcher.stop();
        // Renders every child as the screen would get it.
        benchmark::DoNotOptimize(w->grab());
        ready = Clock::now();
        w->close();
    });
    watcher.start();
    const auto start = Clock::now();
    click();
    return std::chrono::duration<double>(ready - start).count();
}

// "すべて表示" in the chooser: the list of all 32,767 questions.
void BM_ListWindowFromClick(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        ResultFilterChooser form(fixture().drill);
        state.SetIterationTime(secondsToWindow<ResultListWindow>([&form] { form.allButton->click(); }));
    }
}
BENCHMARK(BM_ListWindowFromClick)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reference: the same records read from the set file, nothing shown.
void BM_ListReadReference(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        SetFile file;
        (void)file.open(f.setPath);
        int n = 0;
        (void)file.scan([&](std::int32_t, const QuestionRecord& r) {
            benchmark::DoNotOptimize(r.data());
            ++n;
            return true;
        });
        file.close();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ListReadReference)->Unit(benchmark::kMillisecond);

// "成績一覧表" in the main menu: 32,767 scores.
void BM_ScoreWindowFromClick(benchmark::State& state)
{
    fixture();
    MainWindow main;
    for (auto _ : state)
        state.SetIterationTime(secondsToWindow<ScoreTableWindow>([&main] { main.scoreTableAction->trigger(); }));
}
BENCHMARK(BM_ScoreWindowFromClick)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reference: the same records read from the score table, nothing shown.
void BM_ScoreReadReference(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        const ScoreTable table = readScoreTable(f.tablePath);
        benchmark::DoNotOptimize(table.records.data());
    }
}
BENCHMARK(BM_ScoreReadReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
