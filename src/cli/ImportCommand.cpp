// cardeno-import: the text import on the command line, for people who write
// question sets. Same engine as the import window.

#include "cli/CommandLine.h"
#include "core/exchange/CsvImport.h"
#include "core/exchange/TextImport.h"
#include "core/sets/QuestionRecord.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// Printed to stdout by endsHere when "--help" or "-h" is read; the command then ends with status 0
// and reads no file.
constexpr const char* Help
    = R"(使い方: cardeno-import [--csv | --tsv] [--cp932 | --utf8] 読み込むファイル 書き込むファイル
Usage:  cardeno-import [--csv | --tsv] [--cp932 | --utf8] SOURCE TARGET

テキストファイルを問題集ファイル (.cdq) に変換します。
Turns a text file into a question set file (.cdq).

テキストファイルの形式
  1 問につき 6 行のブロックを並べます。ブロックの前後や間に他の行は置きません。
    1 行目  自由なメモ（読み飛ばします）
    2 行目  問題        （50 バイトまで）
    3 行目  答え        （50 バイトまで）
    4 行目  補足・例文  （100 バイトまで）
    5 行目  出典        （50 バイトまで）
    6 行目  最後のブロックでは "end"、それ以外のブロックでは空行など
  行の終わりは CR LF（または CR だけ）です。LF だけでは行は終わりません。
  文字コードはシフト JIS (コードページ 932) です。--utf8 を付けると UTF-8 として読みます。
  長すぎる行は文字の切れ目で切り詰めます。ブロック k は k 番目のレコードになり、
  番号 k と「未正解」の印が付きます。

The text format
  Six lines per question, one block after another, nothing before, between or after.
    line 1  free text (skipped)
    line 2  the question      (up to 50 bytes)
    line 3  the answer        (up to 50 bytes)
    line 4  a note, examples  (up to 100 bytes)
    line 5  the source        (up to 50 bytes)
    line 6  "end" in the last block; anything else (an empty line) in the others
  Lines end with CR LF (or a lone CR); an LF alone does not end a line.
  The text is Shift_JIS (code page 932); with --utf8 it is read as UTF-8.
  Longer lines are cut at a whole character. Block k becomes record k, numbered k
  and marked as not yet answered correctly.

CSV・TSV (--csv はカンマ区切り、--tsv はタブ区切り)
  表計算ソフトや他の単語カードソフトが書き出す形式です。1 行 1 問で、列は
  問題、解答、その他、出典の順です。5 列目からは読み飛ばし、足りない列は空にします。
  値は " で囲めば区切り文字や改行を含められます（" そのものは "" と書きます）。
  # で始まる行と、空の行は読み飛ばします。最初の行の 1 列目と 2 列目が見出し
  （問題と解答、question と answer、front と back など）なら、その行も読み飛ばします。
  文字コード: BOM があればそれに従います（UTF-8、UTF-16）。なければ UTF-8 として
  正しいものは UTF-8、それ以外はシフト JIS です。--cp932、--utf8 で指定もできます。
  最後の問題に "end" の印が付きます。長すぎる値は文字の切れ目で切り詰め、
  シフト JIS にない文字は "?" にして、その行を知らせます。
  引用符の閉じていない行などがあれば、その行を知らせ、何も書き込みません。

CSV and TSV (--csv comma-separated, --tsv tab-separated)
  As spreadsheets and other flash-card programs write them. One question per row,
  columns question, answer, note, source; further columns are ignored, missing
  ones left empty. A field in double quotes may hold separators and line breaks
  (a quote itself is written ""). Rows starting with # and empty rows are skipped;
  so is a first row whose first two cells are headings (問題/解答, question/answer,
  front/back and the like).
  Encoding: a byte order mark decides (UTF-8, UTF-16); without one, valid UTF-8 is
  read as UTF-8 and anything else as Shift_JIS; --cp932 or --utf8 force one.
  The last question gets the "end" mark. Values too long are cut at a whole
  character and characters Shift_JIS lacks become "?", each reported by its line.
  A malformed row (an unclosed quote, text after a closing quote) is reported by
  its line, and nothing is written.

