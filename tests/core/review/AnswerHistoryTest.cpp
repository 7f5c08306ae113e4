/*
 * Exercises AnswerHistory against a real SQLite file in a temporary folder, with TZ pinned to UTC
 * and the clock fixed at Noon so stored times, day numbers and moved-aside file names can be
 * predicted. Each test records answers, reads them back with readAll or readMemories, and often
 * inspects the file through a separate raw Connection, as another program would. Failures are
 * brought on through HistoryVfs test hooks for opens and writes, real folder permissions, a lock
 * held elsewhere and overwritten bytes. Forked children write at the same time as the parent or
 * are killed mid-write. record and readAll return a HistoryProblem that tests as false on success,
 * which the ASSERT_FALSE calls and the `? 1 : 0` counts rely on.
 */
#include "core/review/AnswerHistory.h"
#include "core/review/HistoryVfs.h"
#include "core/review/ReviewPlan.h"
#include "core/system/Clock.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Kind = HistoryProblem::Kind;
namespace fs = std::filesystem;

// Day 20000 plus half a day, so answers recorded before the clock moves carry time Noon and day
// 20000, as a[0] checks below.
constexpr std::int64_t Noon = 20000LL * Clock::MsPerDay + Clock::MsPerDay / 2; // 2024-10-04 12:00 UTC

// A connection of its own, as another program would hold one.
class Connection
{
public:
    // The open result is not checked; a query on a handle that did not open fails, and text then
    // returns "(error)".
    explicit Connection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }
    // Steps only once, so only the first column of the first row is returned; "(error)" stands for
    // a statement that would not prepare or produced no row.
    std::string text(const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        std::string result = "(error)";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }
    // std::stoi throws on "(error)", so a failed query fails the test instead of yielding a number
    // to compare.
    int number(const std::string& sql) { return std::stoi(text(sql)); }

private:
    sqlite3* m_db = nullptr;
};

class AnswerHistoryTest : public ::testing::Test
{
protected:
    // The members, m_zone among them, are built before SetUp runs, so tzset rereads TZ=UTC and
    // local times such as the ".broken-" suffix come out in UTC.
    void SetUp() override { ::tzset(); }

    TempDir m_dir;
    ScopedEnv m_zone{"TZ", "UTC"};
    // Starts at Noon; advanceMs and advanceDays move it for the answers recorded after them.
    Clock::FixedTimeForTesting m_clock{Noon};

