/*
 * Tests for LineReader, which reads a file a line at a time. A line ends at CR LF or at a lone CR,
 * and a lone LF is an ordinary byte. The reader can keep just a prefix of each line while still
 * skipping the whole line. Open and read failures are reported through errorNumber, errorText and
 * errorAction, and once the reader has failed it stays failed. atEnd may have to read the next
 * byte, so a failing disk can turn failed() true during atEnd itself.
 */
#include "core/system/LineReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

using Result = LineReader::Result;

// Reads lines until atEnd, with every read expected to return Line. It then checks that no failure
// occurred, that one more read returns PastEnd and that lineCount matches. The default keep, the
// largest size_t, keeps whole lines.
std::vector<std::string> allLines(const std::string& path, std::size_t keep = static_cast<std::size_t>(-1))
{
    LineReader r;
    EXPECT_TRUE(r.open(path));
    std::vector<std::string> lines;
    std::string line;
    while (!r.atEnd()) {
        EXPECT_EQ(r.readLine(line, keep), Result::Line);
        lines.push_back(line);
    }
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.readLine(line), Result::PastEnd);
    EXPECT_EQ(r.lineCount(), static_cast<std::int64_t>(lines.size()));
    return lines;
}

struct SplitCase
{
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineSplitting : public testing::TestWithParam<SplitCase>
{
};

TEST_P(LineSplitting, SplitsAtCrLfAndLoneCr)
{
    TempDir dir;
    writeBytes(dir.file("t.txt"), GetParam().bytes);
    EXPECT_EQ(allLines(dir.file("t.txt")), GetParam().lines);
}

// Worked cases: "a\r\r\nb" gives "a", then "" (the CR LF right after the lone CR), then "b".
// "a\nb\r\nc\n" keeps its LFs inside the lines.
INSTANTIATE_TEST_SUITE_P(
    LineReader, LineSplitting,
    testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    SplitCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}}, SplitCase{"LoneCr", "a\rb\r", {"a", "b"}},
                    SplitCase{"LfIsAByte", "a\nb\r\nc\n", {"a\nb", "c\n"}}, SplitCase{"LfCr", "a\n\rb", {"a\n", "b"}},
                    SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, SplitCase{"EmptyLines", "\r\n\r\n", {"", ""}},
                    SplitCase{"OnlyLf", "\n", {"\n"}},
                    SplitCase{"NulAndHighBytes",
                              std::string("\0\x81\r\xFF\x82\xA0", 6),
                              {std::string("\0\x81", 2), "\xFF\x82\xA0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineReader, CrLfSplitAcrossTheReadBufferIsOneLineEnd)
{
    // The buffer holds 64 KiB: put the CR as its last byte and the LF in the next fill.
    TempDir dir;
    // 65535 x's put the CR at the last byte of the first 64 KiB fill.
    const std::string first(64 * 1024 - 1, 'x');
    // The last line has no end and is longer than the buffer, yet it comes back whole.
    writeBytes(dir.file("t.txt"), first + "\r\nsecond\r" + std::string(70 * 1024, 'y'));
    const auto lines = allLines(dir.file("t.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2].size(), 70u * 1024);
}

TEST(LineReader, KeepsOnlyThePrefixAskedForButSkipsTheWholeLine)
{
    TempDir dir;
    writeBytes(dir.file("t.txt"), std::string(300 * 1024, 'a') + "\r\nb\r\n");
    // With keep 3, only "aaa" is kept, but the rest of the 300 KiB line is still skipped, so the
    // next line is "b". With keep 0, both lines come back empty.
    EXPECT_EQ(allLines(dir.file("t.txt"), 3), (std::vector<std::string>{"aaa", "b"}));
    EXPECT_EQ(allLines(dir.file("t.txt"), 0), (std::vector<std::string>{"", ""}));
}

TEST(LineReader, DirectoryAndMissingFileFailToOpen)
{
    TempDir dir;
    LineReader r;
    // Opening a directory fails with EISDIR. The reader then reports atEnd, and readLine fails and
    // clears the stale line.
    EXPECT_FALSE(r.open(dir.path()));
    EXPECT_EQ(r.errorNumber(), EISDIR);
    EXPECT_TRUE(r.atEnd());
    std::string line = "stale";
    EXPECT_EQ(r.readLine(line), Result::Failed);
    EXPECT_TRUE(line.empty());

    EXPECT_FALSE(r.open(dir.file("absent.txt")));
    EXPECT_EQ(r.errorNumber(), ENOENT);
    EXPECT_FALSE(r.errorText().empty());
}

TEST(LineReader, FifoIsRefusedWithoutWaitingForAWriter)
{
    TempDir dir;
    // Opening a FIFO must return at once with an error rather than block until a writer appears.
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    LineReader r;
    EXPECT_FALSE(r.open(dir.file("pipe.txt")));
    EXPECT_EQ(r.errorText(), "not a regular file");
}

TEST(LineReader, ReadFailureEmptiesTheLineAndStaysFailed)
{
    TempDir dir;
    writeBytes(dir.file("t.txt"), "one\r\ntwo\r\nthree\r\n");
    LineReader r;
    ASSERT_TRUE(r.open(dir.file("t.txt")));
    // The seam is held in an optional so it can be removed before the test ends.
    std::optional<FailingReadsForTesting> failing(std::in_place, EIO, 7); // "one\r\ntw" arrives, then the disk fails
    std::string line;
    EXPECT_EQ(r.readLine(line), Result::Line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(r.readLine(line), Result::Failed);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(r.errorNumber(), EIO);
    EXPECT_EQ(r.errorAction(), "read");
    // With the seam gone the disk would read again, but the reader keeps reporting failure.
    failing.reset();
    // Once failed, the reader does not pick up in the middle of a line.
    EXPECT_EQ(r.readLine(line), Result::Failed);
    EXPECT_TRUE(r.atEnd());
    // Only "one" counts as a line read.
    EXPECT_EQ(r.lineCount(), 1);
}

TEST(LineReader, LineEndedByACrIsReadEvenWhenTheByteAfterItCannotBe)
{
    TempDir dir;
    writeBytes(dir.file("t.txt"), "one\r\ntwo\r\n");
    LineReader r;
    ASSERT_TRUE(r.open(dir.file("t.txt")));
    // Only "one\r" arrives: the CR alone ends the line, so readLine returns it without reading the
    // next byte.
    std::optional<FailingReadsForTesting> failing(std::in_place, EIO, 4); // stops right after the CR
    std::string line;
    EXPECT_EQ(r.readLine(line), Result::Line);
    EXPECT_EQ(line, "one");
    EXPECT_FALSE(r.failed());
    // atEnd tries to read the byte after the CR, so the failure appears here and not in readLine.
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.failed());
    failing.reset();
}

TEST(LineReader, AtEndFailsWhenTheNextByteCannotBeRead)
{
    TempDir dir;
    writeBytes(dir.file("t.txt"), "one\r\n");
    LineReader r;
    ASSERT_TRUE(r.open(dir.file("t.txt")));
    // Zero bytes arrive, so atEnd cannot even check whether more data remains.
    std::optional<FailingReadsForTesting> failing(std::in_place, EIO, 0);
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.failed());
    failing.reset();
}

} // namespace
