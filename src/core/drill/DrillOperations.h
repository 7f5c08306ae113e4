#pragma once

#include "core/drill/DrillState.h"
#include "core/sets/QuestionRecord.h"
#include "core/system/FileFailure.h"

// What a drill operation hands to the window.
struct [[nodiscard]] DrillResult
{
    // Set when the set file could not be used. The position (currentRecord,
    // orderPosition, shownCount) is then as it was, and the counters are what the
    // file holds, or DrillState::countsKnown is false.
    FileFailure failure;
    // The record to show; the empty record when none was read.
    QuestionRecord shown;
    // A start or Next found an unmarked question to ask.
    bool found = false;
    bool allKnown = false;
    bool allShown = false;

    bool ok() const { return !failure; }
};

// The operations of a drill over the current set file. Each opens the file,
// reads and writes what it needs and closes it again before it returns. A
// start fails with NoQuestions on a set without a whole record, and never
// creates an absent set.
DrillResult startInFileOrder(DrillState& state);
DrillResult startShuffled(DrillState& state);
DrillResult nextInFileOrder(DrillState& state);
DrillResult nextShuffled(DrillState& state);
DrillResult markCurrentKnown(DrillState& state);
DrillResult revealCurrentAnswer(DrillState& state);
FileFailure undoLastMark(DrillState& state);
DrillResult clearSetMarks(DrillState& state);
