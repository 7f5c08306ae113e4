/*
 * Tests for the score table file, a run of 54-byte records: a 50-byte name in the code page, then
 * the question count and the correct count as 16-bit values. recordScore rewrites the first record
 * whose name matches, or appends a new one. It also writes over a trailing piece and refuses a new
 * name once MaxScores records exist. readScoreTable creates a missing file and skips any trailing
 * piece. Failures come back as FileFailure kinds, and a write that fails leaves the file empty.
 */
#include "core/scores/ScoreTable.h"

#include "core/sets/Cp932Text.h"
#include "core/system/RecordFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

// Pads or cuts a name to 50 characters, the width the name field holds.
std::string name50(const std::string& name) { return fixedCharacters(name, 50); }

// Gives the exact 54 bytes a ScoreRecord holds, so file contents can be compared byte for byte.
std::string scoreBytes(const std::string& name, std::int16_t q, std::int16_t c)
{
    ScoreRecord r;
    r.setFileName(name);
    r.setQuestionCount(q);
    r.setCorrectCount(c);
    return std::string(reinterpret_cast<const char*>(r.data()), ScoreRecord::Size);
}

TEST(recordScore, FirstScoreCreatesOneRecordAtByteLevel)
{
    TempDir dir;
    const std::string path = dir.file("seisekihyo.txt");
    ASSERT_FALSE(recordScore(path, name50("Level 1 Part 01.cdq"), 20, 3));
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 50), "Level 1 Part 01.cdq" + std::string(31, ' '));
    // 20 and 3 are each stored as two bytes with the low byte first: 0x14 0x00, then 0x03 0x00.
    EXPECT_EQ(bytes.substr(50, 4), std::string("\x14\x00\x03\x00", 4));
}

TEST(recordScore, KnownNameUpdatesFirstMatchInPlaceNewNameAppends)
{
    TempDir dir;
    const std::string path = dir.file("seisekihyo.txt");
    const std::string before = scoreBytes("a.cdq", 10, 5) + scoreBytes("b.cdq", 7, 7) + scoreBytes("a.cdq", 1, 1);
    writeBytes(path, before);

    ASSERT_FALSE(recordScore(path, name50("a.cdq"), 10, 0));
    // Only the first "a.cdq" record changes; the 108 bytes after it, including the second "a.cdq",
    // stay as written.
    EXPECT_EQ(readBytes(path), scoreBytes("a.cdq", 10, 0) + before.substr(54));

    ASSERT_FALSE(recordScore(path, name50("c.cdq"), 3, 2));
    EXPECT_EQ(readBytes(path).size(), 4u * 54);
    // A name not yet in the table is appended as a fourth record, starting at byte 162.
    EXPECT_EQ(readBytes(path).substr(3 * 54), scoreBytes("c.cdq", 3, 2));

    // Trailing spaces take part in the key: a shorter padding is another name.
    ASSERT_FALSE(recordScore(path, "b.cdq", 1, 0));
    EXPECT_EQ(readBytes(path).size(), 4u * 54);
}

TEST(recordScore, JapaneseNameIsStoredAndFoundByItsCodePageBytes)
{
    TempDir dir;
    const std::string path = dir.file("seisekihyo.txt");
    ASSERT_FALSE(recordScore(path, name50("単語.cdq"), 4, 1));
    ASSERT_FALSE(recordScore(path, name50("単語.cdq"), 4, 2));
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 54u);
    // The two Japanese characters take two code-page bytes each, followed by ".cdq".
    EXPECT_EQ(bytes.substr(0, 8), "\x92\x50\x8c\xea.cdq");
    const auto table = readScoreTable(path);
    ASSERT_EQ(table.records.size(), 1u);
    // 50 characters take 52 bytes; the field keeps the first 50.
    EXPECT_EQ(table.records[0].FileName(), "単語.cdq" + std::string(42, ' '));
    EXPECT_EQ(table.records[0].CorrectCount(), 2);
}

