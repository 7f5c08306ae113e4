/*
 * Turns a delimited text file into a question set. importCsv reads the whole source, refuses it if
 * it is the target file, settles the encoding from a byte order mark, the caller's choice or a
 * strict UTF-8 check, and parses it with parseCsv. It then drops blank rows and one leading header
 * row, pads each row to four text fields, notes a warning for each field that CP932 cannot hold or
 * that is too wide for its record field, and passes the blocks to writeBlocks. describe and
 * describeRefusal turn a warning or a refusal into message text for the user.
 */
#include "core/exchange/CsvImport.h"

#include "core/system/SameFile.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"
#include "core/system/FailureMessage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Question, answer, note and source: the first four text fields.
constexpr std::size_t CsvColumns = 4;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over the line end at text[i] (CR LF, CR or LF).
std::size_t skipLineEnd(std::string_view text, std::size_t i)
{
    // Callers pass only an index holding CR or LF, so text[i] is in range; a CR followed by LF is
    // consumed as one break, so CR LF files count one line per row like LF files.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        return i + 2;
    return i + 1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// The lead byte fixes the length and the range of the byte after it, as in
// the standard's table of well-formed sequences; later bytes are 80 to BF.
struct Utf8Lead
{
    unsigned char first, last; // lead bytes
    std::size_t length;
    unsigned char low, high; // second byte
};
// A byte of 80 or more that falls in no entry's first..last range finds no lead, and the whole
// text is then rejected.
constexpr Utf8Lead Utf8Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool isValidUtf8(std::string_view s)
{
    // An empty text passes, so Detect treats an empty file as UTF-8.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Bytes below 80 pass one at a time; otherwise the lead fixes how many bytes follow, the
        // first of them checked against low..high and the rest against 80..BF.
        const Utf8Lead* lead = std::find_if(std::begin(Utf8Leads), std::end(Utf8Leads),
                                            [b](const Utf8Lead& l) { return b >= l.first && b <= l.last; });
        // A sequence cut off by the end of the text fails instead of reading past it.
        if (lead == std::end(Utf8Leads) || i + lead->length > s.size())
            return false;
        for (std::size_t j = 1; j < lead->length; ++j) {
            const auto c = static_cast<unsigned char>(s[i + j]);
            if (c < (j == 1 ? lead->low : 0x80) || c > (j == 1 ? lead->high : 0xBF))
                return false;
        }
        i += lead->length;
    }
    return true;
}

// UTF-16 (after its byte order mark) to UTF-8; false when it is not valid.
bool utf16ToUtf8(std::string_view in, bool littleEndian, std::string& out)
{
    iconv_t cd = iconv_open("UTF-8", littleEndian ? "UTF-16LE" : "UTF-16BE");
    // iconv_open returns (iconv_t)-1 when it cannot convert, which is reported as text that cannot
    // be read.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool ok = true;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[4096];
    // Each pass converts into the fixed buffer and appends what was written; E2BIG only means the
    // buffer filled, so the loop goes on from the updated src and left, while any other error,
    // such as an invalid or incomplete sequence, ends with false.
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

// The whole of a regular file; errno on failure.
bool readWhole(const std::string& path, std::string& bytes, int& errorNumber)
{
    // O_CLOEXEC keeps the descriptor from passing to processes started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    struct stat st
    {
    };
    // Only a regular file is read; a directory is reported as EISDIR.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errorNumber = S_ISDIR(st.st_mode) ? EISDIR : errno != 0 ? errno : EINVAL;
        ::close(fd);
        return false;
    }
    bytes.clear();
    // st_size is only a size hint: the loop reads until read returns 0, so the bytes are whatever
    // the file holds while it is read.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried, not treated as failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            errorNumber = errno;
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

std::string trimmedLower(std::string_view s)
{
    // Spaces, tabs and the ideographic space around a word.
    const std::string_view ideographic = "\xE3\x80\x80";
    // Trims until a whole pass changes nothing, because the two kinds of space can alternate: in "
    // " followed by an ideographic space and a word, the ASCII space must go before the
    // ideographic one can be seen.
    for (bool again = true; again;) {
        again = false;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
            s.remove_prefix(1);
            again = true;
        }
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            s.remove_suffix(1);
            again = true;
        }
        if (s.starts_with(ideographic)) {
            s.remove_prefix(ideographic.size());
            again = true;
        }
        if (s.ends_with(ideographic)) {
            s.remove_suffix(ideographic.size());
            again = true;
        }
    }
    std::string out(s);
    // Only ASCII A to Z are lowered, so the bytes of multi-byte characters pass unchanged.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::size_t countOf(std::string_view s, char c) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), c)); }

} // namespace

