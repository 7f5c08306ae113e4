// cardeno-export: writes a question set back out as text, for people who
// edit their sets in a text editor or a spreadsheet.

#include "cli/CommandLine.h"
#include "core/exchange/SetExport.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed to stdout by endsHere when "--help" or "-h" is read; the command then ends with status 0
// and reads no path.
constexpr const char* Help = R"(使い方: cardeno-export [--utf8 | --csv] 問題ファイル 書き出すファイル
Usage:  cardeno-export [--utf8 | --csv] SET OUTPUT

問題集ファイル (.cdq) をテキストに書き出します。
Writes a question set file (.cdq) out as text.

  (指定なし)  cardeno-import が読む 6 行形式。シフト JIS、行の終わりは CR LF。
              1 行目はレコードの番号、6 行目は終わりの印（最後の問題では "end"）です。
              cardeno-import で読み込むと、元と同じ問題集ファイルになります
              （正解の印は「未正解」に戻ります）。
  --utf8      6 行形式を UTF-8 で書き出します（cardeno-import --utf8 で読めます）。
  --csv       CSV。UTF-8 で BOM 付きなので、表計算ソフトで開いても日本語が化けません。
              1 行目は見出し、列は 問題、解答、その他、出典、正解（1 なら正解済み）です。
              cardeno-import --csv で読み込めます（5 列目は読みません）。

  (none)      six-line text as cardeno-import reads it: Shift_JIS, lines ending in CR LF.
              Line 1 holds the record number, line 6 the end mark ("end" on the last).
              Importing it with cardeno-import gives the same set file again
              (with every question marked as not yet answered correctly).
  --utf8      six-line text in UTF-8 (read back with cardeno-import --utf8).
  --csv       CSV in UTF-8 with a byte order mark, so a spreadsheet keeps the Japanese.
              A header row, then the columns question, answer, note, source, mark
              (1: answered correctly). Read back with cardeno-import --csv
              (which ignores the mark).

書き出すのは問題集の最初の問題から "end" の印の付いた問題までです。
書き出すファイルは、全部を書き終えてから置き換えます。失敗したときは元のままです。
Only the set is written: from the first question to the one marked "end".
The output is replaced only once it is completely written; on failure it stays as it was.

終了コード / exit status: 0 成功 success, 1 失敗 failed, 2 使い方の誤り usage error.
)";

// Prints the message with the program name and the short usage to stderr and returns 2, the
// usage-error status; main returns it directly, and endsHere passes it through for an unknown or
// refused option.
int usage(const std::string& message)
{
    std::fprintf(stderr, "cardeno-export: %s\n", message.c_str());
    std::fputs("使い方: cardeno-export [--utf8 | --csv] 問題ファイル 書き出すファイル\n"
               "Usage:  cardeno-export [--utf8 | --csv] SET OUTPUT   (--help で詳しく / for more)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Text is the unset value, so with neither option the six-line Shift_JIS form is written;
    // "--utf8 --csv" is refused, while "--csv --csv" is taken.
    EitherOption<ExportFormat> format("--utf8", ExportFormat::TextUtf8, "--csv", ExportFormat::Csv, ExportFormat::Text);
    // Any other word that starts with "-" and is longer than one character, before "--", ends the
    // reading with an unknown-option error.
    const CommandLine line = readCommandLine(
        argc, argv, [&](std::string_view arg) { return format.take(arg).value_or(OptionTaken::unknown()); });
    // Reading stops at the first help request or bad word, so a later word is never seen: "x
    // --help --bad" shows the help.
    if (const auto status = line.endsHere(Help, usage))
        return *status;
    const std::vector<std::string>& paths = line.paths;
    // "cardeno-export a.cdq" leaves one path, and the command ends here with status 2 without
    // touching any file.
    if (paths.size() != 2)
        return usage("問題ファイルと書き出すファイルを一つずつ指定してください / give one SET and one OUTPUT");

    // paths[0] is the set to read and paths[1] the output; the format is the one the options
    // chose, or Text.
    const auto result = exportSet(paths[0], paths[1], format.value());
    if (result.failed()) {
        // describe gives the cause as text, under a line saying the export failed; status 1.
        std::fprintf(stderr, "書き出せません。\n  %s\n", describe(result).c_str());
        return 1;
    }
    // records counts the questions written, up to and including the one marked "end".
    std::printf("%lld 問を書き出しました: %s\n", static_cast<long long>(result.records), paths[1].c_str());
    // The six-line text has no place for the marks.
    if (result.marked > 0 && format.value() != ExportFormat::Csv)
        std::fprintf(stderr,
                     "注意: 正解の印の付いた問題が %lld 問ありますが、6 行形式には印は書き出されません。"
                     "読み込み直すと、すべて未正解になります。\n",
                     static_cast<long long>(result.marked));
    // The warning about lost marks does not change the status: the export still ends with 0.
    return 0;
}
