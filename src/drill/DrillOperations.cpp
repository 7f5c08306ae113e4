#include "drill/DrillOperations.h"

#include "data/SetFile.h"
#include "platform/Random.h"

#include <algorithm>

namespace {

using Kind = FileFailure::Kind;

FileFailure openSet(const DrillState& state, SetFile& file)
{
    if (!state.hasSetName())
        return FileFailure::of(Kind::NoSetName, state.currentSetPath());
    if (!file.open(state.currentSetPath()))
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

bool onQuestion(const DrillState& state) { return state.CurrentRecord >= 1 && state.CurrentRecord <= state.QuestionCount; }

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

FileFailure CountSet(DrillState& state)
{
    state.QuestionCount = 0;
    state.CorrectCount = 0;
    SetFile file;
    if (auto f = openSet(state, file))
        return f;
    return file.scan([&](std::int32_t, const QuestionRecord& record) {
        ++state.QuestionCount;
        if (record.isMarked())
            ++state.CorrectCount;
        return true;
    });
}

FileFailure ScanFileOrder(DrillState& state, SetFile& file, std::int32_t start, QuestionRecord& shown)
{
    shown = QuestionRecord();
    state.CurrentRecord = start;
    while (state.CurrentRecord <= state.QuestionCount) {
        if (auto f = readRecord(file, state.CurrentRecord, shown)) {
            state.CurrentRecord = state.QuestionCount + 1;
            return f;
        }
        if (!shown.isMarked()) {
            ++state.ShownCount;
            return {};
        }
        ++state.CurrentRecord;
    }
    state.CurrentRecord = state.QuestionCount + 1;
    return {};
}

FileFailure ScanShuffled(DrillState& state, SetFile& file, QuestionRecord& shown)
{
    shown = QuestionRecord();
    while (state.OrderPos <= state.QuestionCount) {
        state.CurrentRecord = state.QuestionOrder.at(static_cast<std::size_t>(state.OrderPos));
        if (auto f = readRecord(file, state.CurrentRecord, shown))
            return f;
        ++state.OrderPos;
        if (!shown.isMarked()) {
            ++state.ShownCount;
            return {};
        }
    }
    return {};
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

namespace {

DrillResult start(DrillState& state, bool shuffled)
{
    DrillResult result;
    state.ShownCount = 0;
    state.CorrectAtStart = 0;
    state.CurrentRecord = 0;
    state.OrderPos = 1;
    if ((result.failure = CountSet(state))) {
        // Show no question the file may not hold.
        state.QuestionCount = 0;
        state.CorrectCount = 0;
        state.QuestionOrder.assign(1, 0);
        state.CurrentRecord = 1;
        return result;
    }
    if (shuffled)
        ShuffleOrder(state);
    state.CorrectAtStart = state.CorrectCount;
    SetFile file;
    if ((result.failure = openSet(state, file)))
        return result;
    result.failure = shuffled ? ScanShuffled(state, file, result.shown)
                              : ScanFileOrder(state, file, 1, result.shown);
    result.AllCorrect = state.AllCorrect();
    result.AllShown = state.AllShown();
    return result;
}

DrillResult next(DrillState& state, bool shuffled)
{
    DrillResult result;
    SetFile file;
    if (!(result.failure = openSet(state, file)))
        result.failure = shuffled ? ScanShuffled(state, file, result.shown)
                                  : ScanFileOrder(state, file, state.CurrentRecord + 1, result.shown);
    result.AllCorrect = state.AllCorrect();
    result.AllShown = state.AllShown();
    return result;
}

} // namespace

DrillResult StartSequential(DrillState& state) { return start(state, false); }
DrillResult StartRandom(DrillState& state) { return start(state, true); }
DrillResult NextSequential(DrillState& state) { return next(state, false); }
DrillResult NextRandom(DrillState& state) { return next(state, true); }

DrillResult MarkCorrect(DrillState& state)
{
    DrillResult result;
    bool wasMarked = false;
    result.failure = rewriteMark(state, '1', result.shown, wasMarked);
    // A record marked meanwhile by another copy of the program is not counted twice.
    if (!result.failure && !wasMarked && state.CorrectCount < state.QuestionCount)
        ++state.CorrectCount;
    result.AllCorrect = state.AllCorrect();
    result.AllShown = state.AllShown();
    return result;
}

DrillResult RevealAnswer(DrillState& state)
{
    DrillResult result;
    if (!onQuestion(state)) {
        result.failure = FileFailure::of(Kind::RecordMissing, state.currentSetPath());
    } else {
        SetFile file;
        if (!(result.failure = openSet(state, file)))
            result.failure = readRecord(file, state.CurrentRecord, result.shown);
    }
    result.AllCorrect = state.AllCorrect();
    result.AllShown = state.AllShown();
    return result;
}

FileFailure UndoCorrect(DrillState& state)
{
    QuestionRecord asRead;
    bool wasMarked = false;
    auto failure = rewriteMark(state, '0', asRead, wasMarked);
    if (!failure && wasMarked && state.CorrectCount > 0)
        --state.CorrectCount;
    return failure;
}

DrillResult RefreshSet(DrillState& state)
{
    DrillResult result;
    {
        SetFile file;
        if ((result.failure = openSet(state, file)))
            return result;
        FileFailure writeFailure;
        const auto readFailure = file.scan([&](std::int32_t k, const QuestionRecord&) {
            if (file.writeMark(k, '0'))
                return true;
            writeFailure = file.failure(Kind::Write);
            return false;
        });
        result.failure = writeFailure ? writeFailure : readFailure;
    }
    if (result.failure) {
        // Part of the set may be cleared already: count again so that the
        // counters say no more than the file holds.
        (void)CountSet(state);
        state.CorrectAtStart = std::min(state.CorrectAtStart, state.CorrectCount);
        result.AllCorrect = state.AllCorrect();
        result.AllShown = state.AllShown();
        return result;
    }
    state.CorrectCount = 0;
    state.CorrectAtStart = 0;
    state.ShownCount = 0;
    state.OrderPos = 1;
    if (state.DisplayOrder == "1") {
        state.CurrentRecord = 0;
        return NextSequential(state);
    }
    ShuffleOrder(state);
    return NextRandom(state);
}