TEST(recordScore, NewNameOverwritesATrailingPiece)
{
    TempDir dir;
    const std::string path = dir.file("seisekihyo.txt");
    // A 20-byte piece follows the only whole record.
    writeBytes(path, scoreBytes("a.cdq", 1, 1) + std::string(20, 'x'));
    ASSERT_FALSE(recordScore(path, name50("b.cdq"), 2, 1));
    // The new record starts at byte 54, so it covers the piece, and the file ends at exactly 108
    // bytes.
    EXPECT_EQ(readBytes(path), scoreBytes("a.cdq", 1, 1) + scoreBytes("b.cdq", 2, 1));
}

TEST(recordScore, FullTableRefusesANewNameButUpdatesAKnownOne)
{
    TempDir dir;
    const std::string path = dir.file("seisekihyo.txt");
    std::string bytes;
    // Builds a table holding exactly MaxScores distinct names, each with counts 1 and 0.
    bytes.reserve(static_cast<std::size_t>(MaxScores) * 54);
    for (int k = 1; k <= MaxScores; ++k)
        bytes += scoreBytes("set" + std::to_string(k) + ".cdq", 1, 0);
    writeBytes(path, bytes);

    const auto failure = recordScore(path, name50("new.cdq"), 5, 5);
    EXPECT_EQ(failure.kind, FileFailure::Kind::TableFull);
    // The refused append leaves the file at its earlier size.
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());

    // This names the last record written, so the update lands at the end of a full table, as
    // records.back() confirms.
    EXPECT_FALSE(recordScore(path, name50("set32767.cdq"), 9, 9));
    const auto table = readScoreTable(path);
    ASSERT_EQ(table.records.size(), static_cast<std::size_t>(MaxScores));
    // A table holding exactly MaxScores records is not reported as truncated.
    EXPECT_FALSE(table.truncated);
    EXPECT_EQ(table.records.back().QuestionCount(), 9);
}

TEST(ReadScoreTable, CreatesAnAbsentTableAndIgnoresATrailingPiece)
{
    TempDir dir;
    const std::string path = dir.file("seisekihyo.txt");
    EXPECT_TRUE(readScoreTable(path).records.empty());
    // Reading a table that does not exist creates it.
    EXPECT_TRUE(std::filesystem::exists(path));

    // A negative count is kept as stored, and the 20 trailing bytes are neither read nor reported.
    writeBytes(path, scoreBytes("a", 3, -1) + scoreBytes("b", 0, 0) + scoreBytes("c", 1, 1) + std::string(20, 'x'));
    const auto table = readScoreTable(path);
    ASSERT_EQ(table.records.size(), 3u);
    EXPECT_EQ(table.records[0].CorrectCount(), -1);
    EXPECT_FALSE(table.failure);
}

TEST(ScoreTableFailures, AreReportedAndWriteNothing)
{
    TempDir dir;
    // A directory at the table path makes both recording and reading fail with Kind::Open.
    std::filesystem::create_directory(dir.file("seisekihyo.txt"));
    EXPECT_EQ(recordScore(dir.file("seisekihyo.txt"), "a", 1, 1).kind, FileFailure::Kind::Open);
    EXPECT_EQ(readScoreTable(dir.file("seisekihyo.txt")).failure.kind, FileFailure::Kind::Open);

    const std::string path = dir.file("t.txt");
    // The failing-write seam lives only inside this lambda, so only recordScore's writes fail.
    const auto failure = [&] {
        FailingWritesForTesting failing(ENOSPC);
        return recordScore(path, "a", 1, 1);
    }();
    EXPECT_EQ(failure.kind, FileFailure::Kind::Write);
    EXPECT_EQ(failure.errorNumber, ENOSPC);
    // The file exists but holds zero bytes: it was opened, and nothing from the failed record was
    // written into it.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

} // namespace
