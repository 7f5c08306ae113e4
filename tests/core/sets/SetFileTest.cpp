/*
 * Tests for set files. setPath joins a directory and a name with its trailing spaces trimmed.
 * SetFile::scan hands the callback each record number from 1 onward. It stops at the first
 * end-marked record, at the last whole record, or after MaxQuestions records, whichever comes
 * first.
 */
#include "core/sets/SetFile.h"

#include "SetBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SetPath, JoinsDirectoryAndTrimmedName)
{
    const std::string name = "Level 1 Part 01.cdq" + std::string(31, ' ');
    // Only trailing spaces are trimmed; leading spaces stay part of the name, as the next check
    // shows.
    EXPECT_EQ(setPath("/opt/sets", name), "/opt/sets/Level 1 Part 01.cdq");
    // A root directory already ends in "/": the doubled separator still names the file.
    EXPECT_EQ(setPath("/", "a.cdq  "), "//a.cdq");
    EXPECT_EQ(setPath("/opt/sets", "  lead.cdq "), "/opt/sets/  lead.cdq");
}

TEST(SetPath, DoubledSeparatorOpensTheSameFile)
{
    TempDir dir;
    writeSet(dir.file("a.cdq"), {{"x", false, true}});
    SetFile f;
    ASSERT_TRUE(f.open(setPath(dir.path() + "/", "a.cdq")));
    QuestionRecord r;
    EXPECT_EQ(f.read(1, r), RecordFile::ReadResult::Record);
    EXPECT_EQ(r.Question().substr(0, 1), "x");
}

// Collects the numbers scan reports. The callback returns true to keep going, and scan is expected
// to return false.
std::vector<std::int32_t> scanned(const std::string& path)
{
    SetFile f;
    EXPECT_TRUE(f.open(path));
    std::vector<std::int32_t> ks;
    EXPECT_FALSE(f.scan([&](std::int32_t k, const QuestionRecord&) {
        ks.push_back(k);
        return true;
    }));
    return ks;
}

TEST(SetScan, EndsAtTheFirstEndMarkOrTheEndOfTheFile)
{
    TempDir dir;
    std::vector<Q> ten(10, Q{"q"});
    ten[4].end = true;
    ten[8].end = true;
    writeSet(dir.file("two-ends.cdq"), ten);
    // Marks sit on the fifth and ninth records; the scan stops at the first mark, giving five
    // numbers.
    EXPECT_EQ(scanned(dir.file("two-ends.cdq")).size(), 5u);

    // Capitals mark nothing; without an end mark every whole record counts, a trailing piece does not.
    std::vector<Q> three(3, Q{"q"});
    std::string bytes = setBytes(three);
    // Writes "END" over the second record's end mark, at offset 256 + EndMarkOffset.
    bytes.replace(256 + QuestionRecord::EndMarkOffset, 3, "END");
    // 88 extra bytes form a trailing piece, not a fourth record.
    writeBytes(dir.file("no-end.cdq"), bytes + std::string(88, 'z'));
    EXPECT_EQ(scanned(dir.file("no-end.cdq")), (std::vector<std::int32_t>{1, 2, 3}));

    EXPECT_TRUE(scanned(dir.file("absent.cdq")).empty());
    // Scanning a missing set creates it as an empty file.
    EXPECT_EQ(std::filesystem::file_size(dir.file("absent.cdq")), 0u);
}

TEST(SetScan, StopsAfterTheLargestSetEvenWithoutAnEndMark)
{
    TempDir dir;
    const std::string path = dir.file("huge.cdq");
    // 32,768 records, none end-marked: the set ends after record 32,767.
    writeBytes(path, std::string(static_cast<std::size_t>(MaxQuestions + 1) * QuestionRecord::Size, '0'));
    EXPECT_EQ(scanned(path).size(), static_cast<std::size_t>(MaxQuestions));
}

} // namespace
