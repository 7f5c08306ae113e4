/*
 * Checks exportSet against the importers: each shipped set is exported as six-line text, in code
 * page 932 and in UTF-8, and as CSV. Each export is imported back with importText or importCsv and
 * compared with the original bytes or text fields. The helpers build a set file from
 * QuestionRecord values, cut the four text fields out of stored records, and list the shipped .cdq
 * files in a fixed order. Further cases pin the exact CSV and text bytes and show that records
 * after a set's end are not exported. They also show that each kind of failure leaves the output
 * file and the set as they were.
 */
#include "core/exchange/SetExport.h"

#include "core/exchange/CsvImport.h"
#include "core/exchange/TextImport.h"
#include "core/sets/QuestionRecord.h"

#include "SetBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Joins the QuestionRecord::Size raw bytes of each record in order, which is the content of a set
// file; an empty vector gives an empty string.
std::string recordsOf(const std::vector<QuestionRecord>& records)
{
    std::string bytes;
    for (const auto& r : records)
        bytes.append(reinterpret_cast<const char*>(r.data()), QuestionRecord::Size);
    return bytes;
}

// The four text fields of every record, as stored.
std::vector<std::string> textFields(const std::string& setBytes)
{
    std::vector<std::string> out;
    // Steps over whole 256-byte records only, so a trailing partial record is ignored. For each
    // record it takes bytes 2 to 251: the 250 bytes of question, answer, note and source. The
    // number before them and the mark and end mark after them are left out, so comparisons made
    // with this ignore those fields.
    for (std::size_t off = 0; off + 256 <= setBytes.size(); off += 256)
        out.push_back(setBytes.substr(off + 2, 250));
    return out;
}

std::vector<std::filesystem::path> builtInSets()
{
    std::vector<std::filesystem::path> sets;
    // Only entries with the .cdq extension are kept. directory_iterator gives no defined order, so
    // the list is sorted to make runs report sets in the same sequence.
    for (const auto& e : std::filesystem::directory_iterator(CARDENO_SETS_DIR))
        if (e.path().extension() == ".cdq")
            sets.push_back(e.path());
    std::sort(sets.begin(), sets.end());
    return sets;
}

TEST(SetExport, EveryBuiltInSetComesBackByteForByteThroughSixLineText)
{
    const auto sets = builtInSets();
    // Pins the number of shipped sets, so a set missing from the directory fails here instead of
    // quietly shortening the loop.
    ASSERT_EQ(sets.size(), 24u);
    TempDir dir;
    for (const auto& set : sets) {
        const std::string original = readBytes(set.string());
        // The expected record count below is size / 256, so every set must be whole records.
        ASSERT_EQ(original.size() % 256, 0u) << set;
        // Text writes code page 932 and TextUtf8 writes UTF-8; the import below is given the
        // matching SourceEncoding for each.
        for (const auto format : {ExportFormat::Text, ExportFormat::TextUtf8}) {
            const auto exported = exportSet(set.string(), dir.file("set.txt"), format);
            ASSERT_FALSE(exported.failed()) << describe(exported);
            EXPECT_EQ(exported.records, static_cast<std::int64_t>(original.size() / 256));
            // importText keeps the records of an existing target beyond the ones it writes (see
            // TextImportTest), so back.cdq is removed to compare the whole file.
            std::filesystem::remove(dir.file("back.cdq"));
            const auto imported
                = importText(dir.file("set.txt"), dir.file("back.cdq"),
                             format == ExportFormat::Text ? SourceEncoding::Cp932 : SourceEncoding::Utf8);
            ASSERT_FALSE(imported.failed()) << describe(imported.failures.at(0));
            EXPECT_EQ(readBytes(dir.file("back.cdq")), original)
                << set << (format == ExportFormat::Text ? "" : " utf8");
        }
    }
}

