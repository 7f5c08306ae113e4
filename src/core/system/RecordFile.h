#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file of fixed-length records numbered from 1, opened for one operation
// and closed again. Opening never shortens the file; a trailing piece shorter
// than a record is no record.
class RecordFile
{
public:
    enum class Mode { ReadWrite, ReadOnly, ReadWriteExisting };
    enum class ReadResult { Record, NoRecord, Failed };

    explicit RecordFile(std::size_t recordLength);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // ReadWrite creates the file when absent; ReadOnly and ReadWriteExisting
    // never create it.
    [[nodiscard]] bool open(const std::string& path, Mode mode = Mode::ReadWrite);
    bool isOpen() const { return m_fd >= 0; }
    void close();

    // Reads record k into buffer (recordLength bytes). NoRecord when the file
    // holds no whole record at k; that also turns the end-of-file indicator on.
    [[nodiscard]] ReadResult read(std::int64_t k, void* buffer);
    [[nodiscard]] bool write(std::int64_t k, const void* buffer);
    // Writes one byte at offset within record k, which the file must hold.
    // One byte goes out whole or not at all, so a failure leaves the record
    // as it was.
    [[nodiscard]] bool writeByte(std::int64_t k, std::size_t offset, std::byte value);
    // Writes count records from first on, from buffer (count * recordLength
    // bytes) in as few calls as the system allows. Returns how many whole
    // records, from first on, were written before a failure: count when all
    // were.
    [[nodiscard]] std::int64_t writeRecords(std::int64_t first, const void* buffer, std::int64_t count);
    bool eof() const { return m_eof; }

    std::size_t recordLength() const { return m_length; }
    // Whole records in the file as it stands now.
    std::int64_t recordCount();
    // The file's length in bytes; -1 when it cannot be found out.
    std::int64_t size();
    // Cuts the file to length bytes: only for taking back what this opening
    // appended.
    [[nodiscard]] bool cutBackTo(std::int64_t length);

    // The last failure: errno and what was being done, for the caller's message.
    int errorNumber() const { return m_errno; }
    const std::string& errorAction() const { return m_action; }
    std::string errorText() const;
    const std::string& path() const { return m_path; }

    // Makes writes fail with this errno once afterBytes more bytes have gone
    // out (errorNumber 0: writes work again). A write that reaches the limit
    // stops part way, as on a full disk. With failingCalls > 0 only that many
    // system calls fail, then writes work again. Root may write anywhere, so
    // tests cannot rely on permissions for this.
    static void failWritesForTesting(int errorNumber, std::int64_t afterBytes = 0, int failingCalls = -1);

private:
    bool fail(const char* action);
    bool fillWindow(std::int64_t offset);
    bool readDirect(std::int64_t offset, void* buffer, ReadResult& result);

    std::size_t m_length;
    int m_fd = -1;
    bool m_eof = false;
    std::string m_path;
    int m_errno = 0;
    std::string m_action;
    // A read-ahead window of the file, [m_windowStart, m_windowStart +
    // m_windowSize), used while a caller walks forward; other reads bypass
    // it. Lives only while the file is open.
    std::vector<std::byte> m_window;
    std::int64_t m_windowStart = 0;
    std::size_t m_windowSize = 0;
};

// Tests: every write fails with errorNumber while this lives.
class FailingWritesForTesting
{
public:
    explicit FailingWritesForTesting(int errorNumber, std::int64_t afterBytes = 0, int failingCalls = -1)
    {
        RecordFile::failWritesForTesting(errorNumber, afterBytes, failingCalls);
    }
    ~FailingWritesForTesting() { RecordFile::failWritesForTesting(0); }
    FailingWritesForTesting(const FailingWritesForTesting&) = delete;
    FailingWritesForTesting& operator=(const FailingWritesForTesting&) = delete;
};
