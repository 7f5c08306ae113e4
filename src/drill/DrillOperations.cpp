#include "drill/DrillOperations.h"

#include "data/SetFile.h"
#include "platform/Random.h"

#include <algorithm>

namespace {

using Kind = FileFailure::Kind;

// A set is opened for reading and writing, never created: a set that is
// gone is a failure, not an empty set.
FileFailure openSet(const DrillState& state, SetFile& file)
{
    if (!state.hasSetName())
        return FileFailure::of(Kind::NoSetName, state.currentSetPath());
    if (!file.open(state.currentSetPath(), RecordFile::Mode::ReadWriteExisting))
        return file.failure(Kind::Open);
    return {};
}

// Reads record k of the set; a record that vanished from the file is a failure.
FileFailure readRecord(SetFile& file, std::int32_t k, QuestionRecord& record)
{
    switch (file.read(k, record)) {
    case RecordFile::ReadResult::Record:
        return {};
    case RecordFile::ReadResult::NoRecord:
        return file.failure(Kind::RecordMissing);
    case RecordFile::ReadResult::Failed:
        break;
    }
    return file.failure(Kind::Read);
}

bool onQuestion(const DrillState& state)
{
    return state.CurrentRecord >= 1 && state.CurrentRecord <= state.QuestionCount;
}

// Where the drill stands; put back when an operation fails.
struct Position
{
    std::int32_t CurrentRecord;
    std::int32_t OrderPos;
    std::int16_t ShownCount;
};

Position positionOf(const DrillState& state) { return {state.CurrentRecord, state.OrderPos, state.ShownCount}; }

void restore(DrillState& state, const Position& p)
{
    state.CurrentRecord = p.CurrentRecord;
    state.OrderPos = p.OrderPos;
    state.ShownCount = p.ShownCount;
}

// The two tests, as the window is to act on them.
DrillResult& judged(const DrillState& state, DrillResult& result)
{
    result.AllCorrect = state.AllCorrect();
    result.AllShown = state.AllShown();
    return result;
}

struct Counts
{
    std::int16_t questions = 0;
    std::int16_t correct = 0;
};

FileFailure CountSet(const DrillState& state, Counts& counts)
{
    counts = {};
    SetFile file;
    if (auto f = openSet(state, file))
        return f;
    return file.scan([&](std::int32_t, const QuestionRecord& record) {
        ++counts.questions;
        if (record.isMarked())
            ++counts.correct;
        return true;
    });
}

void ShuffleOrder(DrillState& state)
{
    const std::int32_t n = state.QuestionCount;
    state.QuestionOrder.assign(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i)
        state.QuestionOrder[static_cast<std::size_t>(i)] = i;
    Random::seedFromClock();
    for (std::int32_t i = 1; i <= n; ++i) {
        const float r = Random::next();
        auto j = static_cast<std::int32_t>(static_cast<double>(n) * static_cast<double>(r) + 1.0);
        if (j > n) // cannot happen for r < 1; kept so an index never leaves the order
            j = n;
        std::swap(state.QuestionOrder[static_cast<std::size_t>(i)], state.QuestionOrder[static_cast<std::size_t>(j)]);
    }
}

// After a failure: the counters again from the file, or marked unknown when
// the file cannot be counted either. A set that changed its length meanwhile
// (another copy of the program, an editor) begins a new pass with nothing on
// screen, so that no position or order refers to records it no longer has.
// Returns true when that new pass began.
bool recount(DrillState& state)
{
    Counts counts;
    if (CountSet(state, counts)) {
        state.countsKnown = false;
        return false;
    }
    state.countsKnown = true;
    state.CorrectCount = counts.correct;
    if (counts.questions == state.QuestionCount) {
        state.CorrectAtStart = std::min(state.CorrectAtStart, counts.correct);
        return false;
    }
    state.QuestionCount = counts.questions;
    state.CorrectAtStart = counts.correct;
    state.ShownCount = 0;
    state.CurrentRecord = 0;
    state.OrderPos = 1;
    if (state.DisplayOrder == Order::Shuffled)
        ShuffleOrder(state);
    return true;
}

// After a successful step while the counts were unknown: count again. A new
// pass leaves nothing on screen.
void settle(DrillState& state, DrillResult& result)
{
    if (state.countsKnown || !recount(state))
        return;
    result.shown = QuestionRecord();
    result.found = false;
}

// Puts the position back after a failed step and settles the counters.
DrillResult& failed(DrillState& state, const Position& before, DrillResult& result)
{
    restore(state, before);
    result.shown = QuestionRecord();
    result.found = false;
    recount(state);
    return judged(state, result);
}

// From record `start` on, the first unmarked record of the set.
FileFailure ScanFileOrder(DrillState& state, SetFile& file, std::int32_t start, DrillResult& result)
{
    result.shown = QuestionRecord();
    state.CurrentRecord = start;
    while (state.CurrentRecord <= state.QuestionCount) {
        if (auto f = readRecord(file, state.CurrentRecord, result.shown))
            return f;
        if (!result.shown.isMarked()) {
            ++state.ShownCount;
            result.found = true;
            return {};
        }
        ++state.CurrentRecord;
    }
    state.CurrentRecord = state.QuestionCount + 1;
    return {};
}

// From position OrderPos of the order on, the first unmarked record.
FileFailure ScanShuffled(DrillState& state, SetFile& file, DrillResult& result)
{
    result.shown = QuestionRecord();
    const auto orderEnd = static_cast<std::int32_t>(state.QuestionOrder.size());
    while (state.OrderPos <= state.QuestionCount && state.OrderPos < orderEnd) {
        state.CurrentRecord = state.QuestionOrder[static_cast<std::size_t>(state.OrderPos)];
        if (auto f = readRecord(file, state.CurrentRecord, result.shown))
            return f;
        ++state.OrderPos;
        if (!result.shown.isMarked()) {
            ++state.ShownCount;
            result.found = true;
            return {};
        }
    }
    return {};
}

// Runs the scan of the order from where the drill stands on the open set.
FileFailure scan(DrillState& state, Order order, SetFile& file, DrillResult& result)
{
    return order == Order::FileOrder ? ScanFileOrder(state, file, state.CurrentRecord + 1, result)
                                     : ScanShuffled(state, file, result);
}

DrillResult start(DrillState& state, Order order)
{
    DrillResult result;
    state.ShownCount = 0;
    state.CorrectAtStart = 0;
    state.CurrentRecord = 0;
    state.OrderPos = 1;
    state.countsKnown = false;
    Counts counts;
    result.failure = CountSet(state, counts);
    if (!result.failure && counts.questions == 0)
        result.failure = FileFailure::of(Kind::NoQuestions, state.currentSetPath());
    if (!result.failure) {
        state.QuestionCount = counts.questions;
        state.CorrectCount = counts.correct;
        if (order == Order::Shuffled)
            ShuffleOrder(state);
        state.CorrectAtStart = state.CorrectCount;
        SetFile file;
        if (!(result.failure = openSet(state, file)))
            result.failure = scan(state, order, file, result);
    }
    if (result.failure) {
        // No drill: nothing to show and no score to record.
        state.QuestionCount = 0;
        state.CorrectCount = 0;
        state.CorrectAtStart = 0;
        state.ShownCount = 0;
        state.CurrentRecord = 0;
        state.OrderPos = 1;
        state.QuestionOrder.assign(1, 0);
        result.shown = QuestionRecord();
        result.found = false;
        return judged(state, result);
    }
    state.countsKnown = true;
    return judged(state, result);
}

DrillResult next(DrillState& state, Order order)
{
    DrillResult result;
    const Position before = positionOf(state);
    {
        SetFile file;
        if (!(result.failure = openSet(state, file)))
            result.failure = scan(state, order, file, result);
    }
    if (result.failure)
        return failed(state, before, result);
    settle(state, result);
    return judged(state, result);
}

// Rewrites the mark of record CurrentRecord; every other byte stays as read.
// Returns the record as read before the change.
FileFailure rewriteMark(DrillState& state, char mark, QuestionRecord& asRead, bool& wasMarked)
{
    if (!onQuestion(state))
        return FileFailure::of(Kind::RecordMissing, state.currentSetPath());
    SetFile file;
    if (auto f = openSet(state, file))
        return f;
    if (auto f = readRecord(file, state.CurrentRecord, asRead))
        return f;
    wasMarked = asRead.isMarked();
    if (!file.writeMark(state.CurrentRecord, mark))
        return file.failure(Kind::Write);
    return {};
}

} // namespace

