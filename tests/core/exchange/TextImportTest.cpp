#include "core/exchange/TextImport.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"
#include "core/system/LineReader.h"
#include "core/system/RecordFile.h"

#include "SetBuilder.h"
#include "TempDir.h"
// The import's rule for lines, as the fuzzer checks it too.
#include "../fuzz/LinesModel.h"

#include <gtest/gtest.h>

#include <optional>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>

namespace {

using Step = ImportFailure::Step;

// The bytes a field holds: the text as given, then spaces to the width.
std::string field(const std::string& bytes, std::size_t width)
{
    // width must be at least bytes.size(); otherwise the size_t subtraction wraps around to a huge
    // count.
    return bytes + std::string(width - bytes.size(), ' ');
}

// The 256 bytes expected for one block.
std::string expectedRecord(int no, const std::string& q, const std::string& a, const std::string& n,
                           const std::string& s, const std::string& end)
{
    return recordBytes(no, {q, a, n, s, end});
}

// Every line, including the sixth, is followed by eol, so a block always ends with a line end;
// tests append any unterminated tail themselves.
std::string block(const std::string& l1, const std::string& q, const std::string& a, const std::string& n,
                  const std::string& s, const std::string& end, const std::string& eol = "\r\n")
{
    return l1 + eol + q + eol + a + eol + n + eol + s + eol + end + eol;
}

// k counts from 1: record 1 is bytes 0 to 255 and record 2 is bytes 256 to 511.
std::string recordAt(const std::string& file, std::size_t k) { return file.substr((k - 1) * 256, 256); }

class TextImportTest : public testing::Test
{
protected:
    // Runs after every test so that write failures set up through RecordFile do not carry over
    // into the next test.
    void TearDown() override { RecordFile::failWritesForTesting(0); }
    // The target is not removed first, so tests that import more than once remove it themselves,
    // and existing records behind the new ones stay in place.
    ImportResult import(const std::string& bytes, SourceEncoding encoding = SourceEncoding::Cp932)
    {
        writeBytes(source, bytes);
        return importText(source, target, encoding);
    }
    std::string targetBytes() const { return readBytes(target); }

