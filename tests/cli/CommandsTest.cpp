/*
 * Runs the import and export command-line programs as child processes through the shell and checks
 * their exit codes, their combined output and the bytes of the files they write. Each test makes
 * its files in a TempDir, calls run with shell-quoted paths, and reads the results back with
 * readBytes. The exit codes expected are 0 for success, 1 for a file that cannot be read or
 * opened, and 2 for wrong arguments. Set files are checked as 256-byte records: a little-endian
 * record number at offset 0, the question at 2, the answer at 52, and a mark byte at 252 followed
 * by the end text on the last record.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

// Result of one program run; status stays -1 when the pipe cannot be opened or the program did not
// exit normally.
struct CommandRun
{
    int status = -1;
    std::string out; // standard output and standard error together
};

// Wraps s in single quotes for the POSIX shell, turning each embedded quote into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s' and any path reaches the program as one
// argument.
std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The arguments are pasted in unquoted, so callers quote each path themselves; 2>&1 sends standard
// error into the same pipe, which is why out holds both streams.
CommandRun run(const std::string& arguments, const char* program = CARDENO_IMPORT)
{
    CommandRun r;
    const std::string command = quoted(program) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return r;
    std::array<char, 4096> buffer;
    std::size_t got;
    // fread returns 0 only at end of output or on error, so the whole output is read before pclose
    // waits for the child.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not an exit code; only a normal exit yields its code, and a
    // program ended by a signal gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ImportCommand, ImportsASixLineFileAsTheWindowDoes)
{
    TempDir dir;
    // "語" is 8C EA in code page 932.
    writeBytes(dir.file("s.txt"), "#\r\nword\r\n\x8C\xEA\r\nnote\r\nsrc\r\nend\r\n");
    // One block of six CR LF lines becomes exactly one 256-byte record, with the sixth line's end
    // text stored after the mark byte '0' at 252.
    const CommandRun r = run(quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq")));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string bytes = readBytes(dir.file("s.cdq"));
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x00word", 6));
    // The answer is stored in code page 932 and padded with spaces to the field width.
    EXPECT_EQ(bytes.substr(52, 3), "\x8C\xEA ");
    EXPECT_EQ(bytes.substr(252, 4), "0end");
}

TEST(ImportCommand, Utf8OptionReadsUtf8)
{
    TempDir dir;
    writeBytes(dir.file("s.txt"), "#\r\nword\r\n語\r\nnote\r\nsrc\r\nend\r\n");
    // With --utf8 the same character written as UTF-8 must end up as the same code page 932 bytes
    // as in the previous test.
    const CommandRun r = run("--utf8 " + quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq")));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readBytes(dir.file("s.cdq")).substr(52, 3), "\x8C\xEA ");
}

TEST(ImportCommand, FailureSaysWhatAndWhereAndExitsNonZero)
{
    TempDir dir;
    writeBytes(dir.file("s.txt"), "#\r\nword\r\nanswer\r\n");
    // Only three of the six lines of block 1 exist, so the program exits 1 and its output begins
    // with the general read-failure line before the detail with the missing line range.
    CommandRun r = run(quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("ファイルを読み込めません。\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("ブロック 1 の途中でファイルが終わっています: 4 行目から 6 行目"), std::string::npos) << r.out;

    // A directory passed as the source must fail with status 1 and report the reason in the
    // program's own words.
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
    EXPECT_NE(r.out.find("CR LF"), std::string::npos) << r.out;
    // The whole text was one line: one record, with everything after line 1 missing.
    EXPECT_EQ(readBytes(dir.file("s.cdq")).size(), 256u);
}

TEST(ImportCommand, UsageAndHelp)
{
    // No arguments or an unknown option is a usage error with status 2; --help succeeds and prints
    // both the Japanese and the English text.
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("--bogus a b").status, 2);
    const CommandRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("6 行"), std::string::npos);
    EXPECT_NE(help.out.find("Six lines per question"), std::string::npos);
}

TEST(ImportCommand, CsvAndTsvWithTheirWarningsAndRefusals)
{
    TempDir dir;
    const std::string target = quoted(dir.file("s.cdq"));
    writeBytes(dir.file("s.csv"), "\xEF\xBB\xBF問題,解答\r\n語,word\r\n" + std::string(60, 'q') + ",x\r\n");
    CommandRun r = run("--csv " + quoted(dir.file("s.csv")) + " " + target);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("2 問を書き込みました"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 行目: 問題（1 列目）が長すぎる"), std::string::npos) << r.out;
    std::string bytes = readBytes(dir.file("s.cdq"));
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(bytes.substr(2, 3), "\x8C\xEA ");
    EXPECT_EQ(bytes.substr(508, 4), "0end");

    writeBytes(dir.file("s.tsv"), "a,b\t\x82\xA0\r\n");
    // With tab as separator the comma stays inside the question field, and --cp932 copies the
    // answer bytes as they are.
    r = run("--tsv --cp932 " + quoted(dir.file("s.tsv")) + " " + target);
    EXPECT_EQ(r.status, 0) << r.out;
    bytes = readBytes(dir.file("s.cdq"));
    EXPECT_EQ(bytes.substr(0, 5),
              std::string("\x01\x00"
                          "a,b",
                          5));
    EXPECT_EQ(bytes.substr(52, 2), "\x82\xA0");

    // An unterminated quote refuses the whole file with status 1 and must leave the previous
    // target bytes untouched.
    const std::string before = readBytes(dir.file("s.cdq"));
    writeBytes(dir.file("bad.csv"), "q,a\r\n\"open,a\r\n");
    r = run("--csv " + quoted(dir.file("bad.csv")) + " " + target);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("ファイルを読み込めません。\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("2 行目（1 列目）で始まる引用符"), std::string::npos) << r.out;
    EXPECT_EQ(readBytes(dir.file("s.cdq")), before);

    // Every row cut: the first hundred warnings, then how many more.
    std::string rows;
    // Each of the 102 rows has a 51-byte question, one over the field, so each row produces one
    // cut warning.
    for (int i = 0; i < 102; ++i)
        rows += std::string(51, 'a') + ",x\r\n";
    writeBytes(dir.file("long.csv"), rows);
    r = run("--csv " + quoted(dir.file("long.csv")) + " " + quoted(dir.file("long.cdq")));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("100 行目: 問題"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("101 行目"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ほか 2 件"), std::string::npos) << r.out;
    // Cut rows are still written: 102 records of 256 bytes.
    EXPECT_EQ(readBytes(dir.file("long.cdq")).size(), 102u * 256);
}

TEST(ImportCommand, HelpExplainsCsvInBothLanguages)
{
    EXPECT_EQ(run("--csv --tsv a b").status, 2);
    const CommandRun help = run("--help");
    EXPECT_NE(help.out.find("--tsv はタブ区切り"), std::string::npos);
    EXPECT_NE(help.out.find("--tsv tab-separated"), std::string::npos);
}

TEST(ExportCommand, WritesTextThatImportsBackAndWarnsAboutMarks)
{
    TempDir dir;
    // Two blocks, the first ending in "-" and the last in "end", laid out so that exporting the
    // imported set must reproduce the source byte for byte.
    writeBytes(dir.file("s.txt"), "1\r\nword\r\n\x8C\xEA\r\nnote\r\nsrc\r\n-\r\n2\r\nq\r\na\r\n\r\n\r\nend\r\n");
    ASSERT_EQ(run(quoted(dir.file("s.txt")) + " " + quoted(dir.file("s.cdq"))).status, 0);
    const std::string set = readBytes(dir.file("s.cdq"));

    CommandRun r = run(quoted(dir.file("s.cdq")) + " " + quoted(dir.file("out.txt")), CARDENO_EXPORT);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readBytes(dir.file("out.txt")), readBytes(dir.file("s.txt")));
    EXPECT_EQ(r.out.find("注意"), std::string::npos) << r.out;

    std::string marked = set;
    // Sets the mark byte of record 1; the text export still succeeds but warns that one question
    // carries a mark.
    marked[252] = '1';
    writeBytes(dir.file("m.cdq"), marked);
    r = run(quoted(dir.file("m.cdq")) + " " + quoted(dir.file("out.txt")), CARDENO_EXPORT);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("正解の印の付いた問題が 1 問"), std::string::npos) << r.out;

    // The CSV export carries the mark as its own column, the trailing 1 in the row, so no warning
    // is printed.
    r = run("--csv " + quoted(dir.file("m.cdq")) + " " + quoted(dir.file("out.csv")), CARDENO_EXPORT);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("注意"), std::string::npos) << r.out;
    EXPECT_NE(readBytes(dir.file("out.csv")).find("word,語,note,src,1\r\n"), std::string::npos);

    // A missing set file exits 1 with the message that the question file cannot be opened.
    r = run(quoted(dir.file("absent.cdq")) + " " + quoted(dir.file("out.txt")), CARDENO_EXPORT);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("問題ファイルを開けません"), std::string::npos) << r.out;
}

TEST(ExportCommand, UsageAndHelp)
{
    // Fewer than two paths, --utf8 together with --csv, or an unknown option all give usage status
    // 2.
    EXPECT_EQ(run("", CARDENO_EXPORT).status, 2);
    EXPECT_EQ(run("a", CARDENO_EXPORT).status, 2);
    EXPECT_EQ(run("--utf8 --csv a b", CARDENO_EXPORT).status, 2);
    EXPECT_EQ(run("--bogus a b", CARDENO_EXPORT).status, 2);
    const CommandRun help = run("--help", CARDENO_EXPORT);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("表計算ソフト"), std::string::npos);
    EXPECT_NE(help.out.find("byte order mark"), std::string::npos);
}

} // namespace