書き込むファイルが既にあるときは先頭から上書きし、短くはしません。
An existing target is overwritten from its start and never shortened.

終了コード / exit status: 0 成功 success, 1 読み込み・書き込みの失敗 import failed,
2 使い方の誤り usage error.
)";

// Prints the message and the short usage to stderr and returns 2; main returns it directly, and
// endsHere passes it through for a refused "--csv --tsv".
int usage(const std::string& message)
{
    std::fprintf(stderr, "cardeno-import: %s\n", message.c_str());
    std::fprintf(
        stderr,
        "使い方: cardeno-import [--csv | --tsv] [--cp932 | --utf8] 読み込むファイル 書き込むファイル\n"
        "Usage:  cardeno-import [--csv | --tsv] [--cp932 | --utf8] SOURCE TARGET   (--help で詳しく / for more)\n");
    return 2;
}

// Counts the whole records a regular file holds: its size divided by QuestionRecord::Size, with a
// partial record at the end dropped by the integer division; 0 when stat fails or the path is not
// a regular file.
long long recordsIn(const std::string& path)
{
    // Zero-initialised, so no field is read uninitialised when stat fails.
    struct stat st
    {
    };
    // For a file two and a half records long the division gives 2.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        ? static_cast<long long>(st.st_size) / static_cast<long long>(QuestionRecord::Size)
        : 0;
}

// Text written on this system ends its lines with LF alone, which ends no
// line here; say so when the start of the source looks like that.
bool linesEndInLfOnly(const std::string& path)
{
    // A source that cannot be opened reads nothing, so head ends empty and the answer is false.
    std::ifstream in(path, std::ios::binary);
    std::string head(64 * 1024, '\0');
    // Only the first 64 KiB is looked at; a CR that first appears later does not count.
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Keeps only the bytes actually read, so the zero filling of a short file is not searched.
    head.resize(static_cast<std::size_t>(in.gcount()));
    // True only when the head has at least one LF and no CR at all; an empty file, or one with a
    // single CR LF, gives false.
    return head.find('\n') != std::string::npos && head.find('\r') == std::string::npos;
}

