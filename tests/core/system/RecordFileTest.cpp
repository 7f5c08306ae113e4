#include "core/system/RecordFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

using Read = RecordFile::ReadResult;

TEST(RecordFile, OpeningCreatesAnEmptyFileAndEofIsOffUntilARead)
{
    TempDir dir;
    RecordFile f(256);
    ASSERT_TRUE(f.open(dir.file("new.cdq")));
    EXPECT_FALSE(f.eof());
    char buffer[256];
    EXPECT_EQ(f.read(1, buffer), Read::NoRecord);
    EXPECT_TRUE(f.eof());
    f.close();
    EXPECT_EQ(std::filesystem::file_size(dir.file("new.cdq")), 0u);
}

TEST(RecordFile, TrailingPieceIsNoRecordAndIsNeverShortened)
{
    TempDir dir;
    const std::string path = dir.file("600.cdq");
    std::string bytes(600, 'a');
    bytes[256] = 'b';
    writeBytes(path, bytes);

    RecordFile f(256);
    ASSERT_TRUE(f.open(path));
    EXPECT_EQ(f.recordCount(), 2);
    char buffer[256];
    EXPECT_EQ(f.read(2, buffer), Read::Record);
    EXPECT_EQ(buffer[0], 'b');
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(f.read(3, buffer), Read::NoRecord);
    EXPECT_TRUE(f.eof());
    f.close();
    EXPECT_EQ(readBytes(path), bytes);
}

TEST(RecordFile, WritingExtendsByOneRecordOrReplacesInPlace)
{
    TempDir dir;
    const std::string path = dir.file("w.bin");
    RecordFile f(54);
    ASSERT_TRUE(f.open(path));
    const std::string a(54, 'a'), b(54, 'b'), c(54, 'c');
    ASSERT_TRUE(f.write(1, a.data()));
    ASSERT_TRUE(f.write(2, b.data()));
    char buffer[54];
    ASSERT_EQ(f.read(1, buffer), Read::Record); // fills the read-ahead copy
    ASSERT_TRUE(f.write(1, c.data()));
    ASSERT_EQ(f.read(1, buffer), Read::Record);
    EXPECT_EQ(std::string(buffer, 54), c);
    ASSERT_TRUE(f.write(3, a.data())); // append behind the cached end
    ASSERT_EQ(f.read(3, buffer), Read::Record);
    EXPECT_EQ(std::string(buffer, 54), a);
    f.close();
    EXPECT_EQ(readBytes(path), c + b + a);
}

TEST(RecordFile, RandomReadsFarAheadAndBack)
{
    TempDir dir;
    const std::string path = dir.file("big.bin");
    std::string bytes;
    for (int k = 0; k < 2000; ++k)
        bytes += std::string(256, static_cast<char>('A' + k % 26));
    writeBytes(path, bytes);
    RecordFile f(256);
    ASSERT_TRUE(f.open(path));
    char buffer[256];
    for (int k : {1999, 3, 1000, 2000, 1}) {
        ASSERT_EQ(f.read(k, buffer), Read::Record) << k;
        EXPECT_EQ(buffer[0], static_cast<char>('A' + (k - 1) % 26)) << k;
    }
    EXPECT_EQ(f.read(2001, buffer), Read::NoRecord);
}

TEST(RecordFile, FailuresAreReportedNotThrown)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder.cdq"));
    RecordFile f(256);
    EXPECT_FALSE(f.open(dir.file("folder.cdq")));
    EXPECT_EQ(f.errorNumber(), EISDIR);
    EXPECT_FALSE(f.open(dir.file("missing/dir/x.cdq")));
    EXPECT_EQ(f.errorNumber(), ENOENT);
    EXPECT_FALSE(f.open(dir.file("absent.cdq"), RecordFile::Mode::ReadOnly));

    char buffer[256] = {};
    EXPECT_EQ(f.read(1, buffer), Read::Failed);

    ASSERT_TRUE(f.open(dir.file("ok.cdq")));
    {
        FailingWritesForTesting failing(ENOSPC);
        EXPECT_FALSE(f.write(1, buffer));
    }
    EXPECT_EQ(f.errorNumber(), ENOSPC);
    EXPECT_FALSE(f.errorText().empty());
}

// A byte of a record goes out alone: the rest of the record, and every other
// record, stay as they are; a record the file does not hold is not made.
TEST(RecordFile, WritingOneByteChangesThatByteOnly)
{
    TempDir dir;
    const std::string path = dir.file("two.cdq");
    std::string bytes(2 * 8 + 3, 'x');
    writeBytes(path, bytes);
    RecordFile f(8);
    ASSERT_TRUE(f.open(path));
    char buffer[8];
    ASSERT_EQ(f.read(1, buffer), Read::Record); // the record now sits in the read-ahead window
    EXPECT_TRUE(f.writeByte(2, 4, std::byte{'1'}));
    ASSERT_EQ(f.read(2, buffer), Read::Record);
    EXPECT_EQ(std::string(buffer, 8), "xxxx1xxx");
    // Outside the record, or a record of the trailing piece or beyond: refused.
    EXPECT_FALSE(f.writeByte(2, 8, std::byte{'1'}));
    EXPECT_FALSE(f.writeByte(3, 0, std::byte{'1'}));
    EXPECT_EQ(f.errorNumber(), ENOENT);
    EXPECT_FALSE(f.writeByte(0, 0, std::byte{'1'}));
    f.close();
    bytes[8 + 4] = '1';
    EXPECT_EQ(readBytes(path), bytes);
}

// The test seam stops a write part way, as a full disk does: the bytes before
// the limit are in the file, the call fails, and later calls fail too unless
// only a number of calls was asked to fail.
TEST(RecordFile, WriteSeamStopsPartWay)
{
    TempDir dir;
    const std::string path = dir.file("short.cdq");
    RecordFile f(8);
    ASSERT_TRUE(f.open(path));
    RecordFile::failWritesForTesting(ENOSPC, 11, 1);
    EXPECT_EQ(f.writeRecords(1, "aaaaaaaabbbbbbbb", 2), 1);
    EXPECT_EQ(f.errorNumber(), ENOSPC);
    EXPECT_EQ(readBytes(path), "aaaaaaaabbb");
    // The one failing call is spent: the next write works.
    EXPECT_TRUE(f.write(2, "cccccccc"));
    RecordFile::failWritesForTesting(EIO, 3);
    EXPECT_FALSE(f.write(1, "dddddddd"));
    EXPECT_FALSE(f.write(1, "eeeeeeee"));
    RecordFile::failWritesForTesting(0);
    EXPECT_EQ(readBytes(path), "dddaaaaacccccccc");
}

} // namespace