    TempDir dir;
    std::string source = dir.file("words.txt");
    std::string target = dir.file("words.txt.cdq");
};

TEST_F(TextImportTest, CompleteBlocksBecomeNumberedRecordsWithAnEndOrWithout)
{
    // りんご and なし in code page 932.
    const std::string ringo = "\x82\xE8\x82\xF1\x82\xB2", nashi = "\x82\xC8\x82\xB5";
    // The first block ends with an end mark of three spaces and the second with "end"; its "# 2"
    // first line is dropped like "# 1".
    const std::string text = block("# 1", "apple", ringo, "An apple a day.", "Unit 1", "   ") + "# 2\r\npear\r\n"
        + nashi + "\r\n\r\nUnit 1\r\nend";
    // The last line may end with CRLF, with a lone CR or with nothing, and all three must give the
    // same two records.
    for (const std::string last : {"", "\r\n", "\r"}) {
        std::filesystem::remove(target);
        const auto result = import(text + last);
        EXPECT_FALSE(result.failed()) << describe(result.failures.at(0));
        EXPECT_EQ(result.blocks, 2);
        EXPECT_EQ(result.recordsWritten, 2);
        const std::string bytes = targetBytes();
        ASSERT_EQ(bytes.size(), 512u);
        EXPECT_EQ(recordAt(bytes, 1), expectedRecord(1, "apple", ringo, "An apple a day.", "Unit 1", "   "));
        EXPECT_EQ(recordAt(bytes, 2), expectedRecord(2, "pear", nashi, "", "Unit 1", "end"));
    }
}

TEST_F(TextImportTest, LoneCrEndsALineAndLoneLfIsPartOfIt)
{
    // With CR as the line end, the LF inside "a\nb" is kept as a byte of the question.
    const auto result = import(block("x", "a\nb", "c", "d", "e", "end", "\r"));
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(targetBytes(), expectedRecord(1, "a\nb", "c", "d", "e", "end"));
}

TEST_F(TextImportTest, OneEmptyLineAfterTheLastBlockGivesABlankRecordAndAFailure)
{
    const auto result = import(block("1", "q", "a", "n", "s", "end") + "\r\n");
    EXPECT_EQ(result.blocks, 2);
    EXPECT_EQ(result.recordsWritten, 2);
    ASSERT_EQ(result.failureCount, 1);
    EXPECT_EQ(result.failures[0].step, Step::SourceEndsInBlock);
    EXPECT_EQ(result.failures[0].block, 2);
    EXPECT_EQ(result.failures[0].line, 8); // line 7 was the empty one
    EXPECT_EQ(recordAt(targetBytes(), 2), expectedRecord(2, "", "", "", "", ""));
    EXPECT_NE(describe(result.failures[0]).find("8 行目から 12 行目"), std::string::npos);
}

TEST_F(TextImportTest, SourceEndingInsideABlockKeepsWhatItRead)
{
    const auto result = import(block("1", "q", "a", "n", "s", "") + "2\r\nq2\r\na2");
    ASSERT_EQ(result.failureCount, 1);
    EXPECT_EQ(result.failures[0].line, 10);
    EXPECT_EQ(recordAt(targetBytes(), 2), expectedRecord(2, "q2", "a2", "", "", ""));
}

TEST_F(TextImportTest, EmptySourceCreatesAnEmptyTargetWithoutFailure)
{
    const auto result = import("");
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.blocks, 0);
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

TEST_F(TextImportTest, ExistingTargetKeepsItsLaterRecords)
{
    // Ten old records with the end mark on the last. Three new blocks replace only records 1 to 3,
    // so the file keeps its length and records 4 to 10 stay byte for byte.
    std::vector<Q> old;
    for (int i = 0; i < 10; ++i)
        old.push_back({"old" + std::to_string(i), i % 2 == 0, i == 9});
    writeSet(target, old);
    const std::string before = readBytes(target);

    const auto result
        = import(block("", "n1", "", "", "", "") + block("", "n2", "", "", "", "") + block("", "n3", "", "", "", ""));
    EXPECT_FALSE(result.failed());
    const std::string after = targetBytes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(recordAt(after, 3), expectedRecord(3, "n3", "", "", "", ""));
    EXPECT_EQ(after.substr(3 * 256), before.substr(3 * 256));
}

// One parameter row: a single source line placed as line lineNo of a block whose other lines are
// empty, and the bytes its field must start with.
struct FieldCase
{
    const char* name;
    std::string line;     // the line in the source
    std::size_t lineNo;   // 2 to 6
    std::string expected; // the field's bytes
};

class ImportFields : public testing::TestWithParam<FieldCase>
{
};

TEST_P(ImportFields, EachLineIsCutOrPaddedToItsField)
{
    TempDir dir;
    std::array<std::string, 6> lines{"first line", "", "", "", "", ""};
    const auto& c = GetParam();
    lines[c.lineNo - 1] = c.line;
    writeBytes(dir.file("s.txt"), block(lines[0], lines[1], lines[2], lines[3], lines[4], lines[5]));
    ASSERT_FALSE(importText(dir.file("s.txt"), dir.file("t.cdq")).failed());
    const std::string bytes = readBytes(dir.file("t.cdq"));
    ASSERT_EQ(bytes.size(), 256u);
    static constexpr std::size_t offsets[] = {0, 2, 52, 102, 202, 253};
    EXPECT_EQ(bytes.substr(offsets[c.lineNo - 1], c.expected.size()), c.expected);
    EXPECT_EQ(bytes[252], '0');
}

// "あ" is 82 A0 in code page 932.
const std::string A = "\x82\xA0";

// A two-byte character at bytes 49 and 50 would end past the 50-byte answer, so it is dropped
// whole and a space pads byte 49. A lead byte with nothing after it is dropped too. The end mark
// takes the first three bytes of a longer line. Bytes, NUL included, are copied without any check.
INSTANTIATE_TEST_SUITE_P(TextImport, ImportFields,
                         testing::Values(FieldCase{"QuestionCutAt50", std::string(60, 'q'), 2, std::string(50, 'q')},
                                         FieldCase{"QuestionOf25DoubleByteCharacters",
                                                   [] {
                                                       std::string s;
                                                       for (int i = 0; i < 25; ++i)
                                                           s += A;
                                                       return s;
                                                   }(),
                                                   2,
                                                   [] {
                                                       std::string s;
                                                       for (int i = 0; i < 25; ++i)
                                                           s += A;
                                                       return s;
                                                   }()},
                                         FieldCase{"DoubleByteAcrossTheEdgeIsDropped", std::string(49, 'x') + A, 3,
                                                   std::string(49, 'x') + " "},
                                         FieldCase{"LoneLeadByteAtTheEndIsDropped", "ab\x82", 3, "ab   "},
                                         FieldCase{"NoteTakes100", std::string(150, 'n'), 4, std::string(100, 'n')},
                                         FieldCase{"SourcePadded", "src", 5, field("src", 50)},
                                         FieldCase{"EndMarkFromALongerLine", "endless", 6, "end"},
                                         FieldCase{"EndMarkInCapitalsStays", "END", 6, "END"},
                                         FieldCase{"EmptySixthLine", "", 6, "   "},
                                         FieldCase{"ShortSixthLine", "en", 6, "en "},
                                         FieldCase{"BytesAreCopiedAsTheyAre", std::string("\0\xFF\x7F", 3), 2,
                                                   std::string("\0\xFF\x7F ", 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextImportTest, FirstLineOfAnyLengthIsDropped)
{
    // A first line of 1 << 20 bytes is still skipped whole, and the next five lines still make the
    // record.
    const auto result = import(block(std::string(1 << 20, 'z'), "q", "a", "n", "s", "end"));
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(targetBytes(), expectedRecord(1, "q", "a", "n", "s", "end"));
}

TEST_F(TextImportTest, Utf8SourceGivesTheSameRecordAsItsCodePage932Form)
{
    // The byte order mark sits on the first line, which is dropped anyway; the same text put
    // through Cp932::encode must then give identical records.
    const std::string utf8 = block("\xEF\xBB\xBFheader", "日本語", "にほんご", "ﾃｽﾄ 「例」", "出典", "end");
    ASSERT_FALSE(import(utf8, SourceEncoding::Utf8).failed());
    const std::string fromUtf8 = targetBytes();
    std::filesystem::remove(target);
    ASSERT_FALSE(import(Cp932::encode(utf8), SourceEncoding::Cp932).failed());
    EXPECT_EQ(fromUtf8, targetBytes());
    EXPECT_EQ(fromUtf8.substr(2, 6), "\x93\xFA\x96\x7B\x8C\xEA");
}

TEST_F(TextImportTest, Utf8LineIsCutAtAWholeCharacter)
{
    std::string question;
    // 30 two-byte characters make 60 bytes, so exactly 25 fill the 50-byte question: the cut falls
    // between characters, before any 'x' is reached.
    for (int i = 0; i < 30; ++i)
        question += "語"; // two bytes each in code page 932
    question += std::string(500, 'x');
    ASSERT_FALSE(import(block("", question, "", "", "", ""), SourceEncoding::Utf8).failed());
    std::string expected;
    for (int i = 0; i < 25; ++i)
        expected += "\x8C\xEA";
    EXPECT_EQ(targetBytes().substr(2, 50), expected);
}

TEST_F(TextImportTest, MissingSourceOrDirectoryWritesNothingButCreatesTheTarget)
{
    // A missing file, the directory with a trailing slash, and the directory itself each give
    // exactly one OpenSource failure, zero blocks and an empty target.
    for (const std::string& bad : {dir.file("absent.txt"), dir.path() + "/", dir.path()}) {
        std::filesystem::remove(target);
        const auto result = importText(bad, target);
        ASSERT_EQ(result.failureCount, 1) << bad;
        EXPECT_EQ(result.failures[0].step, Step::OpenSource);
        EXPECT_EQ(result.failures[0].path, bad);
        EXPECT_EQ(result.blocks, 0);
        ASSERT_TRUE(std::filesystem::exists(target));
        EXPECT_EQ(std::filesystem::file_size(target), 0u);
    }
}

TEST_F(TextImportTest, TargetThatCannotBeOpenedStillReadsTheWholeSource)
{
    // The target's folder does not exist. The source is still read to its end, so blocks is 2, but
    // no record is written and the target is not created.
    target = dir.file("no such directory/t.cdq");
    const auto result = import(block("", "1", "", "", "", "") + block("", "2", "", "", "", "end"));
    ASSERT_EQ(result.failureCount, 1);
    EXPECT_EQ(result.failures[0].step, Step::OpenTarget);
    EXPECT_EQ(result.failures[0].errorNumber, ENOENT);
    EXPECT_EQ(result.blocks, 2);
    EXPECT_EQ(result.recordsWritten, 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(TextImportTest, FailedWritesAreEachRememberedAndTheImportGoesOn)
{
    const auto result = [&] {
        // Record writes fail with ENOSPC only while this object lives; the lambda ends that life
        // before any check reads the target.
        FailingWritesForTesting failing(ENOSPC);
        return import(block("", "1", "", "", "", "") + block("", "2", "", "", "", "end"));
    }();
    EXPECT_EQ(result.blocks, 2);
    EXPECT_EQ(result.recordsWritten, 0);
    ASSERT_EQ(result.failureCount, 2);
    EXPECT_EQ(result.failures[1].step, Step::WriteRecord);
    EXPECT_EQ(result.failures[1].block, 2);
    EXPECT_EQ(result.failures[1].line, 7);
    EXPECT_EQ(result.failures[1].errorNumber, ENOSPC);
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_NE(describe(result.failures[1]).find("ブロック 2（7 行目から）"), std::string::npos);
}

// The message starts with the fixed sentence and lists the first failures,
// each in Japanese with the reason, then how many more there were.
TEST_F(TextImportTest, MessageListsTheFirstFailuresAndCountsTheRest)
{
    std::string text;
    for (int k = 1; k <= 12; ++k)
        text += block("", "q" + std::to_string(k), "", "", "", "");
    ImportResult result;
    {
        FailingWritesForTesting failing(ENOSPC);
        result = import(text);
    }
    ASSERT_EQ(result.failureCount, 12);
    const std::string message = importFailureMessage(result, 10);
    std::vector<std::string> lines;
    // Splits on '\n'. The position at goes past message.size() only after the last piece, so a
    // message without a trailing newline gives one more piece than it has newlines.
    for (std::size_t at = 0, end; at <= message.size(); at = end + 1) {
        end = std::min(message.find('\n', at), message.size());
        lines.push_back(message.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "ファイルを読み込めません。");
    EXPECT_EQ(lines[1],
              "ブロック 1（1 行目から）をレコード 1 に書き込めません（ディスクの空き容量が足りません）。"
              "レコード 1 はありません。");
    // Block 10 starts at line (10 - 1) * 6 + 1 = 55.
    EXPECT_EQ(lines[10].rfind("ブロック 10（55 行目から）", 0), 0u) << lines[10];
    EXPECT_EQ(lines[11], "ほか 2 件");
    // A result with no failures still gives the fixed sentence alone.
    EXPECT_EQ(importFailureMessage(ImportResult{}, 10), "ファイルを読み込めません。");
}

// A file size limit makes the disk "fill up" part way through a record.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored so that a write past RLIMIT_FSIZE fails with EFBIG instead of the signal
    // ending the test process. Only the soft limit is lowered; the destructor restores both the
    // limit and the handler.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(TextImportTest, DiskFillingUpInsideARecordMissesExactlyTheRecordsThatDoNotFit)
{
    std::string text;
    for (int k = 1; k <= 20; ++k)
        text += block("", "q" + std::to_string(k), "", "", "", "");
    writeBytes(source, text);
    ImportResult result;
    {
        // 10 * 256 + 100 bytes lets ten records through and stops the eleventh 100 bytes in. The
        // import takes that piece back, and blocks 11 to 20 each fail with EFBIG.
        FileSizeLimit limit(10 * 256 + 100);
        result = importText(source, target);
    }
    EXPECT_EQ(result.blocks, 20);
    EXPECT_EQ(result.recordsWritten, 10);
    ASSERT_EQ(result.failureCount, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(result.failures[i].step, Step::WriteRecord);
        EXPECT_EQ(result.failures[i].block, 11 + i);
        EXPECT_EQ(result.failures[i].errorNumber, EFBIG);
    }
    const std::string bytes = targetBytes();
    // Ten whole records; the piece of the eleventh that got out is taken back.
    ASSERT_EQ(bytes.size(), 10u * 256);
    EXPECT_EQ(recordAt(bytes, 10), expectedRecord(10, "q10", "", "", "", ""));
    // Record 11 lies wholly past the end of the shortened file, so it is reported as absent.
    EXPECT_EQ(result.failures[0].record, ImportFailure::RecordNow::Absent);
    EXPECT_NE(describe(result.failures[0]).find("レコード 11 はありません。"), std::string::npos)
        << describe(result.failures[0]);
}

// A write that stops part way through record 4 and fails once more when
// tried again, as a full copy-on-write file system may: no record is left
// half new, and the failure says what record 4 holds now.
TEST_F(TextImportTest, WriteStoppingInsideARecordLeavesNoMixedRecord)
{
    std::string text;
    for (int k = 1; k <= 6; ++k)
        text += block("", "new" + std::to_string(k), "a", "n", "s", k == 6 ? "end" : "");
    struct Case
    {
        const char* name;
        int oldRecords; // records in the target before the import
        ImportFailure::RecordNow now;
        const char* says;
    };
    for (const Case& c :
         {Case{"over an old set", 10, ImportFailure::RecordNow::Unchanged, "レコード 4 は前の内容のままです。"},
          Case{"into a new file", 0, ImportFailure::RecordNow::Zeros, "レコード 4 は空"}}) {
        SCOPED_TRACE(c.name);
        std::vector<Q> old;
        for (int k = 1; k <= c.oldRecords; ++k)
            old.push_back({"old" + std::to_string(k), k % 2 == 0, k == c.oldRecords});
        std::filesystem::remove(target);
        if (c.oldRecords > 0)
            writeSet(target, old);
        const std::string before = readBytes(target);
        writeBytes(source, text);
        ImportResult result;
        {
            // The second argument, 3 * 256 + 100, lies 100 bytes into record 4.
            FailingWritesForTesting failing(ENOSPC, 3 * 256 + 100, 2);
            result = importText(source, target);
        }

        ASSERT_EQ(result.failureCount, 1);
        const auto& f = result.failures[0];
        EXPECT_EQ(f.step, Step::WriteRecord);
        EXPECT_EQ(f.block, 4);
        EXPECT_EQ(f.record, c.now);
        EXPECT_NE(describe(f).find(c.says), std::string::npos) << describe(f);
        // Blocks 1 to 3 and 5 to 6 are written, five records in all; only block 4 fails.
        EXPECT_EQ(result.recordsWritten, 5);
        const std::string bytes = targetBytes();
        // The file is six records long, or as long as the old set if that is longer: ten records
        // over the old set.
        ASSERT_EQ(bytes.size(), std::max<std::size_t>(6, static_cast<std::size_t>(c.oldRecords)) * 256);
        EXPECT_EQ(recordAt(bytes, 3), expectedRecord(3, "new3", "a", "n", "s", ""));
        // Record 4 keeps its old bytes over an old set. In a new file it is the zero-filled gap
        // left before record 5.
        EXPECT_EQ(recordAt(bytes, 4), c.oldRecords ? recordAt(before, 4) : std::string(256, '\0'));
        EXPECT_EQ(recordAt(bytes, 5), expectedRecord(5, "new5", "a", "n", "s", ""));
        if (c.oldRecords > 6) {
            EXPECT_EQ(bytes.substr(6 * 256), before.substr(6 * 256));
        }
    }
}

// The system's converter drops the tag characters of flag emoji without a
// trace; each must become "?" and the field must still be filled from the line.
TEST_F(TextImportTest, Utf8CharactersTheCodePageLacksEachBecomeAQuestionMark)
{
    // One flag is a base character followed by six tag characters, seven in all, and the code page
    // has none of them.
    const std::string england = "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += england;
    const auto result = import(block("", "flag", eight + " England", england + england + " England", "s", "end"),
                               SourceEncoding::Utf8);
    EXPECT_FALSE(result.failed());
    const std::string r = recordAt(targetBytes(), 1);
    // Seven characters a flag: eight flags fill the answer's 50 bytes.
    EXPECT_EQ(r.substr(QuestionRecord::AnswerOffset, 50), std::string(50, '?'));
    // Two flags make 14 question marks, followed by " England" padded to the note's 100 bytes.
    EXPECT_EQ(r.substr(QuestionRecord::NoteOffset, 100), field(std::string(14, '?') + " England", 100));
}

TEST_F(TextImportTest, ReadFailureLeavesTheRestOfTheBlockEmptyAndStops)
{
    const std::string text = block("h", "q1", "a1", "n1", "s1", "") + block("h", "q2", "a2", "n2", "s2", "end");
    writeBytes(source, text);
    std::optional<FailingReadsForTesting> failing(std::in_place, EIO, static_cast<std::int64_t>(text.find("a2")));
    const auto result = importText(source, target);
    failing.reset();
    EXPECT_EQ(result.recordsWritten, 2);
    ASSERT_GE(result.failures.size(), 2u);
    EXPECT_EQ(result.failures[0].step, Step::ReadLine);
    EXPECT_EQ(result.failures[0].line, 9);
    EXPECT_EQ(result.failures[0].block, 2);
    EXPECT_EQ(result.failures[0].errorNumber, EIO);
    // Block 2 keeps the question it had read, the fields after it are padded empty, and no further
    // block is read.
    EXPECT_EQ(recordAt(targetBytes(), 2), expectedRecord(2, "q2", "", "", "", ""));
    EXPECT_NE(describe(result.failures[0]).find("9 行目（ブロック 2 の 3 行目）"), std::string::npos);
}

TEST_F(TextImportTest, EndOfSourceThatCannotBeTestedStopsTheLoop)
{
    const std::string text = block("h", "q1", "a1", "n1", "s1", "");
    writeBytes(source, text + text);
    std::optional<FailingReadsForTesting> failing(std::in_place, EIO, static_cast<std::int64_t>(text.size()));
    const auto result = importText(source, target);
    failing.reset();
    EXPECT_EQ(result.recordsWritten, 1);
    ASSERT_EQ(result.failureCount, 1);
    EXPECT_EQ(result.failures[0].step, Step::TestEnd);
    EXPECT_EQ(result.failures[0].line, 6);
}

TEST_F(TextImportTest, BlocksBeyond32767KeepNo32767AtTheirOwnRecordNumbers)
{
    std::string text;
    const std::string one = block("h", "q", "a", "n", "s", "   ");
    // 32769 blocks push the block number past the 32767 that the record number can hold.
    for (int i = 0; i < 32769; ++i)
        text += one;
    const auto result = import(text);
    EXPECT_EQ(result.recordsWritten, 32769);
    ASSERT_EQ(result.failureCount, 1);
    EXPECT_EQ(result.failures[0].step, Step::NumberTooLarge);
    EXPECT_EQ(result.failures[0].block, 32768);
    const std::string bytes = targetBytes();
    ASSERT_EQ(bytes.size(), 32769u * 256);
    EXPECT_EQ(recordAt(bytes, 32767), expectedRecord(32767, "q", "a", "n", "s", "   "));
    // Blocks 32768 and 32769 go to their own positions in the file but carry the number 32767,
    // with a single NumberTooLarge failure naming block 32768.
    EXPECT_EQ(recordAt(bytes, 32768), expectedRecord(32767, "q", "a", "n", "s", "   "));
    EXPECT_EQ(recordAt(bytes, 32769), expectedRecord(32767, "q", "a", "n", "s", "   "));
}

// The longest prefix of at most width bytes that ends on a character
// boundary, read from the start one character at a time.
std::size_t naivePrefix(const std::string& bytes, std::size_t width)
{
    // Walks one character at a time, counting two bytes for a lead byte. It stops before a
    // character that would pass width or run past the end, so a trailing lone lead byte is left
    // out: "ab\x82" with width 50 gives 2.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = Cp932::isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + n > width || i + n > bytes.size())
            break;
        i += n;
    }
    return i;
}

// Any bytes at all: the records follow a plain model of the format, and every
// field is a whole-character prefix of its line padded with spaces.
TEST_F(TextImportTest, RandomBytesFollowTheModel)
{
    // A fixed seed makes every run try the same 200 inputs.
    std::mt19937 random(20240611);
    // The length 15 also takes the literal's terminating NUL, so NUL appears twice; CR and LF
    // appear twice each to make line ends frequent.
    const std::string alphabet = std::string("\r\r\n\n ab\x81\x82\xA0\xE0\xFC\xFF\x00", 15);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int size = static_cast<int>(random() % 2000);
        for (int i = 0; i < size; ++i)
            text += random() % 3 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        std::filesystem::remove(target);
        const auto result = import(text);

        std::vector<std::string> lines = fuzz::linesOf(text);
        // Rounds up to whole blocks: 7 lines give 2 blocks. The import fails only when the last
        // block is short.
        const std::size_t blocks = (lines.size() + 5) / 6;
        ASSERT_EQ(result.blocks, static_cast<std::int64_t>(blocks)) << round;
        EXPECT_EQ(result.failed(), lines.size() % 6 != 0) << round;
        // Missing lines of the last block become empty lines, matching the empty fields the import
        // pads them to.
        lines.resize(blocks * 6);

        const std::string bytes = targetBytes();
        ASSERT_EQ(bytes.size(), blocks * 256) << round;
        static constexpr std::size_t offsets[] = {0, 2, 52, 102, 202, 253};
        static constexpr std::size_t widths[] = {0, 50, 50, 100, 50, 3};
        for (std::size_t k = 0; k < blocks; ++k) {
            const std::string record = bytes.substr(k * 256, 256);
            for (int i = 1; i < 6; ++i) {
                const std::string& line = lines[k * 6 + i];
                const std::size_t n = naivePrefix(line, widths[i]);
                // Each field must be the whole-character prefix of its line, padded with spaces to
                // the width.
                ASSERT_EQ(record.substr(offsets[i], widths[i]), field(line.substr(0, n), widths[i]))
                    << "round " << round << " block " << k + 1 << " line " << i + 1;
            }
            EXPECT_EQ(record[252], '0');
        }
    }
}

} // namespace
