/*
 * Reads a set file record by record and keeps the question, answer and correct flag of each record
 * the filter admits. listed decides for one record; readResultList reads from record 1 on and
 * stops after an end-marked record, at the first missing record, on a read failure, or past
 * MaxQuestions.
 */
#include "data/ResultList.h"

#include "data/SetFile.h"

#include <cerrno>

Listed listed(Filter filter, const QuestionRecord& record)
{
    const bool correct = record.isMarked();
    switch (filter) {
    case Filter::Correct:
        return correct ? Listed::Correct : Listed::No;
    case Filter::Incorrect:
        // Only an exact "0" counts as incorrect here, while the All filter calls every unmarked
        // record incorrect.
        return record.Correct() == "0" ? Listed::Incorrect : Listed::No;
    case Filter::All:
        return correct ? Listed::Correct : Listed::Incorrect;
    case Filter::None:
        break;
    }
    return Listed::No;
}

ResultList readResultList(const std::string& path, Filter filter)
{
    ResultList list;
    SetFile file;
    if (!file.open(path, RecordFile::Mode::ReadOnly)) {
        const FileFailure failure = file.failure(FileFailure::Kind::Open);
        // A vanished set lists as an empty one.
        if (failure.errorNumber == ENOENT)
            list.lookedFor = 1;
        else
            list.failure = failure;
        return list;
    }
    QuestionRecord record;
    bool endMarked = false;
    // lookedFor counts each attempt, including the one that ends the loop: three records and no
    // end mark give 4.
    for (std::int32_t a = 1; !endMarked; ++a) {
        ++list.lookedFor;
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
        const Listed mark = listed(filter, record);
        if (mark != Listed::No)
            list.rows.push_back({record.Question(), record.Answer(), mark == Listed::Correct});
    }
    return list;
}
