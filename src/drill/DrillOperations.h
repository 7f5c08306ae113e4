#pragma once

#include "data/FileFailure.h"
#include "data/QuestionRecord.h"
#include "drill/DrillState.h"

class SetFile;

// What a drill operation hands to the window.
struct [[nodiscard]] DrillResult
{
    // Set when the set file could not be used; the counters then say no more
    // than the file holds.
    FileFailure failure;
    // The record to show; the empty record when none was read.
    QuestionRecord shown;
    bool AllCorrect = false;
    bool AllShown = false;

    bool ok() const { return !failure; }
};

// The operations of a drill over the current set file. Each opens the file,
// reads and writes what it needs and closes it again before it returns.
DrillResult StartSequential(DrillState& state);
DrillResult StartRandom(DrillState& state);
DrillResult NextSequential(DrillState& state);
DrillResult NextRandom(DrillState& state);
DrillResult MarkCorrect(DrillState& state);
DrillResult RevealAnswer(DrillState& state);
FileFailure UndoCorrect(DrillState& state);
DrillResult RefreshSet(DrillState& state);

// Steps shared by the operations.
FileFailure CountSet(DrillState& state);
FileFailure ScanFileOrder(DrillState& state, SetFile& file, std::int32_t start, QuestionRecord& shown);
FileFailure ScanShuffled(DrillState& state, SetFile& file, QuestionRecord& shown);
void ShuffleOrder(DrillState& state);
