#pragma once

#include "data/FileFailure.h"
#include "data/QuestionRecord.h"
#include "drill/DrillState.h"

// What a drill operation hands to the window.
struct [[nodiscard]] DrillResult
{
    // Set when the set file could not be used. The position (CurrentRecord,
    // OrderPos, ShownCount) is then as it was, and the counters are what the
    // file holds, or DrillState::countsKnown is false.
    FileFailure failure;
    // The record to show; the empty record when none was read.
    QuestionRecord shown;
    // A start or Next found an unmarked question to ask.
    bool found = false;
    bool AllCorrect = false;
    bool AllShown = false;

    bool ok() const { return !failure; }
};

// The operations of a drill over the current set file. Each opens the file,
// reads and writes what it needs and closes it again before it returns. A
// start fails with NoQuestions on a set without a whole record, and never
// creates an absent set.
DrillResult StartSequential(DrillState& state);
DrillResult StartRandom(DrillState& state);
DrillResult NextSequential(DrillState& state);
DrillResult NextRandom(DrillState& state);
DrillResult MarkCorrect(DrillState& state);
DrillResult RevealAnswer(DrillState& state);
FileFailure UndoCorrect(DrillState& state);
DrillResult RefreshSet(DrillState& state);
