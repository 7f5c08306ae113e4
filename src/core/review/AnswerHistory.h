#pragma once

#include "core/review/Scheduler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What the learner answered.
enum class Answer {
    Unknown = 0,       // 知らない
    Known = 1,         // 知っている
    MarkTakenBack = 2, // the arrow took a 知っている back
};
// The window it was answered in.
enum class AnswerPlace { Drill = 0, Review = 1 };

// A card is known by its set's file name, its record number and its
// question: a record whose question changed is another card.
struct CardKey
{
    std::string setName;
    std::int32_t record = 0;
    std::string question;

    friend bool operator==(const CardKey&, const CardKey&) = default;
    friend auto operator<=>(const CardKey& a, const CardKey& b)
    {
        return std::tie(a.setName, a.record, a.question) <=> std::tie(b.setName, b.record, b.question);
    }
};

// What went wrong with the history. A default-constructed value means
// nothing did.
struct [[nodiscard]] HistoryProblem
{
    enum class Kind {
        None,
        Open,          // the file could not be opened or created
        Locked,        // another program held it beyond the wait
        Write,         // an answer could not be written
        Read,          // the history could not be read
        Damaged,       // it was damaged: moved aside to movedTo, a new one started
        FutureVersion, // written by a newer version of the program; left alone
    };

    Kind kind = Kind::None;
    std::string path;
    std::string movedTo;
    int errorNumber = 0;

    explicit operator bool() const { return kind != Kind::None; }
    // Whether the history can be used despite it (a damaged file was replaced).
    bool usable() const { return kind == Kind::None || kind == Kind::Damaged; }
};

// One answer as stored.
struct AnswerRow
{
    std::int64_t card = 0; // index into the card list read with it
    Answer answer = Answer::Unknown;
    AnswerPlace place = AnswerPlace::Drill;
    std::int64_t timeMs = 0; // UTC, milliseconds since 1970
    std::int32_t day = 0;    // the learner's calendar day (Clock::localDay)
};

// Everything the history holds, cards in id order and answers in the order
// they were recorded.
struct HistoryContents
{
    std::vector<CardKey> cards;
    std::vector<AnswerRow> answers;
};

// Every card and the scheduler's memory of it after all its answers.
struct CardMemories
{
    std::vector<CardKey> cards;
    std::vector<Scheduler::CardMemory> memories;
};

// The learner's answers, in history.sqlite3 in the data directory: one
// transaction per answer in a write-ahead log, so a program killed at any
// moment loses at most the answer it was writing, and two copies of the
// program can both record. Opened on first use.
class AnswerHistory
{
public:
    static constexpr const char* FileName = "history.sqlite3";
    // PRAGMA user_version of the layout this program writes.
    static constexpr int SchemaVersion = 1;

    // The wait for another program's write, at most.
    static constexpr int BusyWaitMs = 500;

    explicit AnswerHistory(std::string directory, int busyWaitMs = BusyWaitMs);
    ~AnswerHistory();
    AnswerHistory(const AnswerHistory&) = delete;
    AnswerHistory& operator=(const AnswerHistory&) = delete;

    const std::string& path() const { return m_path; }
    // How long a write waits for another program's write to end.
    void setBusyWait(int ms);
    bool isOpen() const { return m_db != nullptr; }

    // Opens the history, creating or bringing it up to date when needed. A
    // damaged file is moved aside and a new one started (Damaged, usable).
    HistoryProblem open();
    void close();

    // Records one answer at the clock's time; opens the history first.
    HistoryProblem record(const CardKey& card, Answer answer, AnswerPlace place);
    // Reads every card and answer.
    HistoryProblem readAll(HistoryContents& contents);
    // Every card's memory: the memories kept in the file as of some answer,
    // brought up to date with the answers after it, which are then kept too
    // (when no other program is writing), so this never replays the whole
    // history twice.
    HistoryProblem readMemories(CardMemories& memories);

private:
    HistoryProblem openOnce();
    // A failure after the file opened: a damaged file is moved aside (and a
    // fresh one begun), on any other the history closes again.
    HistoryProblem openFailure(int rc);
    HistoryProblem migrate();
    HistoryProblem problem(HistoryProblem::Kind kind, int rc) const;
    HistoryProblem moveAside();
    HistoryProblem readFailure(int rc);
    // Runs read in one read transaction, so that the tables it reads agree
    // with each other; read returns SQLITE_DONE once it has read everything,
    // or the code it stopped at. clear empties what it reads into, before
    // and after a failure.
    HistoryProblem readConsistently(const std::function<int()>& read, const std::function<void()>& clear);
    // Adds the cards to cards in id order, each whose id take accepts;
    // SQLITE_DONE, or the code it stopped at.
    int readCards(std::vector<CardKey>& cards, const std::function<bool(std::int64_t id)>& take);
    void keepMemories(const CardMemories& memories, const std::vector<std::int64_t>& ids, std::int64_t since,
                      std::int64_t upTo, const std::vector<bool>& changed);
    HistoryProblem recordOnce(const CardKey& card, Answer answer, AnswerPlace place);
    bool isDamage(int rc) const;
    sqlite3_stmt* statement(const char* sql);
    int execute(const char* sql);
    void rollback();

    std::string m_directory;
    std::string m_path;
    int m_busyWaitMs;
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
    // Card ids already in the file, so an answer is one insert.
    std::map<CardKey, std::int64_t> m_cardIds;
};
