#include "core/review/AnswerHistory.h"

#include "core/review/HistoryVfs.h"
#include "core/system/Clock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <unordered_map>

namespace {

// Binds a card's key to ?1 (set name), ?2 (record) and ?3 (question).
void bindCard(sqlite3_stmt* stmt, const CardKey& card)
{
    // SQLITE_STATIC binds the card's own buffers without copying, so card must outlive every step;
    // recordOnce steps and resets while card is still in scope, and statement() clears these
    // bindings before the statement is handed out again.
    sqlite3_bind_text(stmt, 1, card.setName.data(), static_cast<int>(card.setName.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, card.record);
    sqlite3_bind_text(stmt, 3, card.question.data(), static_cast<int>(card.question.size()), SQLITE_STATIC);
}

// Each step brings the file from version i to i + 1; a file of any earlier
// version is brought up to date step by step, in one transaction.
const char* const Migrations[] = {
    // 0 -> 1: the first layout.
    "CREATE TABLE cards("
    " id INTEGER PRIMARY KEY,"
    " set_name TEXT NOT NULL,"
    " record_no INTEGER NOT NULL,"
    " question TEXT NOT NULL,"
    " UNIQUE(set_name, record_no, question));"
    "CREATE TABLE answers("
    " id INTEGER PRIMARY KEY,"
    " card INTEGER NOT NULL REFERENCES cards(id),"
    " answer INTEGER NOT NULL CHECK(answer IN (0, 1, 2)),"
    " place INTEGER NOT NULL CHECK(place IN (0, 1)),"
    " answered_at INTEGER NOT NULL,"
    " day INTEGER NOT NULL);"
    // The scheduler's memory of each card as of answer memory_upto.last_answer,
    // kept so that the due list need not replay the whole history.
    "CREATE TABLE card_memory("
    " card INTEGER PRIMARY KEY REFERENCES cards(id),"
    " stability REAL NOT NULL,"
    " difficulty REAL NOT NULL,"
    " last_day INTEGER NOT NULL,"
    " due_day INTEGER NOT NULL,"
    " answers INTEGER NOT NULL);"
    "CREATE TABLE memory_upto(id INTEGER PRIMARY KEY CHECK(id = 1), last_answer INTEGER NOT NULL);"
    "INSERT INTO memory_upto VALUES(1, 0);",
};
// Adding a layout means appending one step and raising SchemaVersion together; the build fails if
// the two disagree.
static_assert(std::size(Migrations) == AnswerHistory::SchemaVersion);

// UTC time of Clock::nowMs in the form YYYYMMDD-HHMMSS, used as the suffix of a moved-aside file.
std::string timeStamp()
{
    const std::time_t seconds = static_cast<std::time_t>(Clock::nowMs() / 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    // 32 bytes hold the 15 characters this format yields plus the terminator.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace

// m_path is the directory and FileName joined by a slash; nothing touches the disk until open.
AnswerHistory::AnswerHistory(std::string directory, int busyWaitMs)
    : m_directory(std::move(directory)), m_path(m_directory + "/" + FileName), m_busyWaitMs(busyWaitMs)
{}

AnswerHistory::~AnswerHistory() { close(); }

void AnswerHistory::setBusyWait(int ms)
{
    // The wait is stored for later opens and also applied at once to an open connection.
    m_busyWaitMs = ms;
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

void AnswerHistory::close()
{
    // Every cached statement is finalized before the connection closes; otherwise sqlite3_close_v2
    // would keep the connection alive until they were.
    for (auto& [sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    m_statements.clear();
    // Card ids belong to this one file: after a move aside the fresh file numbers its cards anew,
    // so the map is dropped with the connection.
    m_cardIds.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool AnswerHistory::isDamage(int rc) const
{
    // Extended codes keep the primary code in the low byte, e.g. SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xFF = 11 = SQLITE_CORRUPT.
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

HistoryProblem AnswerHistory::problem(HistoryProblem::Kind kind, int rc) const
{
    const int primary = rc & 0xFF;
    // errorNumber starts as the OS errno of the connection's last failed system call, or 0 when
    // there is no connection.
    HistoryProblem p{kind, m_path, {}, m_db ? sqlite3_system_errno(m_db) : 0};
    // Busy or locked overrides the kind asked for, so the message names another program rather
    // than a plain failure.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        p.kind = HistoryProblem::Kind::Locked;
    if (primary == SQLITE_FULL)
        p.errorNumber = ENOSPC;
    // The OS errno, when there is one, wins over the generic read-only reason.
    if (primary == SQLITE_READONLY && p.errorNumber == 0)
        p.errorNumber = EROFS;
    return p;
}

sqlite3_stmt* AnswerHistory::statement(const char* sql)
{
    // Keyed by the SQL text, so each distinct text is prepared once per connection. A reused
    // statement is reset and its bindings cleared, so nothing from its last use carries over.
    auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    // On failure nothing is cached and the caller takes the code from sqlite3_extended_errcode.
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    m_statements.emplace(sql, stmt);
    return stmt;
}

int AnswerHistory::execute(const char* sql)
{
    sqlite3_stmt* stmt = statement(sql);
    if (!stmt)
        return sqlite3_extended_errcode(m_db);
    int rc;
    // Any rows are stepped through and dropped; SQLITE_DONE becomes SQLITE_OK so callers compare
    // against SQLITE_OK alone.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    // Reset at once so the cached statement holds no read open between uses.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void AnswerHistory::rollback()
{
    // Autocommit off means a BEGIN is in effect; only then is ROLLBACK issued, since outside a
    // transaction it would itself fail.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

HistoryProblem AnswerHistory::open()
{
    // An open connection is reused: open is cheap to call before every record and read.
    if (m_db)
        return {};
    // On Damaged, openOnce has already moved the file aside, so a second openOnce creates the
    // fresh one. If that succeeds, the first result is returned because it carries movedTo for the
    // learner's message; if it fails, that later failure is returned instead.
    HistoryProblem first = openOnce();
    if (first.kind != HistoryProblem::Kind::Damaged)
        return first;
    // Moved aside: a fresh file, and the message says where the old one went.
    if (HistoryProblem again = openOnce(); again)
        return again;
    return first;
}

HistoryProblem AnswerHistory::openFailure(int rc)
{
    // moveAside closes the connection itself before renaming the file.
    if (isDamage(rc))
        return moveAside();
    const HistoryProblem p = problem(HistoryProblem::Kind::Open, rc);
    close();
    return p;
}

HistoryProblem AnswerHistory::openOnce()
{
    using Kind = HistoryProblem::Kind;
    // NOMUTEX means the connection does no locking of its own, so one AnswerHistory must not be
    // used from two threads at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // Opening through the HistoryVfs layer makes its fault switches apply. sqlite3_open_v2 usually
    // sets m_db even on failure, which is why close follows.
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, flags, HistoryVfs::name());
    if (rc != SQLITE_OK) {
        const HistoryProblem p = problem(Kind::Open, rc);
        close();
        return p;
    }
    // Extended codes let isDamage and problem tell e.g. SQLITE_IOERR_WRITE from other I/O errors.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_busyWaitMs);

    // The version first, before anything is written: a newer program's file
    // is left exactly as it is.
    int version = 0;
    if (sqlite3_stmt* stmt = statement("PRAGMA user_version")) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            version = sqlite3_column_int(stmt, 0);
        sqlite3_reset(stmt);
    } else {
        rc = sqlite3_extended_errcode(m_db);
    }
    // A step that yields no row, e.g. SQLITE_NOTADB from a file that is not a database, ends the
    // open here, damage included.
    if (rc != SQLITE_ROW)
        return openFailure(rc);
    if (version > SchemaVersion) {
        close();
        return {Kind::FutureVersion, m_path, {}, 0};
    }

    // WAL: readers and writers of other copies do not wait for each other,
    // and a commit is one append. NORMAL loses no commit when the program is
    // killed, only possibly the last ones when the whole system stops.
    rc = execute("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = execute("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        rc = execute("PRAGMA foreign_keys=ON");
    if (rc != SQLITE_OK)
        return openFailure(rc);
    // migrate's Damaged has no movedTo; moveAside renames the file and supplies it.
    if (HistoryProblem p = migrate()) {
        if (p.kind == Kind::Damaged)
            return moveAside();
        close();
        return p;
    }
    return {};
}

HistoryProblem AnswerHistory::migrate()
{
    using Kind = HistoryProblem::Kind;
    // IMMEDIATE takes the write lock at once, so two copies opening an old file together migrate
    // one after the other; the busy timeout covers the wait.
    int rc = execute("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return isDamage(rc) ? HistoryProblem{Kind::Damaged, m_path, {}, 0} : problem(Kind::Open, rc);
    // Read again inside the transaction: another copy may have just done it.
    int version = 0;
    sqlite3_stmt* stmt = statement("PRAGMA user_version");
    rc = stmt ? sqlite3_step(stmt) : sqlite3_extended_errcode(m_db);
    if (rc == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    if (stmt)
        sqlite3_reset(stmt);
    if (rc != SQLITE_ROW) {
        const HistoryProblem p = isDamage(rc) ? HistoryProblem{Kind::Damaged, m_path, {}, 0} : problem(Kind::Open, rc);
        rollback();
        return p;
    }
    if (version > SchemaVersion) {
        rollback();
        return {Kind::FutureVersion, m_path, {}, 0};
    }
    // Already current: the empty transaction is simply committed.
    if (version == SchemaVersion)
        return execute("COMMIT") == SQLITE_OK ? HistoryProblem{} : problem(Kind::Open, sqlite3_extended_errcode(m_db));
    // Each step runs from the file's version up, e.g. a version 0 file runs Migrations[0] only and
    // ends at version 1. sqlite3_exec runs every statement in a step's text.
    for (int v = version; v < SchemaVersion; ++v) {
        rc = sqlite3_exec(m_db, Migrations[v], nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            break;
    }
    if (rc == SQLITE_OK) {
        // A number of our own, not outside input: PRAGMA takes no parameters.
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(SchemaVersion);
        // Set inside the same transaction as the steps, so the layout and its version number
        // commit or roll back together.
        rc = sqlite3_exec(m_db, setVersion.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = execute("COMMIT");
    // Any failed step, version write or commit rolls back, leaving the file at its old version.
    if (rc != SQLITE_OK) {
        const HistoryProblem p = isDamage(rc) ? HistoryProblem{Kind::Damaged, m_path, {}, 0} : problem(Kind::Open, rc);
        rollback();
        return p;
    }
    return {};
}

HistoryProblem AnswerHistory::moveAside()
{
    // The connection is closed first so no handle still refers to the file being renamed.
    close();
    namespace fs = std::filesystem;
    // The damaged file keeps its name with a suffix of the time, next to the fresh one.
    const std::string target = m_path + ".broken-" + timeStamp();
    std::error_code ec;
    fs::rename(m_path, target, ec);
    // If the file cannot be renamed it stays in place and an Open problem with the OS error is
    // returned, not Damaged.
    if (ec)
        return {HistoryProblem::Kind::Open, m_path, {}, ec.value()};
    // The log belongs to the damaged file: it goes with it. The shared
    // memory index is rebuilt from scratch.
    if (fs::exists(m_path + "-wal", ec))
        fs::rename(m_path + "-wal", target + "-wal", ec);
    // Errors from the log rename and this removal only overwrite ec; the result is Damaged with
    // movedTo either way.
    fs::remove(m_path + "-shm", ec);
    return {HistoryProblem::Kind::Damaged, m_path, target, 0};
}

HistoryProblem AnswerHistory::record(const CardKey& card, Answer answer, AnswerPlace place)
{
    // open may return Damaged, meaning it replaced the file; that result is kept so the caller
    // still hears of the move when the answer is recorded.
    const HistoryProblem opened = open();
    if (!opened.usable())
        return opened;
    HistoryProblem recorded = recordOnce(card, answer, place);
    // A real write problem wins; otherwise the open's outcome is returned, None or Damaged.
    if (recorded.kind != HistoryProblem::Kind::Damaged)
        return recorded ? recorded : opened;
    // Found damaged while writing: moved aside, a fresh file, and the answer goes there.
    const HistoryProblem moved = moveAside();
    // If the file could not be renamed, that Open problem is returned and the answer is not
    // recorded.
    if (moved.kind != HistoryProblem::Kind::Damaged)
        return moved;
    if (HistoryProblem reopened = open(); !reopened.usable())
        return reopened;
    if (HistoryProblem again = recordOnce(card, answer, place))
        return again;
    // A success after the move returns moved, which carries where the old file went.
    return moved;
}

HistoryProblem AnswerHistory::recordOnce(const CardKey& card, Answer answer, AnswerPlace place)
{
    using Kind = HistoryProblem::Kind;
    // The time is read once so answered_at and day describe the same moment.
    const std::int64_t now = Clock::nowMs();
    // Every failure path rolls back, so a half-written card or answer never commits.
    auto fail = [this](int rc) {
        const HistoryProblem p = isDamage(rc) ? HistoryProblem{Kind::Damaged, m_path, {}, 0} : problem(Kind::Write, rc);
        rollback();
        return p;
    };
    // The write lock is taken at BEGIN, so waiting for another copy happens before anything is
    // written.
    int rc = execute("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return fail(rc);

    std::int64_t cardId = 0;
    const auto known = m_cardIds.find(card);
    if (known != m_cardIds.end()) {
        cardId = known->second;
    } else {
        // ON CONFLICT DO NOTHING lets the insert pass when the card already exists from an earlier
        // run or another copy; the SELECT then finds its id either way.
        sqlite3_stmt* insert = statement("INSERT INTO cards(set_name, record_no, question) VALUES(?1, ?2, ?3)"
                                         " ON CONFLICT DO NOTHING");
        if (!insert)
            return fail(sqlite3_extended_errcode(m_db));
        bindCard(insert, card);
        rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (rc != SQLITE_DONE)
            return fail(rc);
        sqlite3_stmt* select
            = statement("SELECT id FROM cards WHERE set_name = ?1 AND record_no = ?2 AND question = ?3");
        if (!select)
            return fail(sqlite3_extended_errcode(m_db));
        bindCard(select, card);
        rc = sqlite3_step(select);
        if (rc == SQLITE_ROW)
            cardId = sqlite3_column_int64(select, 0);
        sqlite3_reset(select);
        if (rc != SQLITE_ROW)
            return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    }

    sqlite3_stmt* insert = statement("INSERT INTO answers(card, answer, place, answered_at, day)"
                                     " VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!insert)
        return fail(sqlite3_extended_errcode(m_db));
    sqlite3_bind_int64(insert, 1, cardId);
    // Stored as plain ints, which the CHECK constraints limit to 0..2 for the answer and 0..1 for
    // the place.
    sqlite3_bind_int(insert, 2, static_cast<int>(answer));
    sqlite3_bind_int(insert, 3, static_cast<int>(place));
    sqlite3_bind_int64(insert, 4, now);
    sqlite3_bind_int(insert, 5, Clock::localDay(now));
    rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (rc != SQLITE_DONE)
        return fail(rc);
    // A failed commit also goes through fail, which rolls back anything still open.
    rc = execute("COMMIT");
    if (rc != SQLITE_OK)
        return fail(rc);
    // Only a committed card row may be remembered: a rolled-back one is gone.
    if (known == m_cardIds.end())
        m_cardIds.emplace(card, cardId);
    return {};
}

HistoryProblem AnswerHistory::readConsistently(const std::function<int()>& read, const std::function<void()>& clear)
{
    // Cleared before anything else, so the caller's output never mixes old content with new.
    clear();
    HistoryProblem opened = open();
    if (!opened.usable())
        return opened;
    // One read transaction: the tables agree with each other.
    int rc = execute("BEGIN");
    if (rc == SQLITE_OK)
        rc = read();
    // A failed BEGIN leaves its own code, not SQLITE_DONE, so it too goes to readFailure.
    if (rc != SQLITE_DONE) {
        clear();
        return readFailure(rc);
    }
    // Only ends a read transaction, so its result is not checked.
    execute("COMMIT");
    // opened is returned so a Damaged from open still reaches the caller.
    return opened;
}

int AnswerHistory::readCards(std::vector<CardKey>& cards, const std::function<bool(std::int64_t id)>& take)
{
    sqlite3_stmt* select = statement("SELECT id, set_name, record_no, question FROM cards ORDER BY id");
    if (!select)
        return sqlite3_extended_errcode(m_db);
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // A rejected row is still stepped past; only its text is not copied.
        if (!take(sqlite3_column_int64(select, 0)))
            continue;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const auto* question = reinterpret_cast<const char*>(sqlite3_column_text(select, 3));
        // A NULL text column becomes an empty string.
        cards.push_back({name ? name : "", sqlite3_column_int(select, 2), question ? question : ""});
    }
    sqlite3_reset(select);
    return rc;
}

HistoryProblem AnswerHistory::readAll(HistoryContents& contents)
{
    const auto read = [this, &contents] {
        // Card ids run from 1 without gaps (rows are never deleted): a table, not a hash.
        std::vector<std::int64_t> indexOf;
        int rc = readCards(contents.cards, [&](std::int64_t id) {
            // Ids outside 1..10,000,000 are skipped along with their answers, which bounds the
            // table's size.
            if (id < 1 || id > 10'000'000)
                return false;
            if (indexOf.size() <= static_cast<std::size_t>(id))
                indexOf.resize(static_cast<std::size_t>(id) + 1, -1);
            // take runs before readCards appends the card, so the current size is the index the
            // card will get.
            indexOf[static_cast<std::size_t>(id)] = static_cast<std::int64_t>(contents.cards.size());
            return true;
        });
        if (rc != SQLITE_DONE)
            return rc;
        sqlite3_stmt* answers = statement("SELECT card, answer, place, answered_at, day FROM answers ORDER BY id");
        if (!answers)
            return sqlite3_extended_errcode(m_db);
        while ((rc = sqlite3_step(answers)) == SQLITE_ROW) {
            const std::int64_t id = sqlite3_column_int64(answers, 0);
            // Answers for skipped or unknown card ids are dropped.
            if (id < 1 || static_cast<std::size_t>(id) >= indexOf.size() || indexOf[static_cast<std::size_t>(id)] < 0)
                continue;
            AnswerRow row;
            row.card = indexOf[static_cast<std::size_t>(id)];
            row.answer = static_cast<Answer>(sqlite3_column_int(answers, 1));
            row.place = static_cast<AnswerPlace>(sqlite3_column_int(answers, 2));
            row.timeMs = sqlite3_column_int64(answers, 3);
            row.day = sqlite3_column_int(answers, 4);
            contents.answers.push_back(row);
        }
        sqlite3_reset(answers);
        return rc;
    };
    return readConsistently(read, [&contents] { contents = {}; });
}

HistoryProblem AnswerHistory::readFailure(int rc)
{
    using Kind = HistoryProblem::Kind;
    // Built before the rollback, while the connection still holds the failed call's errno.
    HistoryProblem p = problem(Kind::Read, rc);
    rollback();
    if (isDamage(rc)) {
        // Moved aside, as on opening; the fresh file holds nothing yet.
        p = moveAside();
        // The fresh file is opened at once; if that fails, its problem replaces Damaged.
        if (p.kind == Kind::Damaged) {
            if (HistoryProblem reopened = open(); !reopened.usable())
                return reopened;
        }
    }
    return p;
}

HistoryProblem AnswerHistory::readMemories(CardMemories& result)
{
    // ids[i] is the file id of result.cards[i]; since and last bound the answers replayed; changed
    // marks the cards they touched; whole is true only if the replay reached its end.
    std::vector<std::int64_t> ids;
    std::int64_t since = 0;
    std::int64_t last = 0;
    std::vector<bool> changed;
    bool whole = false;
    const auto read = [&]() {
        std::unordered_map<std::int64_t, std::size_t> indexOf;
        int rc = readCards(result.cards, [&](std::int64_t id) {
            indexOf.emplace(id, result.cards.size());
            ids.push_back(id);
            return true;
        });
        if (rc != SQLITE_DONE)
            return rc;
        // Cards with no kept row start from a default-constructed memory.
        result.memories.resize(result.cards.size());

        sqlite3_stmt* upTo = statement("SELECT last_answer FROM memory_upto WHERE id = 1");
        if (!upTo)
            return sqlite3_extended_errcode(m_db);
        rc = sqlite3_step(upTo);
        if (rc == SQLITE_ROW)
            since = sqlite3_column_int64(upTo, 0);
        sqlite3_reset(upTo);
        // With no memory_upto row, since stays 0 and every answer is replayed.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return rc;

        sqlite3_stmt* kept
            = statement("SELECT card, stability, difficulty, last_day, due_day, answers FROM card_memory");
        if (!kept)
            return sqlite3_extended_errcode(m_db);
        while ((rc = sqlite3_step(kept)) == SQLITE_ROW) {
            // Kept memories of cards not read are ignored.
            const auto card = indexOf.find(sqlite3_column_int64(kept, 0));
            if (card == indexOf.end())
                continue;
            auto& m = result.memories[card->second];
            m.stability = sqlite3_column_double(kept, 1);
            m.difficulty = sqlite3_column_double(kept, 2);
            m.lastDay = sqlite3_column_int(kept, 3);
            m.dueDay = sqlite3_column_int(kept, 4);
            m.answers = sqlite3_column_int(kept, 5);
        }
        sqlite3_reset(kept);
        if (rc != SQLITE_DONE)
            return rc;

        sqlite3_stmt* later = statement("SELECT id, card, answer, day FROM answers WHERE id > ?1 ORDER BY id");
        if (!later)
            return sqlite3_extended_errcode(m_db);
        sqlite3_bind_int64(later, 1, since);
        // last starts at since, so with no new answers there is nothing to keep.
        last = since;
        changed.assign(result.cards.size(), false);
        while ((rc = sqlite3_step(later)) == SQLITE_ROW) {
            // last advances even past an answer whose card is skipped, so it is not replayed next
            // time.
            last = sqlite3_column_int64(later, 0);
            const auto card = indexOf.find(sqlite3_column_int64(later, 1));
            if (card == indexOf.end())
                continue;
            const auto answer = static_cast<Answer>(sqlite3_column_int(later, 2));
            auto& m = result.memories[card->second];
            // Known counts as Good; Unknown and MarkTakenBack both count as Again, applied in
            // answer id order with the answer's own day.
            m = Scheduler::answered(m, answer == Answer::Known ? Scheduler::Grade::Good : Scheduler::Grade::Again,
                                    sqlite3_column_int(later, 3));
            changed[card->second] = true;
        }
        sqlite3_reset(later);
        whole = rc == SQLITE_DONE;
        return rc;
    };
    const HistoryProblem problem = readConsistently(read, [&result] { result = {}; });
    // Only what was read whole and committed is kept.
    if (whole && last != since)
        keepMemories(result, ids, since, last, changed);
    return problem;
}

void AnswerHistory::keepMemories(const CardMemories& memories, const std::vector<std::int64_t>& ids, std::int64_t since,
                                 std::int64_t upTo, const std::vector<bool>& changed)
{
    // Only a help for the next reading: when another program is writing, or
    // this fails, the next reading replays a little more.
    sqlite3_busy_timeout(m_db, 0);
    int rc = execute("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        // If another copy kept memories since this read, last_answer is no longer since, these
        // memories were built on an older base, and nothing is written (SQLITE_ABORT).
        sqlite3_stmt* check = statement("SELECT last_answer FROM memory_upto WHERE id = 1");
        rc = check ? sqlite3_step(check) : SQLITE_ERROR;
        const bool unchanged = rc == SQLITE_ROW && sqlite3_column_int64(check, 0) == since;
        if (check)
            sqlite3_reset(check);
        rc = unchanged ? SQLITE_OK : SQLITE_ABORT;
    }
    if (rc == SQLITE_OK) {
        // INSERT OR REPLACE overwrites a card's earlier row through its primary key.
        sqlite3_stmt* put = statement("INSERT OR REPLACE INTO card_memory(card, stability, difficulty, last_day,"
                                      " due_day, answers) VALUES(?1, ?4, ?5, ?6, ?7, ?8)");
        // Stops at the first failed step; only cards the replay changed are written.
        for (std::size_t i = 0; rc == SQLITE_OK && put && i < changed.size(); ++i) {
            if (!changed[i])
                continue;
            const auto& m = memories.memories[i];
            sqlite3_reset(put);
            sqlite3_bind_int64(put, 1, ids[i]);
            sqlite3_bind_double(put, 4, m.stability);
            sqlite3_bind_double(put, 5, m.difficulty);
            sqlite3_bind_int(put, 6, m.lastDay);
            sqlite3_bind_int(put, 7, m.dueDay);
            sqlite3_bind_int(put, 8, m.answers);
            rc = sqlite3_step(put) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        }
        if (put)
            sqlite3_reset(put);
        if (!put)
            rc = SQLITE_ERROR;
    }
    if (rc == SQLITE_OK) {
        // The mark moves in the same transaction as the memories, so the two always commit
        // together.
        sqlite3_stmt* mark = statement("UPDATE memory_upto SET last_answer = ?1 WHERE id = 1");
        if (mark) {
            sqlite3_bind_int64(mark, 1, upTo);
            rc = sqlite3_step(mark) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            sqlite3_reset(mark);
        } else {
            rc = SQLITE_ERROR;
        }
    }
    if (rc == SQLITE_OK)
        rc = execute("COMMIT");
    // Any failure rolls back and is not reported: the next read replays from the old mark.
    if (rc != SQLITE_OK)
        rollback();
    sqlite3_busy_timeout(m_db, m_busyWaitMs);
}
