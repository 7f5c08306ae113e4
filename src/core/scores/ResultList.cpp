/*
 * Lists a set file's records through a filter for the result list. readResultList reads records
 * one by one by number and passes each through listed, which decides whether the row shows and
 * with which mark.
 */
#include "core/scores/ResultList.h"

#include "core/sets/SetFile.h"

#include <cerrno>

Listing listed(Filter filter, const QuestionRecord& record)
{
    const bool known = record.isKnown();
    switch (filter) {
    case Filter::Known:
        return known ? Listing::Known : Listing::Hidden;
    case Filter::Unknown:
        // Tests the raw mark rather than isKnown, so marks that are neither "1" nor "0" stay
        // hidden here.
        return record.Correct() == "0" ? Listing::Unknown : Listing::Hidden;
    case Filter::All:
        return known ? Listing::Known : Listing::Unknown;
    case Filter::None:
        break;
    }
    return Listing::Hidden;
}

ResultList readResultList(const std::string& path, Filter filter)
{
    ResultList list;
    SetFile file;
    if (!file.open(path, RecordFile::Mode::ReadOnly)) {
        const FileFailure failure = file.failure(FileFailure::Kind::Open);
        // A vanished set lists as an empty one.
        if (failure.errorNumber == ENOENT)
            list.recordsTried = 1;
        else
            list.failure = failure;
        return list;
    }
    QuestionRecord record;
    bool endMarked = false;
    // recordsTried counts every attempt, including the stopping one. Records 1 to 3 with an end
    // mark on 3 give 3, and three records without one give 4, from the NoRecord read. Going past
    // MaxQuestions gives MaxQuestions + 1. The end-marked record itself is still listed.
    for (std::int32_t a = 1; !endMarked; ++a) {
        ++list.recordsTried;
        if (a > MaxQuestions)
            break;
        const auto result = file.read(a, record);
        if (result == RecordFile::ReadResult::NoRecord)
            break;
        if (result == RecordFile::ReadResult::Failed) {
            list.failure = file.failure(FileFailure::Kind::Read);
            break;
        }
        endMarked = record.isEndMarked();
        const Listing mark = listed(filter, record);
        if (mark != Listing::Hidden)
            list.rows.push_back({record.Question(), record.Answer(), mark == Listing::Known});
    }
    return list;
}
