#pragma once

#include "core/system/FileFailure.h"

#include <string>

// The files a failure can concern, for the wording of its message.
enum class FileSubject { SetFile, ScoreTable };

// A message in Japanese (UTF-8) telling the user what could not be done with
// which file and why: the sentence, then the path and the reason on lines
// of their own.
std::string failureMessage(const FileFailure& failure, FileSubject subject);

// sentence, then the path and the reason for errorNumber on lines of their
// own, as every message about a file ends (either left out when empty).
std::string withPathAndReason(std::string sentence, const std::string& path, int errorNumber);

// The system's reason for errorNumber in Japanese (for an unusual one, its
// number); empty for 0.
std::string reasonText(int errorNumber);

// A reason text without its closing "。", for use inside brackets.
std::string withoutFullStop(std::string reason);
