/*
 * Reads and updates the score table, a file of ScoreRecord entries keyed by their 50 name bytes
 * and holding at most MaxScores of them.
 */
#include "core/scores/ScoreTable.h"

#include "core/sets/Cp932Text.h"
#include "core/system/ProgramDirectory.h"
#include "core/system/RecordFile.h"

std::string scoreTablePath() { return dataDirectory() + "/seisekihyo.txt"; }

FileFailure recordScore(std::string_view name, std::int16_t questionCount, std::int16_t correctCount)
{
    return recordScore(scoreTablePath(), name, questionCount, correctCount);
}

FileFailure recordScore(const std::string& tablePath, std::string_view name, std::int16_t questionCount,
                        std::int16_t correctCount)
{
    RecordFile file(ScoreRecord::Size);
    if (!file.open(tablePath))
        return FileFailure::of(FileFailure::Kind::Open, file);

    // The name is encoded to the same fixed width as the stored bytes, so the comparison is byte
    // for byte.
    const std::string key = Cp932::fixedWidth(name, ScoreRecord::FileNameWidth);
    ScoreRecord record;
    std::int32_t k = 1;
    bool known = false;
    // The loop leaves k at the matching record or, if the table ends first, one past its last
    // record. The write below therefore either updates in place or appends: with 3 records and no
    // match, k is 4. A full table with no match leaves k at MaxScores + 1.
    for (; k <= MaxScores; ++k) {
        const auto r = file.read(k, record.data());
        if (r == RecordFile::ReadResult::Failed)
            return FileFailure::of(FileFailure::Kind::Read, file);
        if (r == RecordFile::ReadResult::NoRecord)
            break;
        if (record.fileNameBytes() == key) {
            known = true;
            break;
        }
    }
    if (!known) {
        if (k > MaxScores)
            return FileFailure::of(FileFailure::Kind::TableFull, tablePath);
        // A new record starts zeroed before the name goes in. A matched record keeps its stored
        // name bytes, and only its counts change.
        record = ScoreRecord();
        record.setFileName(name);
    }
    record.setQuestionCount(questionCount);
    record.setCorrectCount(correctCount);
    if (!file.write(k, record.data()))
        return FileFailure::of(FileFailure::Kind::Write, file);
    return {};
}

ScoreTable readScoreTable(const std::string& tablePath)
{
    ScoreTable table;
    RecordFile file(ScoreRecord::Size);
    // A table the user may only read is still shown.
    if (!file.open(tablePath) && !file.open(tablePath, RecordFile::Mode::ReadOnly)) {
        table.failure = FileFailure::of(FileFailure::Kind::Open, file);
        return table;
    }
    ScoreRecord record;
    while (!file.eof()) {
        const auto r = file.read(static_cast<std::int64_t>(table.records.size()) + 1, record.data());
        if (r == RecordFile::ReadResult::Failed) {
            table.failure = FileFailure::of(FileFailure::Kind::Read, file);
            break;
        }
        if (r == RecordFile::ReadResult::NoRecord)
            break;
        // A record beyond MaxScores marks the table truncated rather than failed. Records read
        // before a read failure stay in the list.
        if (table.records.size() == static_cast<std::size_t>(MaxScores)) {
            table.truncated = true;
            break;
        }
        table.records.push_back(record);
    }
    return table;
}
