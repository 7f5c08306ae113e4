/*
 * Table-driven tests of importCsv, which reads a comma- or tab-separated file and writes one
 * 256-byte question record per data row into a set file. Each CsvCase gives the input bytes with
 * the separator and encoding choice, and then either the expected records, header flag and
 * warnings or the expected refusal and its line. The parameterised test writes the bytes to a
 * temporary file, runs the import and compares every record with expectedRecord. The separate
 * tests cover existing targets, unreadable sources, broken UTF-16 and the warning texts.
 */
#include "core/exchange/CsvImport.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"

#include "SetBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

using Kind = CsvWarning::Kind;
using Refusal = CsvImportResult::Refusal;

// Code page 932 bytes of UTF-8 text written in the test.
std::string sj(const std::string& utf8) { return Cp932::encode(utf8); }

// Builds the record numbered no from the four fields; the last record of a set carries "end" in
// its fifth field, every other one an empty field.
std::string expectedRecord(int no, const std::array<std::string, 4>& f, bool last)
{
    return recordBytes(no, {f[0], f[1], f[2], f[3], last ? "end" : ""});
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// One expected warning: its kind, the line on which the row starts, and the field's column.
struct Warn
{
    Kind kind;
    std::int64_t line;
    int column;
};

// records, header and warnings apply only when refusal is None; line is compared only when there
// is a refusal.
struct CsvCase
{
    const char* name;
    std::string bytes;
    CsvSeparator separator = CsvSeparator::Comma;
    CsvEncoding encoding = CsvEncoding::Detect;
    std::vector<std::array<std::string, 4>> records{}; // field bytes in code page 932, unpadded
    bool header = false;
    std::vector<Warn> warnings{};
    Refusal refusal = Refusal::None;
    std::int64_t line = 0; // of the refusal
};

// The UTF-8 byte order mark.
const std::string Bom = "\xEF\xBB\xBF";

std::vector<CsvCase> cases()
{
    // Lines are counted physically, so breaks inside quotes push later rows down. A field over 50
    // bytes is cut at a character boundary: 24 two-byte characters plus x make 49 bytes, and the
    // next two-byte character would reach 51, so it is dropped. Only the first row can be a
    // header, rows starting with # or holding only separators are skipped, and a quoted field
    // starting with # is kept.
    return {
        {"Utf8WithBomAndJapaneseHeader",
         Bom + "問題,解答,その他,出典\r\nりんご,apple,赤い果物,Unit 1\r\nbook,本,,\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{sj("りんご"), "apple", sj("赤い果物"), "Unit 1"}, {"book", sj("本"), "", ""}},
         true},
        {"Utf8WithoutBomLfLineEnds",
         "front,back\nsky,空\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"sky", sj("空")}},
         true},
        // Not valid UTF-8, so taken as code page 932 and copied byte for byte.
        {"Cp932WithHeaderAndLoneCr",
         sj("問題,解答\r単語,たんご\r"),
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{sj("単語"), sj("たんご")}},
         true},
        {"Cp932BytesThatAreNoCharacterStayAsTheyAre",
         "\x82\xA0\xFF,x\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"\x82\xA0\xFF", "x"}}},
        {"QuotedCommasQuotesAndLineBreaks",
         "\"a, b\",\"say \"\"hi\"\"\",\"line 1\r\nline 2\nline 3\",src\r\n" + repeat("n", 60) + ",x\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"a, b", "say \"hi\"", "line 1\nline 2\nline 3", "src"}, {repeat("n", 50), "x"}},
         false,
         // The second row starts on line 4, after the two breaks inside the quotes.
         {{Kind::Cut, 4, 1}}},
        // A quote that does not open a field is an ordinary character.
        {"QuoteInsideAnUnquotedFieldIsKept",
         "5\" disk,x\"y\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"5\" disk", "x\"y"}}},
        {"QuotedEmptyFieldAndSeparatorAtTheEnd", "\"\",a,\r\n", CsvSeparator::Comma, CsvEncoding::Detect, {{"", "a"}}},
        {"TsvKeepsCommasAndIgnoresExtraColumns",
         "q, 1\ta\tn\ts\tmark\tmore\r\n\"t\tab\"\tx\r\n",
         CsvSeparator::Tab,
         CsvEncoding::Detect,
         {{"q, 1", "a", "n", "s"}, {"t\tab", "x"}}},
        {"ShortRowsAreFilledWithEmptyFields",
         "only\r\nq,a\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"only"}, {"q", "a"}}},
        {"HeaderOnlyOnTheFirstRow",
         "apple,りんご\r\nquestion,answer\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"apple", sj("りんご")}, {"question", "answer"}}},
        {"HeaderWordsIgnoreCaseAndSpaces",
         " Question ,ANSWER,Note\r\nq,a\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"q", "a"}},
         true},
        {"OneHeaderWordIsNoHeader",
         "question,りんご\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"question", sj("りんご")}}},
        {"CommentsAndEmptyRowsAreSkipped",
         "#separator:tab\n#html:false\nq1\ta1\n\n\t\t\t\n\"#q2\"\ta2\n#tags\n",
         CsvSeparator::Tab,
         CsvEncoding::Detect,
         {{"q1", "a1"}, {"#q2", "a2"}}},
        {"CharacterCodePage932LacksBecomesQuestionMark",
         "😀 smile,a?b\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"? smile", "a?b"}},
         false,
         {{Kind::Unrepresentable, 1, 1}}},
        {"Utf8FieldCutAtAWholeCharacter",
         "q\r\n" + repeat("語", 24) + "x語,a\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {{"q"}, {sj(repeat("語", 24)) + "x", "a"}},
         false,
         {{Kind::Cut, 2, 1}}},
        {"Cp932FieldCutAtAWholeCharacter",
         std::string(49, 'x') + "\x82\xA0,\r\n" + "a,b,c,d\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Cp932,
         {{std::string(49, 'x')}, {"a", "b", "c", "d"}},
         false,
         {{Kind::Cut, 1, 1}}},
        {"ForcedCp932CopiesUtf8Bytes", "é,x\r\n", CsvSeparator::Comma, CsvEncoding::Cp932, {{"é", "x"}}},
        {"ForcedUtf8ReplacesBrokenBytes",
         "\x82\xA0,x\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Utf8,
         {{"??", "x"}},
         false,
         {{Kind::Unrepresentable, 1, 1}}},
        {"ByteOrderMarkWinsOverForcedCp932",
         Bom + "空,x\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Cp932,
         {{sj("空"), "x"}}},
        {"Utf16LittleEndianTsv",
         std::string("\xFF\xFEq\0\t\0z\x7A\n\0", 10),
         CsvSeparator::Tab,
         CsvEncoding::Detect,
         {{"q", sj("空")}}},
        {"UnterminatedQuoteRefusesEverything",
         "a,b\r\nc,\"d\r\ne,f\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {},
         false,
         {},
         Refusal::UnterminatedQuote,
         2},
        {"TextAfterClosingQuoteRefusesEverything",
         "a,b\r\n\"x\ny\",c\r\n\"d\"e,f\r\n",
         CsvSeparator::Comma,
         CsvEncoding::Detect,
         {},
         false,
         {},
         Refusal::TextAfterQuote,
         4},
    };
}

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvImportCases : public testing::TestWithParam<CsvCase>
{
};

TEST_P(CsvImportCases, RowsBecomeNumberedRecordsEndingInEnd)
{
    const CsvCase& c = GetParam();
    TempDir dir;
    const std::string source = dir.file("words.csv");
    const std::string target = dir.file("words.cdq");
    writeBytes(source, c.bytes);
    const auto result = importCsv(source, target, c.separator, c.encoding);

    // On a refusal the message must name the line, and no target file may be created.
    ASSERT_EQ(result.refusal, c.refusal) << describeRefusal(result);
    if (c.refusal != Refusal::None) {
        EXPECT_EQ(result.line, c.line);
        EXPECT_NE(describeRefusal(result).find(std::to_string(c.line) + " 行目"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(target));
        return;
    }
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.headerSkipped, c.header);
    const std::string bytes = readBytes(target);
    // Each data row is one 256-byte record, numbered from 1, with end on the last one.
    ASSERT_EQ(bytes.size(), c.records.size() * 256);
    for (std::size_t k = 1; k <= c.records.size(); ++k)
        EXPECT_EQ(bytes.substr((k - 1) * 256, 256),
                  expectedRecord(static_cast<int>(k), c.records[k - 1], k == c.records.size()))
            << "record " << k;
    // Warnings must match in number and in order.
    ASSERT_EQ(result.warnings.size(), c.warnings.size());
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
        EXPECT_EQ(result.warnings[i].kind, c.warnings[i].kind) << i;
        EXPECT_EQ(result.warnings[i].line, c.warnings[i].line) << i;
        EXPECT_EQ(result.warnings[i].column, c.warnings[i].column) << i;
    }
}

