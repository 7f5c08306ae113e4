// Recording one answer against a bare SQLite insert of the same row in its
// own transaction, and the due list over a sizeable history.
#include "core/review/AnswerHistory.h"
#include "core/review/ReviewPlan.h"
#include "core/sets/QuestionRecord.h"
#include "core/system/Clock.h"
#include "LargeHistory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

std::string setName(int s) { return benchSetName(s); }
std::string question(int k) { return benchQuestion(k); }

void RecordAnswer(benchmark::State& state)
{
    TempDir dir;
    AnswerHistory history(dir.path());
    int i = 0;
    // Every card answered once first, as in a drill that has begun.
    for (; i < 50; ++i)
        (void)history.record({setName(1), i + 1, question(i + 1)}, Answer::Known, AnswerPlace::Drill);
    for (auto _ : state) {
        const int k = i++ % 50 + 1;
        if (history.record({setName(1), k, question(k)}, Answer::Known, AnswerPlace::Drill))
            state.SkipWithError("record failed");
    }
}
BENCHMARK(RecordAnswer);

// The reference: the same row, set name and question and all, in one flat
// table, one transaction per row, on a connection set up the same way.
void BareInsert(benchmark::State& state)
{
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() + "/bare.sqlite3").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE answers(id INTEGER PRIMARY KEY, set_name TEXT, record_no INTEGER, question TEXT,"
                 " answer INTEGER, place INTEGER, answered_at INTEGER, day INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO answers VALUES(NULL, ?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &insert, nullptr);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    int i = 0;
    const std::string name = setName(1);
    for (auto _ : state) {
        const int k = i++ % 50 + 1;
        const std::string q = question(k);
        const std::int64_t now = Clock::nowMs();
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, k);
        sqlite3_bind_text(insert, 3, q.data(), static_cast<int>(q.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, 1);
        sqlite3_bind_int(insert, 5, 0);
        sqlite3_bind_int64(insert, 6, now);
        sqlite3_bind_int(insert, 7, Clock::localDay(now));
        if (sqlite3_step(insert) != SQLITE_DONE)
            state.SkipWithError("insert failed");
        sqlite3_reset(insert);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BareInsert);

// From a closed history to the list the review window shows: open, read,
// schedule, check the sets. With replayAll, the memories kept in the file are
// gone each time (untimed): the whole history replayed, as on the first
// review after a long time of drills only.
void dueList(benchmark::State& state, bool replayAll)
{
    LargeHistory large;
    std::size_t due = 0;
    for (auto _ : state) {
        if (replayAll) {
            state.PauseTiming();
            sqlite3* db = nullptr;
            sqlite3_open((large.path() + "/" + AnswerHistory::FileName).c_str(), &db);
            sqlite3_exec(db, "DELETE FROM card_memory; UPDATE memory_upto SET last_answer = 0", nullptr, nullptr,
                         nullptr);
            sqlite3_close(db);
            state.ResumeTiming();
        }
        due = dueListIn(large.path()).due.size();
        benchmark::DoNotOptimize(due);
    }
    state.counters["due"] = static_cast<double>(due);
}

void DueList(benchmark::State& state) { dueList(state, false); }
BENCHMARK(DueList)->Unit(benchmark::kMillisecond);

void DueListReplayingAll(benchmark::State& state) { dueList(state, true); }
BENCHMARK(DueListReplayingAll)->Unit(benchmark::kMillisecond);

HistoryContents everything(AnswerHistory& history)
{
    HistoryContents contents;
    (void)history.readAll(contents);
    return contents;
}

// Its parts: reading the history, and replaying it through the scheduler.
void ReadHistory(benchmark::State& state)
{
    LargeHistory large;
    for (auto _ : state) {
        AnswerHistory history(large.path());
        benchmark::DoNotOptimize(everything(history));
    }
}
BENCHMARK(ReadHistory)->Unit(benchmark::kMillisecond);

void ScheduleHistory(benchmark::State& state)
{
    LargeHistory large;
    AnswerHistory history(large.path());
    const HistoryContents contents = everything(history);
    for (auto _ : state) {
        auto memories = cardMemories(contents);
        benchmark::DoNotOptimize(memories);
    }
}
BENCHMARK(ScheduleHistory)->Unit(benchmark::kMillisecond);

// The same with the charts' figures, as the progress window works them out.
void ProgressFiguresBench(benchmark::State& state)
{
    LargeHistory large;
    for (auto _ : state) {
        auto figures = progressFiguresIn(large.path());
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(ProgressFiguresBench)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
