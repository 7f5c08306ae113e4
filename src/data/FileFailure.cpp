/*
 * Builds file failures from a record file and words their error numbers.
 */
#include "data/FileFailure.h"

#include "data/FailureMessage.h"
#include "platform/RecordFile.h"

std::string FileFailure::reason() const { return reasonText(errorNumber); }

FileFailure FileFailure::of(Kind kind, const RecordFile& file) { return {kind, file.path(), file.errorNumber()}; }
