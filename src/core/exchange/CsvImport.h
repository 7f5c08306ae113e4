#pragma once

#include "core/exchange/TextImport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Comma- or tab-separated text, as spreadsheets and other flash-card programs
// write it, becomes a question set file.
//
// Quoting: a field in double quotes may hold separators, line breaks and
// doubled quotes (""); a line break inside one is kept as LF. A row ends at
// CR LF, CR or LF. A row starting with "#" is a comment; a row of empty cells
// is skipped. Columns: question, answer, note, source; more are ignored,
// fewer are left empty. The first row is a header, and skipped, when its first
// two cells are header words (question/answer, front/back, 問題/解答 …).
//
// Encoding: a byte order mark decides (UTF-8, or UTF-16 in either order);
// without one, text that is valid UTF-8 is UTF-8 and anything else code
// page 932, unless the caller forces one of the two.
//
// The whole source is read and checked before anything is written: a
// malformed row refuses the import and leaves the target as it was (not
// even created). The records are then written as the six-line import writes
// them; the last one carries "end".

enum class CsvSeparator : char {
    Comma = ',',
    Tab = '\t',
};

enum class CsvEncoding {
    Detect,
    Cp932,
    Utf8,
};

struct CsvRow
{
    std::int64_t line = 0; // the line the row starts on, from 1
    std::vector<std::string> cells;
};

struct CsvParse
{
    enum class Error {
        None,
        UnterminatedQuote, // the text ends inside a quoted field
        TextAfterQuote,    // a closing quote is followed by something else than a separator or a line end
    };
    std::vector<CsvRow> rows; // comment rows left out
    Error error = Error::None;
    std::int64_t errorLine = 0;   // where the fault is (for a quote: where it opened)
    std::int64_t errorColumn = 0; // the cell, from 1
};

// Splits text (already without a byte order mark) into rows and cells.
// Works on bytes: code page 932 never uses the separators, quotes, "#" or
// line ends as the second byte of a character.
CsvParse parseCsv(std::string_view text, CsvSeparator separator);

// True when cells are header words: the first names the question, the second
// the answer. Compared in UTF-8, ignoring ASCII case and surrounding spaces.
bool isHeaderRow(const std::vector<std::string>& utf8Cells);

struct CsvWarning
{
    enum class Kind {
        Cut,             // the field was longer than its width: cut at a whole character
        Unrepresentable, // characters code page 932 lacks became "?"
    };
    Kind kind = Kind::Cut;
    std::int64_t line = 0;
    int column = 0; // 1 question, 2 answer, 3 note, 4 source
};

struct CsvImportResult
{
    enum class Refusal {
        None,
        OpenSource, // the source cannot be opened or read
        SameFile,   // the target is the source itself
        BadUtf16,   // a UTF-16 byte order mark, but no valid UTF-16 after it
        UnterminatedQuote,
        TextAfterQuote,
    };

    Refusal refusal = Refusal::None;
    std::int64_t line = 0;   // of a malformed row
    std::int64_t column = 0; // of a malformed row
    std::string path;        // the file a refusal concerns
    int errorNumber = 0;

    SourceEncoding encoding = SourceEncoding::Cp932; // how the text was taken
    bool byteOrderMark = false;
    bool headerSkipped = false;
    std::vector<CsvWarning> warnings; // in the order of the source
    ImportResult writing;             // the writing of the records

    bool refused() const { return refusal != Refusal::None; }
    bool failed() const { return refused() || writing.failed(); }
};

CsvImportResult importCsv(const std::string& sourcePath, const std::string& targetPath, CsvSeparator separator,
                          CsvEncoding encoding = CsvEncoding::Detect);

// One line of text, in Japanese.
std::string describe(const CsvWarning& warning);
// Why the import was refused, in Japanese; empty when it was not.
std::string describeRefusal(const CsvImportResult& result);