    std::string dbPath() const { return m_dir.file(AnswerHistory::FileName); }
    // Every card shares one set file name and differs only by record and question.
    static CardKey card(int record, const std::string& question = "apple")
    {
        return {"Level 1 Part 01.cdq", record, question};
    }
    // Files moved aside as damaged are found by ".broken-" in their names and sorted, so results
    // do not depend on directory order.
    std::vector<std::string> brokenFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path()))
            if (entry.path().filename().string().find(".broken-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AnswerHistoryTest, RecordsEveryAnswerWithItsCardAndTime)
{
    AnswerHistory history(m_dir.path());
    // Constructing the history touches no file; the first record opens it.
    EXPECT_FALSE(history.isOpen()); // opened on first use only
    ASSERT_FALSE(history.record(card(1), Answer::Known, AnswerPlace::Drill));
    m_clock.advanceMs(1000);
    ASSERT_FALSE(history.record(card(1), Answer::MarkTakenBack, AnswerPlace::Drill));
    m_clock.advanceDays(3);
    // Three days after day 20000, so this answer lands on day 20003.
    ASSERT_FALSE(history.record(card(2, "pear"), Answer::Unknown, AnswerPlace::Review));
    // The same record with another question is another card.
    ASSERT_FALSE(history.record(card(1, "apricot"), Answer::Known, AnswerPlace::Review));

    // Cards are listed in the order first recorded and answers refer to them by index: card(1) is
    // 0, pear is 1, apricot is 2.
    HistoryContents contents;
    ASSERT_FALSE(history.readAll(contents));
    ASSERT_EQ(contents.cards.size(), 3u);
    EXPECT_EQ(contents.cards[0], card(1));
    EXPECT_EQ(contents.cards[1], card(2, "pear"));
    EXPECT_EQ(contents.cards[2], card(1, "apricot"));
    ASSERT_EQ(contents.answers.size(), 4u);
    const auto& a = contents.answers;
    EXPECT_EQ(a[0].card, 0);
    EXPECT_EQ(a[0].answer, Answer::Known);
    EXPECT_EQ(a[0].place, AnswerPlace::Drill);
    EXPECT_EQ(a[0].timeMs, Noon);
    EXPECT_EQ(a[0].day, 20000);
    EXPECT_EQ(a[1].answer, Answer::MarkTakenBack);
    EXPECT_EQ(a[1].timeMs, Noon + 1000);
    EXPECT_EQ(a[2].card, 1);
    EXPECT_EQ(a[2].place, AnswerPlace::Review);
    EXPECT_EQ(a[2].day, 20003);
    EXPECT_EQ(a[3].card, 2);

    // The file as another program sees it: write-ahead log, the layout's version.
    history.close();
    Connection raw(dbPath());
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.number("PRAGMA user_version"), AnswerHistory::SchemaVersion);
    // Answer id 3 is the third answer, the pear one; the join through answers.card recovers its
    // question.
    EXPECT_EQ(raw.text("SELECT question FROM cards JOIN answers ON cards.id = answers.card WHERE answers.id = 3"),
              "pear");
}

// The memories kept in the file are those of a replay of every answer.
TEST_F(AnswerHistoryTest, KeptMemoriesAgreeWithTheWholeHistory)
{
    AnswerHistory history(m_dir.path());
    // Seed 7 gives the same history on every run.
    std::mt19937 random(7);
    auto answerSome = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Each step moves 0, 1 or 2 whole days plus one second, so times keep rising and
            // several answers can share a day.
            m_clock.advanceMs(static_cast<std::int64_t>(random() % 3) * Clock::MsPerDay + 1000);
            const auto answer = static_cast<Answer>(random() % 3);
            // Eight records with one question give at most eight distinct cards.
            ASSERT_FALSE(history.record(card(static_cast<int>(random() % 8)), answer, AnswerPlace::Drill));
        }
    };
    auto expectAgreement = [&] {
        HistoryContents contents;
        ASSERT_FALSE(history.readAll(contents));
        // cardMemories replays every answer from the first; readMemories returns what the file
        // keeps, and the two must match field by field.
        const std::vector<Scheduler::CardMemory> replay = cardMemories(contents);
        CardMemories kept;
        ASSERT_FALSE(history.readMemories(kept));
        ASSERT_EQ(kept.cards, contents.cards);
        for (std::size_t i = 0; i < replay.size(); ++i) {
            EXPECT_EQ(kept.memories[i].stability, replay[i].stability) << i;
            EXPECT_EQ(kept.memories[i].difficulty, replay[i].difficulty) << i;
            EXPECT_EQ(kept.memories[i].dueDay, replay[i].dueDay) << i;
            EXPECT_EQ(kept.memories[i].lastDay, replay[i].lastDay) << i;
            EXPECT_EQ(kept.memories[i].answers, replay[i].answers) << i;
        }
    };
    answerSome(60);
    expectAgreement(); // replayed from the start, then kept
    expectAgreement(); // from what was kept
    answerSome(25);
    expectAgreement(); // kept, and the answers after it
    Connection raw(dbPath());
    // 60 plus 25 answers make 85, so after the last check the kept memories reach the newest
    // answer.
    EXPECT_EQ(raw.number("SELECT last_answer FROM memory_upto"), 85);
}

