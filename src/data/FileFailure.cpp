#include "data/FileFailure.h"

#include "platform/RecordFile.h"

#include <cstring>

std::string FileFailure::reason() const { return errorNumber ? std::string(std::strerror(errorNumber)) : std::string(); }

FileFailure FileFailure::of(Kind kind, const RecordFile& file) { return {kind, file.path(), file.errorNumber()}; }
