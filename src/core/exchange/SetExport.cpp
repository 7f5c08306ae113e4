#include "core/exchange/SetExport.h"

#include "core/system/SameFile.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"
#include "core/sets/SetFile.h"
#include "core/system/FailureMessage.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Field = QuestionRecord::TextField;
constexpr const auto& Fields = QuestionRecord::TextFields;

// The stored bytes of a field without the padding spaces, which the import
// puts back.
std::string_view stored(const QuestionRecord& r, const Field& f)
{
    std::string_view s(reinterpret_cast<const char*>(r.data()) + f.offset, f.width);
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// A field as a spreadsheet cell: up to a NUL, which ends the text on screen
// as well and which no spreadsheet wants.
std::string cellText(std::string_view bytes) { return Cp932::decode(bytes.substr(0, bytes.find('\0'))); }

std::string csvCell(const std::string& s, bool first)
{
    const bool quote = s.find_first_of(",\"\r\n") != std::string::npos || (first && s.starts_with('#'))
        || (!s.empty() && (s.front() == ' ' || s.back() == ' ' || s.front() == '\t' || s.back() == '\t'));
    if (!quote)
        return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// Writes bytes to a new file beside path and puts it in place of path, so a
// reader never sees half a file and a failure leaves path as it was.
bool replaceFile(const std::string& path, const std::string& bytes, int& errorNumber)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    // mkstemp makes the file private; give it what a plain new file would get.
    struct stat st
    {
    };
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            if (n == 0)
                errno = EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok)
        ok = ::fsync(fd) == 0;
    if (!ok)
        errorNumber = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        errorNumber = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        errorNumber = errno;
    }
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace

ExportResult exportSet(const std::string& setPath, const std::string& outputPath, ExportFormat format)
{
    using Failure = ExportResult::Failure;
    ExportResult result;

    // Read only: exporting never creates or changes the set.
    SetFile set;
    if (!set.open(setPath, RecordFile::Mode::ReadOnly)) {
        const auto f = set.failure(FileFailure::Kind::Open);
        result.failure = Failure::OpenSet;
        result.path = setPath;
        result.errorNumber = f.errorNumber;
        return result;
    }
    std::vector<QuestionRecord> records;
    const auto readFailure = set.scan([&records](std::int32_t, const QuestionRecord& r) {
        records.push_back(r);
        return true;
    });
    set.close();
    if (readFailure) {
        result.failure = Failure::ReadSet;
        result.path = setPath;
        result.errorNumber = readFailure.errorNumber;
        return result;
    }
    if (sameFile(setPath, outputPath)) {
        result.failure = Failure::SameFile;
        result.path = outputPath;
        return result;
    }

    std::string out;
    out.reserve(records.size() * 300 + 64);
    if (format == ExportFormat::Csv)
        out += "\xEF\xBB\xBF"
               "問題,解答,その他,出典,正解\r\n";
    std::int64_t k = 0;
    for (const auto& r : records) {
        ++k;
        if (r.isKnown())
            ++result.marked;
        if (format == ExportFormat::Csv) {
            for (std::size_t i = 0; i < 4; ++i)
                out += csvCell(cellText(stored(r, Fields[i])), i == 0) + ',';
            // Never empty, so no row reads as an empty one and gets skipped.
            out += r.isKnown() ? "1\r\n" : "0\r\n";
            continue;
        }
        out += std::to_string(k) + "\r\n";
        for (std::size_t i = 0; i < Fields.size(); ++i) {
            const std::string_view bytes = stored(r, Fields[i]);
            // A CR would end the line early; the import could not read the block back.
            if (bytes.find('\r') != std::string_view::npos) {
                result.failure = Failure::LineEndInField;
                result.path = setPath;
                result.record = k;
                result.column = static_cast<int>(i) + 1;
                return result;
            }
            out += format == ExportFormat::TextUtf8 ? Cp932::decode(bytes) : std::string(bytes);
            out += "\r\n";
        }
    }

    if (!replaceFile(outputPath, out, result.errorNumber)) {
        result.failure = Failure::WriteOutput;
        result.path = outputPath;
        return result;
    }
    result.records = k;
    return result;
}

std::string describe(const ExportResult& r)
{
    using Failure = ExportResult::Failure;
    std::string because;
    if (r.errorNumber != 0) {
        because = reasonText(r.errorNumber);
        if (because.ends_with("。"))
            because.resize(because.size() - std::strlen("。"));
        because = "（" + because + "）";
    }
    static constexpr const char* names[] = {"", "問題", "解答", "その他", "出典", "終わりの印"};
    switch (r.failure) {
    case Failure::None:
        return {};
    case Failure::OpenSet:
        return "問題ファイルを開けません: " + r.path + because + "。";
    case Failure::ReadSet:
        return "問題ファイルを読み込めません: " + r.path + because + "。";
    case Failure::SameFile:
        return "書き出すファイルが問題ファイルと同じです: " + r.path + "。何も書き出していません。";
    case Failure::LineEndInField:
        return "レコード " + std::to_string(r.record) + " の" + names[r.column < 0 || r.column > 5 ? 0 : r.column]
            + "に改行 (CR) があり、6 行形式では書き出せません。--csv で書き出してください。何も書き出していません。";
    case Failure::WriteOutput:
        return "書き出すファイルに書き込めません: " + r.path + because + "。何も書き出していません。";
    }
    return {};
}
