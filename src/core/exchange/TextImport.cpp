#include "core/exchange/TextImport.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"
#include "core/sets/SetFile.h"
#include "core/system/FailureMessage.h"
#include "core/system/LineReader.h"
#include "core/system/RecordFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int LinesPerBlock = 6;

// Bytes of a line worth keeping for a field: one more than the width decides
// the cut of a code page 932 line; a UTF-8 character takes at most four bytes
// and gives at least one ("?" for one the code page lacks), so four times the
// width and a character more are plenty there.
std::size_t keepFor(std::size_t width, SourceEncoding encoding)
{
    if (width == 0)
        return 0;
    return encoding == SourceEncoding::Cp932 ? width + 1 : 4 * width + 8;
}

void putField(QuestionRecord& record, const QuestionRecord::TextField& field, const std::string& line,
              SourceEncoding encoding)
{
    char* dest = reinterpret_cast<char*>(record.data()) + field.offset;
    if (encoding == SourceEncoding::Utf8) {
        Cp932::writeFixedWidth(line, dest, field.width);
        return;
    }
    const std::size_t n = Cp932::wholeCharacterPrefix(line, field.width);
    std::memcpy(dest, line.data(), n);
    std::memset(dest + n, ' ', field.width - n);
}

// Record k of the target from the texts of its block: `No` k (signed 16-bit,
// so from block 32768 on it stays at 32767), each text cut or padded to its
// field, `Correct` "0" (not yet known). False when the number was capped.
bool buildRecord(QuestionRecord& record, std::int64_t k, const std::array<const std::string*, 5>& texts,
                 SourceEncoding encoding)
{
    record.setNumber(static_cast<std::int16_t>(std::min<std::int64_t>(k, MaxQuestions)));
    for (std::size_t i = 0; i < texts.size(); ++i)
        putField(record, QuestionRecord::TextFields[i], *texts[i], encoding);
    reinterpret_cast<char*>(record.data())[QuestionRecord::CorrectOffset] = '0';
    return k <= MaxQuestions;
}

class Failures
{
public:
    explicit Failures(ImportResult& result) : m_result(result) {}

    void add(ImportFailure::Step step, std::int64_t block, std::int64_t line, std::string path, int errorNumber,
             ImportFailure::Cause cause = ImportFailure::Cause::System)
    {
        add({step, block, line, std::move(path), errorNumber, cause, ImportFailure::RecordNow::NotAbout});
    }
    void add(ImportFailure::Step step, std::int64_t block, std::int64_t line, std::string path, int errorNumber,
             ImportFailure::RecordNow record)
    {
        add({step, block, line, std::move(path), errorNumber, ImportFailure::Cause::System, record});
    }

private:
    void add(ImportFailure failure)
    {
        ++m_result.failureCount;
        if (m_result.failures.size() < ImportResult::MaxKept)
            m_result.failures.push_back(std::move(failure));
    }

private:
    ImportResult& m_result;
};

// Records on their way to the target. Consecutive records go out together,
// since one system call per record would cost more than all the rest of the
// import; a run that fails part way is written again record by record, so
// exactly the records that cannot be written are missing and remembered.
//
// A write may stop part way through a record. A record that was in the file
// before gets its old bytes back; one behind the old end is cut off again.
// So no record is left half new, and the failure says what record k now is.
class RecordRun
{
public:
    static constexpr std::int64_t Capacity = 256;

    RecordRun(RecordFile& file, ImportResult& result, Failures& failures)
        : m_file(file),
          m_result(result),
          m_failures(failures),
          m_bytes(Capacity * QuestionRecord::Size),
          m_old(Capacity * QuestionRecord::Size)
    {
        m_oldLength = std::max<std::int64_t>(0, m_file.size());
        m_oldRecords = m_oldLength / static_cast<std::int64_t>(QuestionRecord::Size);
    }

    void add(std::int64_t k, const QuestionRecord& record)
    {
        if (m_count > 0 && k != m_first + m_count)
            flush();
        if (m_count == 0)
            m_first = k;
        std::memcpy(m_bytes.data() + m_count * QuestionRecord::Size, record.data(), QuestionRecord::Size);
        if (++m_count == Capacity)
            flush();
    }

    void flush()
    {
        if (m_count == 0)
            return;
        // The old bytes of the records about to be overwritten, to put back
        // after a failure. A new file has none, so the usual import reads nothing.
        const std::int64_t oldInRun = std::clamp<std::int64_t>(m_oldRecords - m_first + 1, 0, m_count);
        std::vector<bool> haveOld(static_cast<std::size_t>(oldInRun), false);
        for (std::int64_t i = 0; i < oldInRun; ++i)
            haveOld[static_cast<std::size_t>(i)]
                = m_file.read(m_first + i, m_old.data() + i * QuestionRecord::Size) == RecordFile::ReadResult::Record;

        const std::int64_t done = m_file.writeRecords(m_first, m_bytes.data(), m_count);
        m_result.recordsWritten += done;
        for (std::int64_t i = done; i < m_count; ++i) {
            const std::int64_t k = m_first + i;
            if (m_file.write(k, m_bytes.data() + i * QuestionRecord::Size)) {
                ++m_result.recordsWritten;
                continue;
            }
            const auto f = FileFailure::of(FileFailure::Kind::Write, m_file);
            const bool old = i < oldInRun && haveOld[static_cast<std::size_t>(i)];
            const auto state = old ? restore(k, m_old.data() + i * QuestionRecord::Size) : cutBack(k);
            m_failures.add(ImportFailure::Step::WriteRecord, k, (k - 1) * LinesPerBlock + 1, f.path, f.errorNumber,
                           state);
        }
        m_count = 0;
    }