TEST_F(AnswerHistoryTest, TextIsStoredAsGivenNotAsSql)
{
    AnswerHistory history(m_dir.path());
    // Quotes, a semicolon, an SQL comment marker and non-ASCII text must come back exactly as
    // given, with the answers table still in place.
    const CardKey tricky{"x'); DROP TABLE answers; --.cdq", 7, "it's \"quoted\" 日本語"};
    ASSERT_FALSE(history.record(tricky, Answer::Known, AnswerPlace::Drill));
    HistoryContents contents;
    ASSERT_FALSE(history.readAll(contents));
    ASSERT_EQ(contents.cards.size(), 1u);
    EXPECT_EQ(contents.cards[0], tricky);
    EXPECT_EQ(contents.answers.size(), 1u);
}

TEST_F(AnswerHistoryTest, FolderThatCannotBeWrittenIsReportedAndNothingIsCreated)
{
    {
        // While this object lives, opens made through HistoryVfs fail with EROFS; the scope ends
        // it before the real read-only case.
        HistoryVfs::FailingOpensForTesting readOnly(EROFS);
        AnswerHistory history(m_dir.path());
        const HistoryProblem p = history.record(card(1), Answer::Known, AnswerPlace::Drill);
        EXPECT_EQ(p.kind, Kind::Open);
        EXPECT_EQ(p.errorNumber, EROFS);
        EXPECT_EQ(p.path, dbPath());
        EXPECT_FALSE(history.isOpen());
    }
    // Root is not held back by folder mode bits, so the real read-only case runs only for other
    // users.
    if (::geteuid() != 0) {
        // A real read-only folder too, where permissions bind (not for root).
        ::chmod(m_dir.path().c_str(), 0555);
        AnswerHistory history(m_dir.path());
        EXPECT_EQ(history.record(card(1), Answer::Known, AnswerPlace::Drill).kind, Kind::Open);
        ::chmod(m_dir.path().c_str(), 0755);
    }
    // Neither failed open left a history file behind.
    EXPECT_FALSE(fs::exists(dbPath()));
}

TEST_F(AnswerHistoryTest, LockedBeyondTheWaitIsReportedThenRecordsAgain)
{
    // The second argument is the lock wait, kept short so the Locked report comes quickly.
    AnswerHistory history(m_dir.path(), 50);
    ASSERT_FALSE(history.record(card(1), Answer::Known, AnswerPlace::Drill));
    Connection other(dbPath());
    // An exclusive transaction on another connection keeps the history from writing for longer
    // than its wait.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    EXPECT_EQ(history.record(card(2), Answer::Known, AnswerPlace::Drill).kind, Kind::Locked);
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    // After the other connection commits, recording works again on the same object without
    // reopening.
    EXPECT_FALSE(history.record(card(3), Answer::Known, AnswerPlace::Drill));
    // Card 1 and card 3 are stored; the answer refused while locked is not.
    EXPECT_EQ(other.number("SELECT count(*) FROM answers"), 2);
}

TEST_F(AnswerHistoryTest, FailingWriteLosesOnlyThatAnswer)
{
    AnswerHistory history(m_dir.path());
    ASSERT_FALSE(history.record(card(1), Answer::Known, AnswerPlace::Drill));
    {
        // Inside this scope every write through HistoryVfs fails with ENOSPC, as on a full disk.
        HistoryVfs::FailingWritesForTesting full(ENOSPC);
        // A new card and a known one: neither leaves a trace.
        for (const CardKey& c : {card(2), card(1)}) {
            const HistoryProblem p = history.record(c, Answer::Unknown, AnswerPlace::Drill);
            EXPECT_EQ(p.kind, Kind::Write);
            EXPECT_EQ(p.errorNumber, ENOSPC);
        }
    }
    // Card 2 reaches the file only now, giving two cards and two answers, and the file still
    // passes integrity_check.
    ASSERT_FALSE(history.record(card(2), Answer::Known, AnswerPlace::Drill));
    HistoryContents contents;
    ASSERT_FALSE(history.readAll(contents));
    EXPECT_EQ(contents.answers.size(), 2u);
    EXPECT_EQ(contents.cards.size(), 2u);
    Connection raw(dbPath());
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
}

