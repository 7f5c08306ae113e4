#include "core/drill/DrillOperations.h"

#include "core/sets/SetFile.h"
#include "core/system/Random.h"

#include <algorithm>

namespace {

using Kind = FileFailure::Kind;

// A set is opened for reading and writing, never created: a set that is
// gone is a failure, not an empty set.
FileFailure openSet(const DrillState& state, SetFile& file)
{
    if (!state.hasFileName())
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
    return state.currentRecord >= 1 && state.currentRecord <= state.questionCount;
}

// Where the drill stands; put back when an operation fails.
struct Position
{
    std::int32_t currentRecord;
    std::int32_t orderPosition;
    std::int16_t shownCount;
};

Position positionOf(const DrillState& state) { return {state.currentRecord, state.orderPosition, state.shownCount}; }

void restore(DrillState& state, const Position& p)
{
    state.currentRecord = p.currentRecord;
    state.orderPosition = p.orderPosition;
    state.shownCount = p.shownCount;
}

// The two tests, as the window is to act on them.
DrillResult& judged(const DrillState& state, DrillResult& result)
{
    result.allKnown = state.allKnown();
    result.allShown = state.allShown();
    return result;
}

struct Counts
{
    std::int16_t questions = 0;
    std::int16_t known = 0;
};

FileFailure CountSet(const DrillState& state, Counts& counts)
{
    counts = {};
    SetFile file;
    if (auto f = openSet(state, file))
        return f;
    return file.scan([&](std::int32_t, const QuestionRecord& record) {
        ++counts.questions;
        if (record.isKnown())
            ++counts.known;
        return true;
    });
}

void ShuffleOrder(DrillState& state)
{
    const std::int32_t n = state.questionCount;
    state.shuffledOrder.assign(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i)
        state.shuffledOrder[static_cast<std::size_t>(i)] = i;
    Random::seedFromClock();
    for (std::int32_t i = 1; i <= n; ++i) {
        const float r = Random::next();
        auto j = static_cast<std::int32_t>(static_cast<double>(n) * static_cast<double>(r) + 1.0);
        if (j > n) // cannot happen for r < 1; kept so an index never leaves the order
            j = n;
        std::swap(state.shuffledOrder[static_cast<std::size_t>(i)], state.shuffledOrder[static_cast<std::size_t>(j)]);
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
    state.knownCount = counts.known;
    if (counts.questions == state.questionCount) {
        state.knownAtStart = std::min(state.knownAtStart, counts.known);
        return false;
    }
    state.questionCount = counts.questions;
    state.knownAtStart = counts.known;
    state.shownCount = 0;
    state.currentRecord = 0;
    state.orderPosition = 1;
    if (state.order == Order::Shuffled)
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
    state.currentRecord = start;
    while (state.currentRecord <= state.questionCount) {
        if (auto f = readRecord(file, state.currentRecord, result.shown))
            return f;
        if (!result.shown.isKnown()) {
            ++state.shownCount;
            result.found = true;
            return {};
        }
        ++state.currentRecord;
    }
    state.currentRecord = state.questionCount + 1;
    return {};
}

// From position orderPosition of the order on, the first unmarked record.
FileFailure ScanShuffled(DrillState& state, SetFile& file, DrillResult& result)
{
    result.shown = QuestionRecord();
    const auto orderEnd = static_cast<std::int32_t>(state.shuffledOrder.size());
    while (state.orderPosition <= state.questionCount && state.orderPosition < orderEnd) {
        state.currentRecord = state.shuffledOrder[static_cast<std::size_t>(state.orderPosition)];
        if (auto f = readRecord(file, state.currentRecord, result.shown))
            return f;
        ++state.orderPosition;
        if (!result.shown.isKnown()) {
            ++state.shownCount;
            result.found = true;
            return {};
        }
    }
    return {};
}

// Runs the scan of the order from where the drill stands on the open set.
FileFailure scan(DrillState& state, Order order, SetFile& file, DrillResult& result)
{
    return order == Order::FileOrder ? ScanFileOrder(state, file, state.currentRecord + 1, result)
                                     : ScanShuffled(state, file, result);
}

DrillResult start(DrillState& state, Order order)
{
    DrillResult result;
    state.shownCount = 0;
    state.knownAtStart = 0;
    state.currentRecord = 0;
    state.orderPosition = 1;
    state.countsKnown = false;
    Counts counts;
    result.failure = CountSet(state, counts);
    if (!result.failure && counts.questions == 0)
        result.failure = FileFailure::of(Kind::NoQuestions, state.currentSetPath());
    if (!result.failure) {
        state.questionCount = counts.questions;
        state.knownCount = counts.known;
        if (order == Order::Shuffled)
            ShuffleOrder(state);
        state.knownAtStart = state.knownCount;
        SetFile file;
        if (!(result.failure = openSet(state, file)))
            result.failure = scan(state, order, file, result);
    }
    if (result.failure) {
        // No drill: nothing to show and no score to record.
        state.questionCount = 0;
        state.knownCount = 0;
        state.knownAtStart = 0;
        state.shownCount = 0;
        state.currentRecord = 0;
        state.orderPosition = 1;
        state.shuffledOrder.assign(1, 0);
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

// What marking or revealing gives with no question on screen: nothing to act
// on, nothing touched.
DrillResult withoutQuestion(DrillState& state)
{
    DrillResult result;
    result.failure = FileFailure::of(Kind::NoQuestionShown, state.currentSetPath());
    return judged(state, result);
}

// Rewrites the mark of record currentRecord; every other byte stays as read.
// Returns the record as read before the change.
FileFailure rewriteMark(DrillState& state, char mark, QuestionRecord& asRead, bool& wasMarked)
{
    if (!onQuestion(state))
        return FileFailure::of(Kind::NoQuestionShown, state.currentSetPath());
    SetFile file;
    if (auto f = openSet(state, file))
        return f;
    if (auto f = readRecord(file, state.currentRecord, asRead))
        return f;
    wasMarked = asRead.isKnown();
    if (!file.writeMark(state.currentRecord, mark))
        return file.failure(Kind::Write);
    return {};
}

} // namespace

DrillResult startInFileOrder(DrillState& state) { return start(state, Order::FileOrder); }
DrillResult startShuffled(DrillState& state) { return start(state, Order::Shuffled); }

DrillResult nextInFileOrder(DrillState& state) { return next(state, Order::FileOrder); }
DrillResult nextShuffled(DrillState& state) { return next(state, Order::Shuffled); }

DrillResult markCurrentKnown(DrillState& state)
{
    if (!onQuestion(state))
        return withoutQuestion(state);
    DrillResult result;
    const Position before = positionOf(state);
    bool wasMarked = false;
    if ((result.failure = rewriteMark(state, '1', result.shown, wasMarked)))
        return failed(state, before, result);
    if (!state.countsKnown)
        settle(state, result);
    // A record marked meanwhile by another copy of the program is not counted twice.
    else if (!wasMarked && state.knownCount < state.questionCount)
        ++state.knownCount;
    return judged(state, result);
}

DrillResult revealCurrentAnswer(DrillState& state)
{
    if (!onQuestion(state))
        return withoutQuestion(state);
    DrillResult result;
    const Position before = positionOf(state);
    {
        SetFile file;
        if (!(result.failure = openSet(state, file)))
            result.failure = readRecord(file, state.currentRecord, result.shown);
    }
    if (result.failure)
        return failed(state, before, result);
    settle(state, result);
    return judged(state, result);
}

FileFailure undoLastMark(DrillState& state)
{
    if (!onQuestion(state))
        return FileFailure::of(Kind::NoQuestionShown, state.currentSetPath());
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
    else if (wasMarked && state.knownCount > 0)
        --state.knownCount;
    return {};
}

DrillResult clearSetMarks(DrillState& state)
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
    state.questionCount = questions;
    state.countsKnown = true;
    state.knownCount = 0;
    state.knownAtStart = 0;
    state.shownCount = 0;
    state.orderPosition = 1;
    state.currentRecord = 0;
    if (state.order == Order::Shuffled)
        ShuffleOrder(state);
    return next(state, state.order);
}