    // After the last write: a record cut back to nothing reads as a record of
    // zero bytes when a later one was written behind it.
    void settle(std::vector<ImportFailure>& failures)
    {
        const std::int64_t records = m_file.recordCount();
        for (auto& f : failures)
            if (f.step == ImportFailure::Step::WriteRecord && f.record == ImportFailure::RecordNow::Absent
                && f.block <= records)
                f.record = ImportFailure::RecordNow::Zeros;
    }

private:
    ImportFailure::RecordNow restore(std::int64_t k, const std::byte* old)
    {
        using Now = ImportFailure::RecordNow;
        const int errorNumber = errno;
        Now now = Now::Damaged;
        std::array<std::byte, QuestionRecord::Size> check{};
        if (m_file.write(k, old) && m_file.read(k, check.data()) == RecordFile::ReadResult::Record
            && std::memcmp(check.data(), old, QuestionRecord::Size) == 0)
            now = Now::Unchanged;
        errno = errorNumber;
        return now;
    }

    // Takes back what a failed write appended, never more than was there
    // before the import.
    ImportFailure::RecordNow cutBack(std::int64_t k)
    {
        using Now = ImportFailure::RecordNow;
        const std::int64_t keep = std::max(m_oldLength, (k - 1) * static_cast<std::int64_t>(QuestionRecord::Size));
        const std::int64_t length = m_file.size();
        if (length > keep && !m_file.cutBackTo(keep))
            return Now::Damaged;
        return Now::Absent;
    }

    RecordFile& m_file;
    ImportResult& m_result;
    Failures& m_failures;
    std::vector<std::byte> m_bytes;
    std::vector<std::byte> m_old;
    std::int64_t m_first = 0;
    std::int64_t m_count = 0;
    std::int64_t m_oldLength = 0;
    std::int64_t m_oldRecords = 0;
};

} // namespace

ImportResult importText(const std::string& sourcePath, const std::string& targetPath, SourceEncoding encoding)
{
    using Step = ImportFailure::Step;
    ImportResult result;
    Failures failures(result);

    // 1. The source.
    LineReader source;
    if (!source.open(sourcePath))
        failures.add(Step::OpenSource, 0, 0, sourcePath, source.errorNumber(),
                     source.errorNumber() ? ImportFailure::Cause::System : ImportFailure::Cause::NotRegularFile);

    // 2. The target, created when absent and never shortened. Writing records
    // over the source while reading it would ruin both, so the source itself
    // is never taken as the target.
    RecordFile target(QuestionRecord::Size);
    const bool sameFile = source.isOpen() && source.isFile(targetPath);
    const bool targetOpen = !sameFile && target.open(targetPath);
    if (sameFile) {
        failures.add(Step::OpenTarget, 0, 0, targetPath, 0, ImportFailure::Cause::SameAsSource);
    } else if (!targetOpen) {
        const auto f = FileFailure::of(FileFailure::Kind::Open, target);
        failures.add(Step::OpenTarget, 0, 0, targetPath, f.errorNumber);
    }

    // 3., 4. The blocks. A source that is not open counts as being at its end.
    std::int64_t k = 1;
    std::array<std::string, LinesPerBlock> lines;
    QuestionRecord record;
    RecordRun run(target, result, failures);
    for (;; ++k) {
        if (source.atEnd()) {
            if (source.isOpen() && source.failed())
                failures.add(Step::TestEnd, 0, (k - 1) * LinesPerBlock, sourcePath, source.errorNumber());
            break;
        }
        ++result.blocks;
        bool endedInside = false;
        for (int i = 0; i < LinesPerBlock; ++i) {
            const std::int64_t lineNo = (k - 1) * LinesPerBlock + i + 1;
            switch (
                source.readLine(lines[i], i == 0 ? 0 : keepFor(QuestionRecord::TextFields[i - 1].width, encoding))) {
            case LineReader::Result::Line:
                break;
            case LineReader::Result::PastEnd:
                // One failure for the rest of the block, at its first missing line.
                if (!endedInside)
                    failures.add(Step::SourceEndsInBlock, k, lineNo, sourcePath, 0);
                endedInside = true;
                break;
            case LineReader::Result::Failed:
                failures.add(Step::ReadLine, k, lineNo, sourcePath, source.errorNumber());
                break;
            }
        }

        if (!buildRecord(record, k, {&lines[1], &lines[2], &lines[3], &lines[4], &lines[5]}, encoding)
            && k == MaxQuestions + 1)
            failures.add(Step::NumberTooLarge, k, (k - 1) * LinesPerBlock + 1, sourcePath, 0);

        // Record k. A target that failed to open was reported once; its writes are not.
        if (targetOpen)
            run.add(k, record);
    }
    if (targetOpen) {
        run.flush();
        run.settle(result.failures);
    }

    // 5. Close the source, then the target.
    source.close();
    target.close();
    // Writes go out in runs: put what failed back in the order of the source.
    std::stable_sort(result.failures.begin(), result.failures.end(),
                     [](const ImportFailure& a, const ImportFailure& b) { return a.line < b.line; });
    return result;
}

