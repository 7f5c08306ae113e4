#pragma once

#include <cstdint>
#include <string>

// A question set written back out as text.
//
// Six-line text is what the text import reads: per record a line with its
// number, the question, the answer, the note, the source and the end mark,
// each field as stored without its padding, lines ended by CR LF. In code
// page 932 it holds the stored bytes themselves, so importing it gives the
// same records, except `Correct`, which the import sets to "0", and `No`,
// which it sets to the record number.
//
// CSV is UTF-8 with a byte order mark (so a spreadsheet takes it as
// Unicode), CR LF, a header row, and the columns question, answer, note,
// source and mark; the CSV import reads it back.
//
// Only the set is written: records 1 to the first end-marked one. The output
// is replaced only once the whole text is written, so a failure leaves it as
// it was.

enum class ExportFormat {
    Text,     // six-line text, code page 932
    TextUtf8, // six-line text, UTF-8
    Csv,
};

struct ExportResult
{
    enum class Failure {
        None,
        OpenSet,        // the set file cannot be opened (or is absent)
        ReadSet,        // reading a record failed
        SameFile,       // the output is the set file itself
        LineEndInField, // a field holds a CR, which would end a line of six-line text
        WriteOutput,    // the output cannot be written
    };

    Failure failure = Failure::None;
    std::string path; // the file a failure concerns
    int errorNumber = 0;
    std::int64_t record = 0;  // for LineEndInField
    int column = 0;           // 1 question … 4 source, 5 end mark
    std::int64_t records = 0; // records written out
    std::int64_t marked = 0;  // of them, marked as answered correctly

    bool failed() const { return failure != Failure::None; }
};

ExportResult exportSet(const std::string& setPath, const std::string& outputPath, ExportFormat format);

// What failed, in Japanese; empty on success.
std::string describe(const ExportResult& result);
