#pragma once

#include "core/sets/QuestionRecord.h"
#include "core/system/FileFailure.h"

#include <cstdint>
#include <string>
#include <vector>

// Which questions the result list shows.
enum class Filter { None, Known, Unknown, All };

// How a record is listed under a filter: "1" is correct; only "0" is
// incorrect when listing the incorrect ones, while "all" lists every other
// mark as incorrect.
enum class Listing { Hidden, Known, Unknown };
Listing listed(Filter filter, const QuestionRecord& record);

struct ResultRow
{
    std::string question; // as stored, trailing spaces kept
    std::string answer;
    bool known = false;
};

struct ResultList
{
    std::vector<ResultRow> rows;
    // Records looked for: every record read, plus the one the list stopped
    // at when no end mark ended it (missing, unreadable or past the largest set).
    std::int32_t recordsTried = 0;
    // Set when the file could not be opened or a read failed; rows then hold
    // what was read before.
    FileFailure failure;
};

// The set's records from 1 to the first end mark (or the end of the file, at
// most MaxQuestions), through the filter. Reads only: an absent set is an
// empty one and is not created.
ResultList readResultList(const std::string& path, Filter filter);