CsvParse parseCsv(std::string_view text, CsvSeparator separator)
{
    const char sep = static_cast<char>(separator);
    CsvParse out;
    // line counts every line of the text, comment lines and breaks inside quoted fields included,
    // so each row keeps the line it starts on.
    std::int64_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Only a '#' as the first character of a row makes a comment line; after a separator or
        // inside a field it is text.
        if (text[i] == '#') {
            while (i < n && !isLineEnd(text[i]))
                ++i;
            if (i < n)
                i = skipLineEnd(text, i);
            ++line;
            continue;
        }
        CsvRow row;
        row.line = line;
        for (;;) {
            std::string cell;
            // A quote opens a quoted field only as the first character of a cell; a quote later in
            // an unquoted cell is kept as text.
            if (i < n && text[i] == '"') {
                const std::int64_t opened = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        out.error = CsvParse::Error::UnterminatedQuote;
                        // The error names the line where the quote opened and the 1-based column
                        // of its cell: an unclosed third cell gives column 3.
                        out.errorLine = opened;
                        out.errorColumn = static_cast<std::int64_t>(row.cells.size()) + 1;
                        return out;
                    }
                    const char c = text[i];
                    if (c == '"') {
                        // A doubled quote inside a quoted field stands for one quote character.
                        if (i + 1 < n && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (isLineEnd(c)) {
                        // One line break in the field, whatever the file's line ends.
                        cell += '\n';
                        i = skipLineEnd(text, i);
                        ++line;
                        continue;
                    }
                    cell += c;
                    ++i;
                }
                // After the closing quote only a separator, a line end or the end of text may
                // follow: "ab"c gives TextAfterQuote in column 1.
                if (i < n && text[i] != sep && !isLineEnd(text[i])) {
                    out.error = CsvParse::Error::TextAfterQuote;
                    out.errorLine = line;
                    out.errorColumn = static_cast<std::int64_t>(row.cells.size()) + 1;
                    return out;
                }
            } else {
                // An unquoted cell runs to the next separator or line end, its spaces kept.
                const std::size_t start = i;
                while (i < n && text[i] != sep && !isLineEnd(text[i]))
                    ++i;
                cell.assign(text.substr(start, i - start));
            }
            row.cells.push_back(std::move(cell));
            // A separator at the very end of the text still continues, so a last empty cell is
            // added: a, gives two cells, a and the empty one.
            if (i < n && text[i] == sep) {
                ++i;
                continue;
            }
            // An empty line becomes a row with one empty cell, which importCsv drops.
            if (i < n) {
                i = skipLineEnd(text, i);
                ++line;
            }
            break;
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

bool isHeaderRow(const std::vector<std::string>& cells)
{
    static constexpr std::string_view questionWords[]
        = {"question", "questions", "front", "term", "word", "q", "問題", "質問", "問い", "表", "表面", "単語", "用語"};
    static constexpr std::string_view answerWords[] = {
        "answer", "answers", "back", "definition", "meaning", "a", "解答", "答え", "回答", "意味", "裏", "裏面", "訳"};
    // Fewer than two cells cannot be a header; only the first two are compared, after trimming and
    // lowering, so both Question,Answer and " q , A " are headers.
    if (cells.size() < 2)
        return false;
    const auto in = [](const auto& words, const std::string& cell) {
        const std::string w = trimmedLower(cell);
        return std::find(std::begin(words), std::end(words), w) != std::end(words);
    };
    return in(questionWords, cells[0]) && in(answerWords, cells[1]);
}

CsvImportResult importCsv(const std::string& sourcePath, const std::string& targetPath, CsvSeparator separator,
                          CsvEncoding encoding)
{
    using Refusal = CsvImportResult::Refusal;
    CsvImportResult result;

    std::string bytes;
    // The source is read whole before the same-file check, so an unreadable source is refused as
    // OpenSource first.
    if (!readWhole(sourcePath, bytes, result.errorNumber)) {
        result.refusal = Refusal::OpenSource;
        result.path = sourcePath;
        return result;
    }
    // Writing the set over the text it comes from would lose the text.
    if (sameFile(sourcePath, targetPath)) {
        result.refusal = Refusal::SameFile;
        result.path = targetPath;
        return result;
    }

    std::string_view text = bytes;
    std::string converted;
    // A byte order mark outranks the caller's choice: a UTF-8 mark is stripped, a UTF-16 mark in
    // either byte order (told apart by the first byte) is converted, and in all three cases the
    // text is taken as UTF-8.
    if (text.starts_with("\xEF\xBB\xBF")) {
        result.byteOrderMark = true;
        result.encoding = SourceEncoding::Utf8;
        text.remove_prefix(3);
    } else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        result.byteOrderMark = true;
        result.encoding = SourceEncoding::Utf8;
        if (!utf16ToUtf8(text.substr(2), text[0] == '\xFF', converted)) {
            result.refusal = Refusal::BadUtf16;
            result.path = sourcePath;
            return result;
        }
        text = converted;
    } else if (encoding == CsvEncoding::Utf8 || (encoding == CsvEncoding::Detect && isValidUtf8(text))) {
        result.encoding = SourceEncoding::Utf8;
    } else {
        result.encoding = SourceEncoding::Cp932;
    }
    const bool utf8 = result.encoding == SourceEncoding::Utf8;

    CsvParse parsed = parseCsv(text, separator);
    // A parse error refuses the whole import before writeBlocks runs, so nothing is written.
    if (parsed.error != CsvParse::Error::None) {
        result.refusal
            = parsed.error == CsvParse::Error::UnterminatedQuote ? Refusal::UnterminatedQuote : Refusal::TextAfterQuote;
        result.line = parsed.errorLine;
        result.column = parsed.errorColumn;
        result.path = sourcePath;
        return result;
    }

    std::vector<ImportBlock> blocks;
    blocks.reserve(parsed.rows.size());
    for (auto& row : parsed.rows) {
        // Rows whose cells are all empty, such as blank lines or lines of separators only, are
        // skipped and are not taken as the first row for the header test.
        if (std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& c) { return c.empty(); }))
            continue;
        // Only the first row kept is tested as a header, and only once; CP932 text has its first
        // two cells decoded with Cp932::decode before they are compared with the word lists.
        if (blocks.empty() && !result.headerSkipped) {
            std::vector<std::string> head(row.cells.begin(),
                                          row.cells.begin() + std::min<std::size_t>(2, row.cells.size()));
            if (!utf8)
                for (auto& c : head)
                    c = Cp932::decode(c);
            if (isHeaderRow(head)) {
                result.headerSkipped = true;
                continue;
            }
        }
        // Short rows are padded with empty cells to four; cells after the fourth are not written.
        row.cells.resize(std::max<std::size_t>(row.cells.size(), CsvColumns));
        for (std::size_t c = 0; c < CsvColumns; ++c) {
            const std::string& cell = row.cells[c];
            // Warnings are judged on the CP932 bytes that will be written: for UTF-8 input each
            // character CP932 cannot hold becomes '?', so a rise in the count of '?' after
            // encoding, say from one to two, marks such a character.
            const std::string encoded = utf8 ? Cp932::encode(cell) : std::string();
            const std::string& field = utf8 ? encoded : cell;
            const int column = static_cast<int>(c) + 1;
            if (utf8 && countOf(encoded, '?') > countOf(cell, '?'))
                result.warnings.push_back({CsvWarning::Kind::Unrepresentable, row.line, column});
            // wholeCharacterPrefix gives the length that fits the record field's width without
            // splitting a character; anything shorter than the whole field means it does not fit.
            if (Cp932::wholeCharacterPrefix(field, QuestionRecord::TextFields[c].width) < field.size())
                result.warnings.push_back({CsvWarning::Kind::Cut, row.line, column});
        }
        // The blocks keep the text as parsed, UTF-8 or CP932, with the source line of each row.
        blocks.push_back({std::move(row.cells[0]), std::move(row.cells[1]), std::move(row.cells[2]),
                          std::move(row.cells[3]), std::string(), row.line});
    }
    // Only the last block gets the end mark; when every row is blank or a header, there is no
    // block to mark.
    if (!blocks.empty())
        blocks.back().endMark = "end";

    result.writing = writeBlocks(blocks, targetPath, result.encoding);
    return result;
}

