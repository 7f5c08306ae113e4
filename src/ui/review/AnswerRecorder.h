#pragma once

#include "core/review/AnswerHistory.h"

#include <cstdint>
#include <memory>
#include <string>

// The answer history of this run, for the windows: opened on first use (so
// start-up never waits for it), and a problem with it is told once per run
// in a message box, after which answers go unrecorded without a word. The
// windows go on as before whatever happens here.
namespace AnswerRecorder {

// The history in the data directory.
AnswerHistory& history();

// Records an answer to record k of a set, when the set lives in the data
// directory (the history knows sets by file name there).
void record(const std::string& setDirectory, const std::string& setFileName, std::int32_t record,
            const std::string& question, Answer answer, AnswerPlace place);

// Tells the learner of a problem, the first time one comes up in this run.
void tellOnce(const HistoryProblem& problem);

// Tests: a history not yet opened, for the data directory as it is now, and
// nothing told yet; the same again afterwards.
void reset();
class FreshForTesting
{
public:
    FreshForTesting() { reset(); }
    ~FreshForTesting() { reset(); }
    FreshForTesting(const FreshForTesting&) = delete;
    FreshForTesting& operator=(const FreshForTesting&) = delete;
};

} // namespace AnswerRecorder