// The same reports as the six-line import, plus the warnings about cut or
// replaced text, which do not make the import fail.
int importCsvCommand(const std::string& source, const std::string& target, CsvSeparator separator, CsvEncoding encoding)
{
    // The separator is given here; the encoding is Detect unless "--utf8" or "--cp932" forced one.
    const auto result = importCsv(source, target, separator, encoding);
    // A refused source was not turned into records; describeRefusal names the cause, and the
    // status is 1.
    if (result.refused()) {
        std::fprintf(stderr, "ファイルを読み込めません。\n  %s\n", describeRefusal(result).c_str());
        return 1;
    }
    // Warnings do not make the import fail; at most 100 are listed, so 130 warnings give 100 lines
    // and then "ほか 30 件".
    constexpr std::size_t shown = 100;
    for (std::size_t i = 0; i < result.warnings.size() && i < shown; ++i)
        std::fprintf(stderr, "注意: %s\n", describe(result.warnings[i]).c_str());
    if (result.warnings.size() > shown)
        std::fprintf(stderr, "注意: ほか %zu 件\n", result.warnings.size() - shown);
    // failures holds the failures kept for listing, failureCount all of them.
    if (result.writing.failed()) {
        std::fputs("ファイルを読み込めません。\n", stderr);
        for (const auto& f : result.writing.failures)
            std::fprintf(stderr, "  %s\n", describe(f).c_str());
        // With failureCount 25 and 10 kept, the list ends with "ほか 15 件".
        const auto more = result.writing.failureCount - static_cast<std::int64_t>(result.writing.failures.size());
        if (more > 0)
            std::fprintf(stderr, "  ほか %lld 件\n", static_cast<long long>(more));
        return 1;
    }
    // How the text was taken, so a wrong guess is easy to spot.
    std::string how = result.encoding == SourceEncoding::Utf8 ? "UTF-8" : "シフト JIS";
    // The BOM and a skipped heading row are added to the encoding, as in "UTF-8、BOM 付き".
    if (result.byteOrderMark)
        how += "、BOM 付き";
    if (result.headerSkipped)
        how += "、見出しの行は読み飛ばしました";
    std::printf("%lld 問を書き込みました: %s（%s）\n", static_cast<long long>(result.writing.recordsWritten),
                target.c_str(), how.c_str());
    // The target is overwritten from its start but not shortened: a target of 40 records given 30
    // new ones keeps 10 old ones behind them; this is only a warning and the status stays 0.
    const long long left = recordsIn(target) - result.writing.recordsWritten;
    if (left > 0)
        std::fprintf(stderr, "注意: %s の後ろには前からのレコードが %lld 件残っています。\n", target.c_str(), left);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The six-line import reads Shift_JIS unless "--utf8" is given.
    SourceEncoding encoding = SourceEncoding::Cp932;
    // The Comma given as the unset value never reaches importCsv: without "--csv" or "--tsv",
    // given() is false and the six-line import runs.
    EitherOption<CsvSeparator> separator("--csv", CsvSeparator::Comma, "--tsv", CsvSeparator::Tab, CsvSeparator::Comma);
    CsvEncoding csvEncoding = CsvEncoding::Detect;
    const CommandLine line = readCommandLine(argc, argv, [&](std::string_view arg) {
        // Each encoding option sets both encodings; given both, the later one wins, since they are
        // not an EitherOption.
        if (arg == "--utf8") {
            encoding = SourceEncoding::Utf8;
            csvEncoding = CsvEncoding::Utf8;
        } else if (arg == "--cp932") {
            encoding = SourceEncoding::Cp932;
            csvEncoding = CsvEncoding::Cp932;
        } else {
            // Anything else is "--csv", "--tsv" or unknown; a mix of the two separators is
            // refused.
            return separator.take(arg).value_or(OptionTaken::unknown());
        }
        // Reached only for "--utf8" or "--cp932".
        return OptionTaken::taken();
    });
    if (const auto status = line.endsHere(Help, usage))
        return *status;
    const std::vector<std::string>& paths = line.paths;
    if (paths.size() != 2)
        return usage("読み込むファイルと書き込むファイルを一つずつ指定してください / give one SOURCE and one TARGET");

    const std::string& source = paths[0];
    const std::string& target = paths[1];
    // Either separator option chooses the CSV import; the six-line encoding is then unused.
    if (separator.given())
        return importCsvCommand(source, target, separator.value(), csvEncoding);
    // On the six-line path csvEncoding is unused, so Detect never applies here.
    const auto result = importText(source, target, encoding);

    if (result.failed()) {
        // The message of the import window, every kept failure on a line of its own.
        std::string message = importFailureMessage(result, ImportResult::MaxKept);
        // Each newline becomes a newline and two spaces, indenting the lines after the first; at
        // += 3 steps past the inserted text so the same newline is not found again: "A\nB" becomes
        // "A\n  B".
        for (std::size_t at = 0; (at = message.find('\n', at)) != std::string::npos; at += 3)
            message.replace(at, 1, "\n  ");
        std::fprintf(stderr, "%s\n", message.c_str());
        // The LF hint is given only when the import has failed, after the failure lines.
        if (linesEndInLfOnly(source))
            std::fputs("  ヒント: 行の終わりが LF だけです。行は CR LF で終えてください（例: unix2dos）。\n"
                       "  Hint: the lines end in LF alone; end them with CR LF (for instance with unix2dos).\n",
                       stderr);
        // Every failure of the six-line import, including one that cannot read or write a file,
        // ends with status 1.
        return 1;
    }

    // recordsWritten is the count of blocks that became records.
    std::printf("%lld 問を書き込みました: %s\n", static_cast<long long>(result.recordsWritten), target.c_str());
    // Records behind the new ones were left as they were; say so, since a
    // set without "end" runs on into them.
    const long long left = recordsIn(target) - result.recordsWritten;
    // The warning goes to stderr and the status stays 0.
    if (left > 0)
        std::fprintf(stderr, "注意: %s の後ろには前からのレコードが %lld 件残っています。\n", target.c_str(), left);
    return 0;
}
