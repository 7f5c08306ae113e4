#pragma once

#include "core/review/AnswerHistory.h"

#include <string>

// The message in Japanese (UTF-8) for a problem with the answer history:
// what happened and that the drill goes on, then the path and the reason on
// lines of their own. Empty when there was none.
std::string historyMessage(const HistoryProblem& problem);