ImportResult writeBlocks(const std::vector<ImportBlock>& blocks, const std::string& targetPath, SourceEncoding encoding)
{
    using Step = ImportFailure::Step;
    ImportResult result;
    Failures failures(result);
    RecordFile target(QuestionRecord::Size);
    if (!target.open(targetPath)) {
        const auto f = FileFailure::of(FileFailure::Kind::Open, target);
        failures.add(Step::OpenTarget, 0, 0, targetPath, f.errorNumber);
        return result;
    }
    QuestionRecord record;
    RecordRun run(target, result, failures);
    std::int64_t k = 0;
    for (const auto& block : blocks) {
        ++k;
        ++result.blocks;
        if (!buildRecord(record, k, {&block.question, &block.answer, &block.note, &block.source, &block.endMark},
                         encoding)
            && k == MaxQuestions + 1)
            failures.add(Step::NumberTooLarge, k, block.line, targetPath, 0);
        run.add(k, record);
    }
    run.flush();
    target.close();
    // The run numbers lines as six-line blocks; name the block's own line.
    for (auto& f : result.failures)
        if (f.step == Step::WriteRecord && f.block >= 1 && f.block <= static_cast<std::int64_t>(blocks.size()))
            f.line = blocks[static_cast<std::size_t>(f.block - 1)].line;
    std::stable_sort(result.failures.begin(), result.failures.end(),
                     [](const ImportFailure& a, const ImportFailure& b) { return a.line < b.line; });
    return result;
}

std::string describe(const ImportFailure& f)
{
    using Step = ImportFailure::Step;
    using Cause = ImportFailure::Cause;
    const auto because = [&f]() -> std::string {
        std::string reason;
        switch (f.cause) {
        case Cause::System:
            reason = reasonText(f.errorNumber);
            break;
        case Cause::NotRegularFile:
            reason = "通常のファイルではありません。";
            break;
        case Cause::SameAsSource:
            reason = "読み込むファイルと同じファイルです。";
            break;
        }
        reason = withoutFullStop(reason);
        return reason.empty() ? std::string() : "（" + reason + "）";
    };
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    const auto recordNow = [&f, &n]() -> std::string {
        using Now = ImportFailure::RecordNow;
        const std::string r = "レコード " + n(f.block);
        switch (f.record) {
        case Now::NotAbout:
            break;
        case Now::Unchanged:
            return r + " は前の内容のままです。";
        case Now::Absent:
            return r + " はありません。";
        case Now::Zeros:
            return r + " は空（すべて 0 のバイト）です。";
        case Now::Damaged:
            return r + " は一部だけ書き換わり、壊れています。";
        }
        return {};
    };
    switch (f.step) {
    case Step::OpenSource:
        return "読み込むファイルを開けません: " + f.path + because();
    case Step::OpenTarget:
        return "書き込むファイルを開けません: " + f.path + because() + "。何も書き込んでいません。";
    case Step::TestEnd:
        return n(f.line) + " 行目の後、ファイルの終わりを確かめられません" + because() + "。";
    case Step::ReadLine:
        return n(f.line) + " 行目（ブロック " + n(f.block) + " の " + n((f.line - 1) % LinesPerBlock + 1)
            + " 行目）を読み込めません" + because() + "。";
    case Step::SourceEndsInBlock:
        return "ブロック " + n(f.block) + " の途中でファイルが終わっています: " + n(f.line) + " 行目から "
            + n(f.block * LinesPerBlock) + " 行目がありません（足りない行は空にしました）。";
    case Step::NumberTooLarge:
        return "ブロックが " + n(MaxQuestions) + " を超えています: ブロック " + n(f.block) + "（" + n(f.line)
            + " 行目から）より後の番号（No）は " + n(MaxQuestions) + " のままです。";
    case Step::WriteRecord:
        return "ブロック " + n(f.block) + "（" + n(f.line) + " 行目から）をレコード " + n(f.block) + " に書き込めません"
            + because() + "。" + recordNow();
    }
    return {};
}

std::string importFailureMessage(const ImportResult& result, std::size_t maxLines)
{
    std::string message = "ファイルを読み込めません。";
    const std::size_t shown = std::min(maxLines, result.failures.size());
    for (std::size_t i = 0; i < shown; ++i)
        message += "\n" + describe(result.failures[i]);
    const auto more = result.failureCount - static_cast<std::int64_t>(shown);
    if (more > 0)
        message += "\nほか " + std::to_string(more) + " 件";
    return message;
}
