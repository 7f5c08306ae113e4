#pragma once

#include "core/sets/QuestionRecord.h"
#include "core/system/FileFailure.h"
#include "core/system/RecordFile.h"

#include <cstdint>
#include <string>
#include <string_view>

// Counts and record numbers are signed 16-bit: a set ends after this record.
constexpr std::int32_t MaxQuestions = 32767;

// The path of a set: the directory, "/", and the name without its trailing
// spaces. A directory that already ends in "/" gives "//", which names the
// same file.
std::string setPath(std::string_view directory, std::string_view fileName);

// A question set file opened for one operation.
class SetFile
{
public:
    SetFile() : m_file(QuestionRecord::Size) {}

    // Opens the set as mode says: by default for reading and writing,
    // creating the file when absent.
    [[nodiscard]] bool open(const std::string& path, RecordFile::Mode mode = RecordFile::Mode::ReadWrite)
    {
        return m_file.open(path, mode);
    }
    [[nodiscard]] RecordFile::ReadResult read(std::int32_t k, QuestionRecord& record)
    {
        return m_file.read(k, record.data());
    }
    [[nodiscard]] bool write(std::int32_t k, const QuestionRecord& record) { return m_file.write(k, record.data()); }
    // Writes `Correct` of record k alone: a failure cannot leave the record
    // half rewritten. Record k must be in the file.
    [[nodiscard]] bool writeMark(std::int32_t k, char mark)
    {
        return m_file.writeByte(k, QuestionRecord::CorrectOffset, static_cast<std::byte>(mark));
    }
    bool eof() const { return m_file.eof(); }
    void close() { m_file.close(); }

    FileFailure failure(FileFailure::Kind kind) const { return FileFailure::of(kind, m_file); }

    // The set scan: calls work(k, record) for records 1, 2, … up to and
    // including the first end-marked record, the end of the file or record
    // MaxQuestions, whichever comes first. work returns false to stop early.
    // The file must be open.
    template <class Work>
    FileFailure scan(Work&& work)
    {
        QuestionRecord record;
        for (std::int32_t k = 1; k <= MaxQuestions; ++k) {
            const auto r = read(k, record);
            if (r == RecordFile::ReadResult::NoRecord)
                break;
            if (r == RecordFile::ReadResult::Failed)
                return failure(FileFailure::Kind::Read);
            if (!work(k, record))
                break;
            if (record.isEndMarked())
                break;
        }
        return {};
    }

private:
    RecordFile m_file;
};