TEST(SetExport, EveryBuiltInSetKeepsItsFieldsThroughCsv)
{
    TempDir dir;
    for (const auto& set : builtInSets()) {
        const std::string original = readBytes(set.string());
        // Only the four text fields are compared after the CSV round trip; numbers and marks are
        // not checked here.
        ASSERT_FALSE(exportSet(set.string(), dir.file("set.csv"), ExportFormat::Csv).failed());
        std::filesystem::remove(dir.file("back.cdq"));
        const auto imported = importCsv(dir.file("set.csv"), dir.file("back.cdq"), CsvSeparator::Comma);
        ASSERT_FALSE(imported.failed()) << describeRefusal(imported);
        // The export starts with a byte order mark and a header row, as the exact-bytes test below
        // shows; the import must report both and raise no warnings.
        EXPECT_TRUE(imported.byteOrderMark);
        EXPECT_TRUE(imported.headerSkipped);
        EXPECT_TRUE(imported.warnings.empty()) << set;
        EXPECT_EQ(textFields(readBytes(dir.file("back.cdq"))), textFields(original)) << set;
    }
}

// Records that trip up a careless writer: separators, quotes, line breaks,
// "#" and spaces at the edges, a first record that reads like a header, and
// an empty one.
std::vector<QuestionRecord> awkwardRecords()
{
    const char* rows[][4] = {
        {"question", "answer", "", ""},
        {"#1 hash", "a, with comma", "say \"hi\"\nnext line", " leading space"},
        {"", "", "", ""},
        {"語,彙", "trailing   x", "\"", "end"},
    };
    std::vector<QuestionRecord> records;
    int no = 1;
    for (const auto& row : rows) {
        QuestionRecord r;
        r.setNumber(static_cast<std::int16_t>(no));
        r.setQuestion(row[0]);
        r.setAnswer(row[1]);
        r.setNote(row[2]);
        r.setSource(row[3]);
        // Records 2 and 4 get mark "1", which is why the text export below reports two marked
        // records.
        r.setCorrect(no % 2 == 0 ? "1" : "0");
        // Only the last record carries "end", so all four records belong to the set.
        r.setEndMark(no == 4 ? "end" : "-");
        records.push_back(r);
        ++no;
    }
    return records;
}

TEST(SetExport, AwkwardFieldsSurviveBothFormats)
{
    TempDir dir;
    auto records = awkwardRecords();
    const std::string set = dir.file("set.cdq");
    writeBytes(set, recordsOf(records));

    ASSERT_FALSE(exportSet(set, dir.file("set.csv"), ExportFormat::Csv).failed());
    const auto csv = importCsv(dir.file("set.csv"), dir.file("csv.cdq"), CsvSeparator::Comma);
    ASSERT_FALSE(csv.failed()) << describeRefusal(csv);
    // CSV is checked on text fields only, as in the built-in round trip.
    EXPECT_EQ(textFields(readBytes(dir.file("csv.cdq"))), textFields(readBytes(set)));

    // Six-line text gives the very bytes back once the marks are "0".
    const auto text = exportSet(set, dir.file("set.txt"), ExportFormat::Text);
    ASSERT_FALSE(text.failed());
    // Counts the records whose mark is "1": records 2 and 4.
    EXPECT_EQ(text.marked, 2);
    ASSERT_FALSE(importText(dir.file("set.txt"), dir.file("text.cdq")).failed());
    // Text import writes "0" as every mark, so the expected bytes are the source records with
    // their marks reset. The numbers 1 to 4 already match the order of the blocks.
    for (auto& r : records)
        r.setCorrect("0");
    EXPECT_EQ(readBytes(dir.file("text.cdq")), recordsOf(records));
}

TEST(SetExport, CsvHasAByteOrderMarkAHeaderAndTheMarkInTheFifthColumn)
{
    TempDir dir;
    writeSet(dir.file("set.cdq"), {{"one"}, {"two", true, true}});
    ASSERT_FALSE(exportSet(dir.file("set.cdq"), dir.file("set.csv"), ExportFormat::Csv).failed());
    // The UTF-8 byte order mark and the header row come first, then one CRLF-ended row per record
    // with the mark 0 or 1 in the fifth column. The answer, note and source texts come from
    // writeSet.
    EXPECT_EQ(readBytes(dir.file("set.csv")),
              "\xEF\xBB\xBF"
              "問題,解答,その他,出典,正解\r\n"
              "one,answer one,note one,source one,0\r\n"
              "two,answer two,note two,source two,1\r\n");
}