DrillResult StartSequential(DrillState& state) { return start(state, Order::FileOrder); }
DrillResult StartRandom(DrillState& state) { return start(state, Order::Shuffled); }

DrillResult NextSequential(DrillState& state) { return next(state, Order::FileOrder); }
DrillResult NextRandom(DrillState& state) { return next(state, Order::Shuffled); }

DrillResult MarkCorrect(DrillState& state)
{
    DrillResult result;
    if (!onQuestion(state)) {
        // No question on screen: nothing to act on, nothing touched.
        result.failure = FileFailure::of(Kind::RecordMissing, state.currentSetPath());
        return judged(state, result);
    }
    const Position before = positionOf(state);
    bool wasMarked = false;
    if ((result.failure = rewriteMark(state, '1', result.shown, wasMarked)))
        return failed(state, before, result);
    if (!state.countsKnown)
        settle(state, result);
    // A record marked meanwhile by another copy of the program is not counted twice.
    else if (!wasMarked && state.CorrectCount < state.QuestionCount)
        ++state.CorrectCount;
    return judged(state, result);
}

DrillResult RevealAnswer(DrillState& state)
{
    DrillResult result;
    if (!onQuestion(state)) {
        result.failure = FileFailure::of(Kind::RecordMissing, state.currentSetPath());
        return judged(state, result);
    }
    const Position before = positionOf(state);
    {
        SetFile file;
        if (!(result.failure = openSet(state, file)))
            result.failure = readRecord(file, state.CurrentRecord, result.shown);
    }
    if (result.failure)
        return failed(state, before, result);
    settle(state, result);
    return judged(state, result);
}