TEST_F(AnswerHistoryTest, DamagedFileIsMovedAsideAndAFreshOneStarted)
{
    // 8192 bytes of 'x' are no SQLite database, so the first open finds the file damaged.
    const std::string garbage(8192, 'x');
    writeBytes(dbPath(), garbage);
    AnswerHistory history(m_dir.path());
    const HistoryProblem p = history.record(card(1), Answer::Known, AnswerPlace::Drill);
    EXPECT_EQ(p.kind, Kind::Damaged);
    // usable() is true because the history went on with a fresh file, unlike the FutureVersion
    // case below.
    EXPECT_TRUE(p.usable());
    // The suffix is the fixed clock's date and time, read in UTC.
    EXPECT_EQ(p.movedTo, dbPath() + ".broken-20241004-120000");
    EXPECT_EQ(readBytes(p.movedTo), garbage);
    // The answer went into the fresh file.
    HistoryContents contents;
    ASSERT_FALSE(history.readAll(contents));
    EXPECT_EQ(contents.answers.size(), 1u);
    EXPECT_EQ(brokenFiles(), std::vector<std::string>{"history.sqlite3.broken-20241004-120000"});
}

TEST_F(AnswerHistoryTest, DamageFoundWhileReadingMovesTheFileAside)
{
    {
        AnswerHistory history(m_dir.path());
        // 300 cards with 200-character questions make the file larger than 40000 bytes, so pages
        // lie beyond the range overwritten below.
        for (int i = 1; i <= 300; ++i)
            ASSERT_FALSE(history.record(card(i, std::string(200, 'q')), Answer::Known, AnswerPlace::Drill));
    }
    // A truncating checkpoint moves the logged pages into the main file, so the bytes overwritten
    // below are the data itself.
    Connection(dbPath()).exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // Overwrite pages in the middle of the file, past the header.
    std::string bytes = readBytes(dbPath());
    ASSERT_GT(bytes.size(), 40000u);
    // Bytes 8192 to 32767 are overwritten and the header page is left alone, so the file still
    // opens and the damage shows only when pages are read.
    std::fill(bytes.begin() + 8192, bytes.begin() + 32768, '\xA5');
    writeBytes(dbPath(), bytes);

    AnswerHistory history(m_dir.path());
    HistoryContents contents;
    // readAll reports Damaged, leaves contents empty and moves the file aside; the following
    // record then succeeds on a fresh file.
    const HistoryProblem p = history.readAll(contents);
    EXPECT_EQ(p.kind, Kind::Damaged);
    EXPECT_TRUE(contents.answers.empty());
    EXPECT_EQ(brokenFiles().size(), 1u);
    EXPECT_FALSE(history.record(card(1), Answer::Known, AnswerPlace::Drill));
}

TEST_F(AnswerHistoryTest, NewerLayoutIsRefusedAndLeftUntouched)
{
    {
        Connection newer(dbPath());
        // user_version 7 marks a layout newer than this program's.
        newer.exec("CREATE TABLE answers(x); PRAGMA user_version = 7;");
    }
    // Taken before opening, to prove the history neither wrote to the file, nor created a -wal
    // log, nor moved it aside.
    const std::string before = readBytes(dbPath());
    AnswerHistory history(m_dir.path());
    const HistoryProblem p = history.record(card(1), Answer::Known, AnswerPlace::Drill);
    EXPECT_EQ(p.kind, Kind::FutureVersion);
    EXPECT_FALSE(p.usable());
    EXPECT_FALSE(history.isOpen());
    EXPECT_EQ(readBytes(dbPath()), before);
    EXPECT_FALSE(fs::exists(dbPath() + "-wal"));
    EXPECT_TRUE(brokenFiles().empty());
}

