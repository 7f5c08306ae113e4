/*
 * Runs the import command-line program as a child process through the shell and checks its exit
 * status, its merged output and the bytes of the file it writes. Each test writes a source text
 * into a TempDir, calls run with shell-quoted arguments and reads the target back with readBytes.
 * Exit status 0 means success, 1 a failed import and 2 a usage error.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

// status stays -1 when the pipe could not be opened or the child did not end with a normal exit.
struct CommandRun
{
    int status = -1;
    // Both streams arrive here because run appends 2>&1 to the command.
    std::string out; // standard output and standard error together
};

// Wraps s in single quotes for the shell; each embedded quote becomes '\'' (close, escaped quote,
// reopen), so a'b becomes 'a'\''b' and a path with spaces or quotes reaches the program as one
// argument.
std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CommandRun run(const std::string& arguments)
{
    CommandRun r;
    const std::string command = quoted(CARDENO_IMPORT) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return r;
    std::array<char, 4096> buffer;
    std::size_t got;
    // Reads until fread returns 0, so the whole output is collected before pclose waits for the
    // child.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ImportCommand, ImportsASixLineFileAsTheWindowDoes)
{
    TempDir dir;
    // "語" is 8C EA in code page 932.
    writeBytes(dir.file("s.txt"), "#\r\nword\r\n\x8C\xEA\r\nnote\r\nsrc\r\nend\r\n");
    const CommandRun r = run(quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq")));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string bytes = readBytes(dir.file("s.cdq"));
    // A six-line block gives one 256-byte record: two bytes of block number (1, low byte first),
    // the question from offset 2, the second line from offset 52 padded with spaces, and the end
    // line in the last four bytes after a "0".
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x00word", 6));
    EXPECT_EQ(bytes.substr(52, 3), "\x8C\xEA ");
    EXPECT_EQ(bytes.substr(252, 4), "0end");
}

TEST(ImportCommand, Utf8OptionReadsUtf8)
{
    TempDir dir;
    writeBytes(dir.file("s.txt"), "#\r\nword\r\n語\r\nnote\r\nsrc\r\nend\r\n");
    const CommandRun r = run("--utf8 " + quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq")));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readBytes(dir.file("s.cdq")).substr(52, 3), "\x8C\xEA ");
}

TEST(ImportCommand, FailureSaysWhatAndWhereAndExitsNonZero)
{
    TempDir dir;
    writeBytes(dir.file("s.txt"), "#\r\nword\r\nanswer\r\n");
    CommandRun r = run(quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("ファイルを読み込めません。\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("ブロック 1 の途中でファイルが終わっています: 4 行目から 6 行目"), std::string::npos) << r.out;

    r = run(quoted(dir.path()) + " " + quoted(dir.file("d.cdq")));
    EXPECT_EQ(r.status, 1);
    // The reason in the same Japanese words as every other message, not the system's English.
    EXPECT_NE(r.out.find("（同じ名前のフォルダーがあります）"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Is a directory"), std::string::npos) << r.out;
}

TEST(ImportCommand, LinesEndingInLfAloneGetAHint)
{
    TempDir dir;
    writeBytes(dir.file("s.txt"), "#\nword\nanswer\nnote\nsrc\nend\n");
    const CommandRun r = run(quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq")));
    EXPECT_EQ(r.status, 1);
    // With LF alone nothing splits the text, so the program must still write the record and fail
    // with the hint.
    EXPECT_NE(r.out.find("CR LF"), std::string::npos) << r.out;
    // The whole text was one line: one record, with everything after line 1 missing.
    EXPECT_EQ(readBytes(dir.file("s.cdq")).size(), 256u);
}

TEST(ImportCommand, UsageAndHelp)
{
    // No arguments and an unknown option both count as usage errors.
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("--bogus a b").status, 2);
    const CommandRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("6 行"), std::string::npos);
    EXPECT_NE(help.out.find("Six lines per question"), std::string::npos);
}

} // namespace