TEST(SetExport, SixLineTextHoldsTheStoredBytesWithCrLf)
{
    TempDir dir;
    QuestionRecord r;
    r.setNumber(7); // not the record number: the text does not carry it
    r.setQuestion("語");
    r.setAnswer("a  b");
    r.setNote("");
    r.setSource("");
    r.setCorrect("1");
    r.setEndMark("end");
    writeBytes(dir.file("set.cdq"), recordsOf({r}));
    ASSERT_FALSE(exportSet(dir.file("set.cdq"), dir.file("set.txt"), ExportFormat::Text).failed());
    // The first line is the mark "1", not the number 7. The question goes out as its stored
    // code-page bytes, the inner double space of the answer is kept, and the padding after each
    // field is not written. The empty note and source give empty lines.
    EXPECT_EQ(readBytes(dir.file("set.txt")), "1\r\n\x8C\xEA\r\na  b\r\n\r\n\r\nend\r\n");
    ASSERT_FALSE(exportSet(dir.file("set.cdq"), dir.file("set.txt"), ExportFormat::TextUtf8).failed());
    // The UTF-8 form differs only in converting the stored question bytes.
    EXPECT_EQ(readBytes(dir.file("set.txt")), "1\r\n語\r\na  b\r\n\r\n\r\nend\r\n");
}

TEST(SetExport, OnlyTheSetIsWrittenNotTheRecordsBehindItsEnd)
{
    TempDir dir;
    // The second record carries the end mark, so the third, "behind", lies past the set's end and
    // is not counted or written.
    writeSet(dir.file("set.cdq"), {{"a"}, {"b", false, true}, {"behind"}});
    const auto r = exportSet(dir.file("set.cdq"), dir.file("set.csv"), ExportFormat::Csv);
    ASSERT_FALSE(r.failed());
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(readBytes(dir.file("set.csv")).find("behind"), std::string::npos);
}

TEST(SetExport, FailuresLeaveTheOutputAndTheSetAsTheyWere)
{
    TempDir dir;
    writeSet(dir.file("set.cdq"), {{"a"}, {"b", true, true}});
    const std::string set = readBytes(dir.file("set.cdq"));
    // out.txt gets known content so each failing export can be checked not to have truncated or
    // replaced it.
    writeBytes(dir.file("out.txt"), "keep me");

    // A CR in a field would end a line of six-line text early.
    QuestionRecord cr;
    cr.setQuestion("q");
    cr.setNote("one\rtwo");
    cr.setEndMark("end");
    writeBytes(dir.file("cr.cdq"), recordsOf({cr}));
    auto r = exportSet(dir.file("cr.cdq"), dir.file("out.txt"), ExportFormat::Text);
    EXPECT_EQ(r.failure, ExportResult::Failure::LineEndInField);
    EXPECT_EQ(r.record, 1);
    // record and column count from 1: record 1, column 3 is the note field.
    EXPECT_EQ(r.column, 3);
    EXPECT_EQ(readBytes(dir.file("out.txt")), "keep me");
    // The same record is accepted by the CSV export.
    EXPECT_FALSE(exportSet(dir.file("cr.cdq"), dir.file("out.csv"), ExportFormat::Csv).failed());

    // The output naming the set would replace the set with text.
    r = exportSet(dir.file("set.cdq"), dir.path() + "/./set.cdq", ExportFormat::Text);
    EXPECT_EQ(r.failure, ExportResult::Failure::SameFile);
    EXPECT_EQ(readBytes(dir.file("set.cdq")), set);

    // A set that is not there is not created.
    r = exportSet(dir.file("absent.cdq"), dir.file("out.txt"), ExportFormat::Text);
    EXPECT_EQ(r.failure, ExportResult::Failure::OpenSet);
    EXPECT_FALSE(std::filesystem::exists(dir.file("absent.cdq")));

    r = exportSet(dir.file("set.cdq"), dir.file("no such folder/out.txt"), ExportFormat::Text);
    EXPECT_EQ(r.failure, ExportResult::Failure::WriteOutput);
    // A missing folder makes writing fail, and the errno value ENOENT is reported in errorNumber.
    EXPECT_EQ(r.errorNumber, ENOENT);

    // Nothing but the two files and the set with the CR is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 4); // set.cdq, out.txt, cr.cdq, out.csv
}

} // namespace