TEST_F(AnswerHistoryTest, EmptyFileOfVersionZeroIsBroughtUpToDate)
{
    // SQLite accepts an empty file as a database of user_version 0, so it is brought up to date in
    // place rather than moved aside.
    writeBytes(dbPath(), "");
    AnswerHistory history(m_dir.path());
    EXPECT_FALSE(history.record(card(1), Answer::Known, AnswerPlace::Drill));
    history.close();
    // Opening again keeps what is there.
    AnswerHistory again(m_dir.path());
    HistoryContents contents;
    ASSERT_FALSE(again.readAll(contents));
    EXPECT_EQ(contents.answers.size(), 1u);
}

// Two programs at once: each records every answer it gives.
TEST_F(AnswerHistoryTest, TwoProgramsBothRecord)
{
    // Each process records 150 answers.
    constexpr int Each = 150;
    // Parent and child each open their own AnswerHistory after the fork, so no connection crosses
    // processes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AnswerHistory mine(m_dir.path());
        int failures = 0;
        for (int i = 0; i < Each; ++i)
            failures += mine.record(card(1000 + i), Answer::Known, AnswerPlace::Review) ? 1 : 0;
        ::_exit(failures == 0 ? 0 : 1);
    }
    // The parent answers ten cards over and over while the child answers 150 new ones.
    AnswerHistory history(m_dir.path());
    int failures = 0;
    for (int i = 0; i < Each; ++i)
        failures += history.record(card(i % 10), Answer::Unknown, AnswerPlace::Drill) ? 1 : 0;
    int status = 0;
    // The child exits with 0 only when none of its records reported a problem.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failures, 0);
    HistoryContents contents;
    ASSERT_FALSE(history.readAll(contents));
    EXPECT_EQ(contents.answers.size(), 2u * Each);
    // 10 parent cards plus 150 child cards and 300 answers: nothing lost to the two writing at
    // once.
    EXPECT_EQ(contents.cards.size(), 10u + Each);
}

// A program killed at any moment: the file stays whole, and only the answer
// being written can be missing.
TEST_F(AnswerHistoryTest, KilledMidWriteLosesAtMostTheAnswerBeingWritten)
{
    // Seed 20 makes the kill points the same on every run.
    std::mt19937 random(20);
    int stored = 0;
    for (int round = 0; round < 40; ++round) {
        // The child writes one byte after each successful record, so the parent can count
        // acknowledged answers exactly.
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            AnswerHistory mine(m_dir.path());
            for (int i = 0;; ++i) {
                // Fifty cards, each with its own question, so later rounds reuse cards as well as
                // adding answers.
                if (mine.record(card(i % 50, "q" + std::to_string(i % 50)), Answer::Known, AnswerPlace::Drill))
                    ::_exit(1);
                const char done = 1;
                if (::write(pipeEnds[1], &done, 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        // Wait for a few answers, then kill it somewhere in a later one.
        int acknowledged = 0;
        char done;
        // Waits for 0 to 19 acknowledgements, then sleeps up to 400 microseconds so the kill lands
        // at varying points in a later record.
        for (const int wanted = static_cast<int>(random() % 20); acknowledged < wanted; ++acknowledged)
            ASSERT_EQ(::read(pipeEnds[0], &done, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child's loop never ends on its own, so any exit other than by the signal means a
        // record failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";
        // Bytes sent before the kill still sit in the pipe and count too; read returns 0 once both
        // write ends are closed.
        while (::read(pipeEnds[0], &done, 1) == 1)
            ++acknowledged;
        ::close(pipeEnds[0]);

        // A fresh connection opens the file as the killed child left it.
        Connection check(dbPath());
        ASSERT_EQ(check.text("PRAGMA integrity_check"), "ok") << "round " << round;
        const int now = check.number("SELECT count(*) FROM answers");
        // Every acknowledged answer is there; the one being written may be too.
        ASSERT_GE(now, stored + acknowledged) << "round " << round;
        ASSERT_LE(now, stored + acknowledged + 1) << "round " << round;
        // Carried into the next round, since every round adds to the same file.
        stored = now;
    }
}

} // namespace
