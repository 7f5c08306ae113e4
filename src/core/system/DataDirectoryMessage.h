#pragma once

#include "core/system/ProgramDirectory.h"

#include <string>

// The start-up message in Japanese (UTF-8) for a data directory that could
// not be made ready: what is lost, then the path and the reason on lines of
// their own. Empty when there was no failure.
std::string dataDirectoryMessage(const DataDirectoryFailure& failure);