FileFailure UndoCorrect(DrillState& state)
{
    if (!onQuestion(state))
        return FileFailure::of(Kind::RecordMissing, state.currentSetPath());
    const Position before = positionOf(state);
    QuestionRecord asRead;
    bool wasMarked = false;
    if (auto failure = rewriteMark(state, '0', asRead, wasMarked)) {
        restore(state, before);
        recount(state);
        return failure;
    }
    if (!state.countsKnown)
        recount(state);
    else if (wasMarked && state.CorrectCount > 0)
        --state.CorrectCount;
    return {};
}

DrillResult RefreshSet(DrillState& state)
{
    DrillResult result;
    std::int16_t questions = 0;
    {
        SetFile file;
        if (!(result.failure = openSet(state, file))) {
            FileFailure writeFailure;
            const auto readFailure = file.scan([&](std::int32_t k, const QuestionRecord&) {
                questions = static_cast<std::int16_t>(k);
                if (file.writeMark(k, '0'))
                    return true;
                writeFailure = file.failure(Kind::Write);
                return false;
            });
            result.failure = writeFailure ? writeFailure : readFailure;
        }
    }
    if (result.failure) {
        // Part of the set may be cleared already: the counters say what the file holds.
        return failed(state, positionOf(state), result);
    }
    // Every record is cleared and counted: a set that changed its length
    // meanwhile is taken as it is now.
    state.QuestionCount = questions;
    state.countsKnown = true;
    state.CorrectCount = 0;
    state.CorrectAtStart = 0;
    state.ShownCount = 0;
    state.OrderPos = 1;
    state.CurrentRecord = 0;
    if (state.DisplayOrder == Order::Shuffled)
        ShuffleOrder(state);
    return next(state, state.DisplayOrder);
}
