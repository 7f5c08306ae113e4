// The text import in both encodings over an arbitrary text, into a new file
// or over an old set: it writes whole records only, each block's record read
// back gives the lines that went in, and records behind the last block stay.

#include "FuzzSupport.h"
#include "LinesModel.h"

#include "core/exchange/TextImport.h"
#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"
#include "core/sets/SetFile.h"

#include <cstring>

namespace {

constexpr std::size_t R = QuestionRecord::Size;

// The bytes a record field should hold for one source line: UTF-8 lines go through
// Cp932::fixedWidth, while code page 932 lines are copied raw, cut to the longest whole-character
// prefix that fits, then padded with spaces.
std::string field(const std::string& line, std::size_t width, SourceEncoding encoding)
{
    if (encoding == SourceEncoding::Utf8)
        return Cp932::fixedWidth(line, width);
    const std::size_t n = Cp932::wholeCharacterPrefix(line, width);
    return line.substr(0, n) + std::string(width - n, ' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // Bit 0 of the mode byte picks the encoding and bits 1 to 3 the count of old records; e.g.
    // 0x0B gives UTF-8 and (0x0B >> 1) % 8 = 5 old records.
    const std::uint8_t mode = in.byte();
    const auto encoding = (mode & 1) ? SourceEncoding::Utf8 : SourceEncoding::Cp932;
    const std::size_t oldRecords = (mode >> 1) % 8;
    const std::string text = in.rest();

    const std::string source = fuzz::memoryFile("words.txt");
    const std::string target = fuzz::memoryFile("words.txt.cdq");
    fuzz::writeFile(source, text);
    std::string old;
    // Old record k is filled with 'a' + k, so each one differs and any overwrite or shift shows in
    // the final compare.
    for (std::size_t k = 0; k < oldRecords; ++k)
        old += std::string(R, static_cast<char>('a' + k));
    fuzz::writeFile(target, old);

    const ImportResult result = importText(source, target, encoding);

    const auto lines = fuzz::linesOf(text);
    // Six lines make a block, rounded up; e.g. 13 lines give (13 + 5) / 6 = 3 blocks, the last
    // holding a single line.
    const std::size_t blocks = (lines.size() + 5) / 6;
    FUZZ_CHECK(result.blocks == static_cast<std::int64_t>(blocks));
    FUZZ_CHECK(result.recordsWritten == static_cast<std::int64_t>(blocks));
    // The only failure a memory file allows: a source ending inside a block.
    FUZZ_CHECK(result.failureCount == (lines.size() % 6 != 0 ? 1 : 0));

    const std::string after = fuzz::readFile(target);
    // The file never shrinks: 2 blocks written over 5 old records still leave 5 * R bytes.
    FUZZ_CHECK(after.size() == std::max(blocks, oldRecords) * R);
    static const std::size_t offsets[] = {0,
                                          QuestionRecord::QuestionOffset,
                                          QuestionRecord::AnswerOffset,
                                          QuestionRecord::NoteOffset,
                                          QuestionRecord::SourceOffset,
                                          QuestionRecord::EndMarkOffset};
    static const std::size_t widths[] = {0,
                                         QuestionRecord::QuestionWidth,
                                         QuestionRecord::AnswerWidth,
                                         QuestionRecord::NoteWidth,
                                         QuestionRecord::SourceWidth,
                                         QuestionRecord::EndMarkWidth};
    SetFile file;
    FUZZ_CHECK(file.open(target));
    for (std::size_t b = 0; b < blocks; ++b) {
        QuestionRecord r;
        // Records are numbered from 1, so block b is record b + 1.
        FUZZ_CHECK(file.read(static_cast<std::int32_t>(b + 1), r) == RecordFile::ReadResult::Record);
        FUZZ_CHECK(r.number() == static_cast<std::int16_t>(b + 1));
        FUZZ_CHECK(!r.isKnown() && r.Correct() == "0");
        for (std::size_t i = 1; i < 6; ++i) {
            const std::size_t n = b * 6 + i;
            // Lines missing from a short last block are expected as empty fields, that is, all
            // spaces.
            const std::string want = field(n < lines.size() ? lines[n] : std::string(), widths[i], encoding);
            FUZZ_CHECK(std::memcmp(r.data() + offsets[i], want.data(), widths[i]) == 0);
        }
    }
    // Records behind the last block as they were.
    if (oldRecords > blocks)
        FUZZ_CHECK(after.compare(blocks * R, std::string::npos, old, blocks * R, std::string::npos) == 0);
    return 0;
}