std::string describe(const CsvWarning& w)
{
    // The column is clamped into the names table, so a column past 4 takes the last name and one
    // below 1 the empty name, while the number shown stays the real column.
    static constexpr const char* names[] = {"", "問題", "解答", "その他", "出典"};
    const std::string where = std::to_string(w.line) + " 行目: " + names[std::clamp(w.column, 0, 4)] + "（"
        + std::to_string(w.column) + " 列目）";
    switch (w.kind) {
    case CsvWarning::Kind::Cut:
        return where + "が長すぎるため、"
            + std::to_string(QuestionRecord::TextFields[static_cast<std::size_t>(std::clamp(w.column, 1, 4) - 1)].width)
            + " バイトに収まるよう文字の切れ目で切り詰めました。";
    case CsvWarning::Kind::Unrepresentable:
        return where + "にシフト JIS で書けない文字があり、「?」にしました。";
    }
    return {};
}

std::string describeRefusal(const CsvImportResult& r)
{
    using Refusal = CsvImportResult::Refusal;
    const std::string nothing = "何も書き込んでいません。";
    // The errno reason is added in brackets only when one was recorded; refusals without it, such
    // as a parse error, carry no reason.
    const std::string because = r.errorNumber != 0 ? "（" + withoutFullStop(reasonText(r.errorNumber)) + "）" : "";
    switch (r.refusal) {
    case Refusal::None:
        return {};
    case Refusal::OpenSource:
        return "読み込むファイルを開けません: " + r.path + because + "。" + nothing;
    case Refusal::SameFile:
        return "書き込むファイルが読み込むファイルと同じです: " + r.path + "。" + nothing;
    case Refusal::BadUtf16:
        return "UTF-16 の印 (BOM) がありますが、UTF-16 として読めません: " + r.path + "。" + nothing;
    case Refusal::UnterminatedQuote:
        return std::to_string(r.line) + " 行目（" + std::to_string(r.column)
            + " 列目）で始まる引用符 (\") が、ファイルの終わりまで閉じられていません。" + nothing;
    case Refusal::TextAfterQuote:
        return std::to_string(r.line) + " 行目（" + std::to_string(r.column)
            + " 列目）: 閉じた引用符 (\") の後に、区切り文字でも行の終わりでもない文字があります。"
              "引用符を値に含めるときは \"\" と二つ重ねてください。"
            + nothing;
    }
    return {};
}