// Each case's name becomes its test name, so names must stay unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(CsvImport, CsvImportCases, testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvImport, RefusalLeavesAnExistingTargetAsItWas)
{
    TempDir dir;
    // Two old records, the second ending the set, then a CSV whose second row leaves a quote open
    // in column 2.
    writeSet(dir.file("t.cdq"), {{"old 1", true}, {"old 2", false, true}});
    const std::string before = readBytes(dir.file("t.cdq"));
    writeBytes(dir.file("s.csv"), "new,1\r\nnew,\"2\r\n");
    const auto result = importCsv(dir.file("s.csv"), dir.file("t.cdq"), CsvSeparator::Comma);
    EXPECT_EQ(result.refusal, Refusal::UnterminatedQuote);
    EXPECT_EQ(result.column, 2);
    EXPECT_EQ(readBytes(dir.file("t.cdq")), before);
}

TEST(CsvImport, ExistingLongerTargetKeepsItsLaterRecordsAsTheSixLineImportDoes)
{
    TempDir dir;
    std::vector<Q> old;
    // Five old records, the fifth ending the set; importing two rows rewrites records 1 and 2,
    // puts end on record 2, and leaves the bytes of records 3 to 5 as they were.
    for (int i = 0; i < 5; ++i)
        old.push_back({"old" + std::to_string(i), i == 3, i == 4});
    writeSet(dir.file("t.cdq"), old);
    const std::string before = readBytes(dir.file("t.cdq"));
    writeBytes(dir.file("s.csv"), "n1,a1\r\nn2,a2\r\n");
    const auto result = importCsv(dir.file("s.csv"), dir.file("t.cdq"), CsvSeparator::Comma);
    ASSERT_FALSE(result.failed());
    EXPECT_EQ(result.writing.recordsWritten, 2);
    const std::string after = readBytes(dir.file("t.cdq"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(256, 256), expectedRecord(2, {"n2", "a2"}, true));
    EXPECT_EQ(after.substr(512), before.substr(512));
}

TEST(CsvImport, SourceMissingOrTheTargetItselfIsRefusedWithoutWriting)
{
    TempDir dir;
    // A missing source reports OpenSource with the system error number, and a directory as source
    // is refused the same way; neither creates the target.
    auto result = importCsv(dir.file("absent.csv"), dir.file("t.cdq"), CsvSeparator::Comma);
    EXPECT_EQ(result.refusal, Refusal::OpenSource);
    EXPECT_EQ(result.errorNumber, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.cdq")));

    result = importCsv(dir.path(), dir.file("t.cdq"), CsvSeparator::Comma);
    EXPECT_EQ(result.refusal, Refusal::OpenSource);
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.cdq")));

    const std::string text = "q,a\r\n";
    writeBytes(dir.file("s.csv"), text);
    // The target names the source through a path containing "/./", yet it is detected as the same
    // file and left unwritten.
    result = importCsv(dir.file("s.csv"), dir.path() + "/./s.csv", CsvSeparator::Comma);
    EXPECT_EQ(result.refusal, Refusal::SameFile);
    EXPECT_EQ(readBytes(dir.file("s.csv")), text);
}

TEST(CsvImport, BrokenUtf16IsRefused)
{
    TempDir dir;
    writeBytes(dir.file("s.txt"), std::string("\xFF\xFEq\0\x00\xDC", 6)); // a lone low surrogate
    const auto result = importCsv(dir.file("s.txt"), dir.file("t.cdq"), CsvSeparator::Tab);
    EXPECT_EQ(result.refusal, Refusal::BadUtf16);
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.cdq")));
}

TEST(CsvImport, WarningsNameTheLineTheFieldAndWhatHappened)
{
    // The cut message names column 2 as the answer and states the 50-byte limit; column 3 is named
    // as the other field.
    EXPECT_EQ(describe(CsvWarning{Kind::Cut, 12, 2}),
              "12 行目: 解答（2 列目）が長すぎるため、50 バイトに収まるよう文字の切れ目で切り詰めました。");
    EXPECT_EQ(describe(CsvWarning{Kind::Unrepresentable, 3, 3}),
              "3 行目: その他（3 列目）にシフト JIS で書けない文字があり、「?」にしました。");
}

} // namespace
