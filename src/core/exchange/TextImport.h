#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The text import: a text file of six-line blocks becomes a question set file.
//
// Block k (from 1) is written as record k: line 1 is dropped, lines 2 to 5
// become `Question`, `Answer`, `Note` and `Source`, line 6 becomes `EndMark`,
// `No` is k and `Correct` is "0". Each text is cut or padded to its field.
// The target is opened without being emptied, so an existing file keeps the
// records behind the last one written.
//
// Every step is carried out even after an earlier one failed; a failed step
// has no effect (a line that cannot be read stays empty) and is remembered.

enum class SourceEncoding {
    Cp932, // the set file's own code page: lines are copied as bytes
    Utf8,  // converted to code page 932 field by field
};

struct ImportFailure
{
    enum class Step {
        OpenSource,        // the source could not be opened (also: not a regular file)
        OpenTarget,        // the target could not be opened or created
        TestEnd,           // whether the source goes on could not be found out
        ReadLine,          // a line could not be read
        SourceEndsInBlock, // the source ended inside a block
        NumberTooLarge,    // blocks from 32768 on keep `No` 32767
        WriteRecord,       // a record could not be written
    };

    // A reason that is not the system's.
    enum class Cause {
        System,         // errorNumber tells (0: no reason to give)
        NotRegularFile, // the source is a directory, a device or the like
        SameAsSource,   // the target is the source file itself
    };

    // What record `block` of the target holds after a failed write.
    enum class RecordNow {
        NotAbout,  // the failure is not about writing a record
        Unchanged, // the record as it was before the import
        Absent,    // the file ends before the record
        Zeros,     // a gap of zero bytes, since a later record was written behind it
        Damaged,   // partly new: the old bytes could not be put back
    };

    Step step = Step::OpenSource;
    std::int64_t block = 0; // 0: not about one block
    std::int64_t line = 0;  // line of the source, from 1; 0: none
    std::string path;       // the file concerned
    int errorNumber = 0;
    Cause cause = Cause::System;
    RecordNow record = RecordNow::NotAbout;
};

struct [[nodiscard]] ImportResult
{
    std::int64_t blocks = 0;         // blocks read, complete or not
    std::int64_t recordsWritten = 0; // records written
    std::int64_t failureCount = 0;
    // The first failures, in the order they happened (at most MaxKept).
    std::vector<ImportFailure> failures;
    static constexpr std::size_t MaxKept = 100;

    bool failed() const { return failureCount > 0; }
};

ImportResult importText(const std::string& sourcePath, const std::string& targetPath,
                        SourceEncoding encoding = SourceEncoding::Cp932);

// One question for writeBlocks: what lines 2 to 6 of a block hold, and the
// line of its source where it starts (for the failures).
struct ImportBlock
{
    std::string question;
    std::string answer;
    std::string note;
    std::string source;
    std::string endMark;
    std::int64_t line = 0;
};

// Writes block k as record k of the target by the same rules as importText:
// created when absent, never shortened, `No` k, `Correct` "0", each text cut
// or padded to its field. For importers of other formats.
ImportResult writeBlocks(const std::vector<ImportBlock>& blocks, const std::string& targetPath,
                         SourceEncoding encoding);

// One line of text, in Japanese, telling what failed and where.
std::string describe(const ImportFailure& failure);

// The import's message: "ファイルを読み込めません。" and, below it, the first
// maxLines failures described, then how many more there were.
std::string importFailureMessage(const ImportResult& result, std::size_t maxLines);
