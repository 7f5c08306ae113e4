/*
 * Builds a fixed answer history in a scratch folder for the review benchmarks and gives two ways
 * to read it back. The constructor writes 24 set files, lets AnswerHistory create its database by
 * recording one answer, closes it, then fills cards and answers straight through SQLite in one
 * transaction. dueListIn and progressFiguresIn each open the closed history afresh, as the review
 * and progress windows do.
 */
#pragma once

// A sizeable answer history for the review benchmarks: 24 sets of 50 cards
// and 100,000 answers spread over the last year.
#include "core/review/AnswerHistory.h"
#include "core/review/ReviewPlan.h"
#include "core/system/Clock.h"
#include "BenchFiles.h"

#include <sqlite3.h>
#include <string>

inline std::string benchSetName(int s)
{
    // s % 3 + 1 gives the level: s = 0 gives "Level 1 Part 0.cdq", s = 5 gives "Level 3 Part
    // 5.cdq".
    return "Level " + std::to_string(s % 3 + 1) + " Part " + std::to_string(s) + ".cdq";
}

// 24 sets of 50 cards and 100,000 answers spread over a year.
class LargeHistory
{
public:
    LargeHistory()
    {
        for (int s = 0; s < 24; ++s)
            writeBenchSet(
                m_dir.file(benchSetName(s)), 50, [](int) { return "answer"; }, [](int) { return false; });
        // Recording one answer makes AnswerHistory create the file and its tables for the raw
        // inserts below; it is closed before the second connection opens.
        AnswerHistory history(m_dir.path());
        (void)history.record({benchSetName(0), 1, benchQuestion(1)}, Answer::Known, AnswerPlace::Drill);
        history.close();
        sqlite3* db = nullptr;
        sqlite3_open((m_dir.path() + "/" + AnswerHistory::FileName).c_str(), &db);
        // One transaction around every insert keeps the fill from committing row by row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* card = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO cards(set_name, record_no, question) VALUES(?1, ?2, ?3)", -1,
                           &card, nullptr);
        for (int s = 0; s < 24; ++s)
            for (int k = 1; k <= 50; ++k) {
                const std::string name = benchSetName(s), q = benchQuestion(k);
                sqlite3_bind_text(card, 1, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(card, 2, k);
                sqlite3_bind_text(card, 3, q.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(card);
                sqlite3_reset(card);
            }
        sqlite3_stmt* answer = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO answers(card, answer, place, answered_at, day) VALUES(?1, ?2, 0, ?3, ?4)",
                           -1, &answer, nullptr);
        const std::int32_t today = Clock::today();
        // A fixed seed for this linear congruential step gives the same history on every run.
        std::uint32_t random = 20;
        for (int i = 0; i < 100000; ++i) {
            random = random * 1103515245u + 12345u;
            // i × 365 / 100000 runs from 0 to 364, so answer days go from today − 365 to today −
            // 1.
            const std::int32_t day = today - 365 + i * 365 / 100000;
            // A card number from 1 to 1200, the count of cards inserted above (24 × 50).
            sqlite3_bind_int(answer, 1, static_cast<int>(random >> 16) % 1200 + 1);
            // About one answer in four gets 0, the rest 1.
            sqlite3_bind_int(answer, 2, (random >> 8) % 4 == 0 ? 0 : 1);
            // answered_at is the start of that day in milliseconds.
            sqlite3_bind_int64(answer, 3, static_cast<std::int64_t>(day) * Clock::MsPerDay);
            sqlite3_bind_int(answer, 4, day);
            sqlite3_step(answer);
            sqlite3_reset(answer);
        }
        sqlite3_finalize(card);
        sqlite3_finalize(answer);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

// From a closed history in `directory` to what the review window lists: open,
// read the memories, schedule, check the sets.
inline ReviewList dueListIn(const std::string& directory)
{
    AnswerHistory history(directory);
    CardMemories memories;
    (void)history.readMemories(memories);
    return reviewList(memories, directory, Clock::today());
}

// From a closed history in `directory` to the figures the progress window draws.
inline ProgressFigures progressFiguresIn(const std::string& directory)
{
    AnswerHistory history(directory);
    HistoryContents contents;
    (void)history.readAll(contents);
    CardMemories memories;
    (void)history.readMemories(memories);
    return progressFigures(contents, memories, directory, Clock::today());
}
