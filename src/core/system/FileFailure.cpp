/*
 * of copies a RecordFile's path and error number; reason turns that number into text.
 */
#include "core/system/FileFailure.h"

#include "core/system/FailureMessage.h"
#include "core/system/RecordFile.h"

std::string FileFailure::reason() const { return reasonText(errorNumber); }

FileFailure FileFailure::of(Kind kind, const RecordFile& file) { return {kind, file.path(), file.errorNumber()}; }
