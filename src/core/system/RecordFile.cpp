/*
 * Reads and writes fixed-length records over a POSIX descriptor with positional I/O; record k lies
 * at byte (k - 1) * length. Forward reads are served from a read-ahead window of up to 64 KiB.
 * Each write patches that window or drops it, so it never shows stale bytes. All writes go through
 * putBytes, where three globals set by tests can make them fail. Every failure stores errno and
 * the action through fail for the caller's message.
 */
#include "core/system/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t ReadAhead = 64 * 1024;
// The errno to inject (0: none), the bytes still allowed out before writes fail, and the count of
// failing calls left (-1: no limit).
int g_writeFault = 0;
std::int64_t g_writeBudget = 0;
int g_failingCalls = -1;

// pwrite, or the failure a test asked for: bytes up to the budget go out, then
// every write fails, so a test can stop a write part way.
ssize_t putBytes(int fd, const void* buffer, std::size_t n, std::int64_t offset)
{
    if (g_writeFault) {
        if (g_writeBudget <= 0) {
            errno = g_writeFault;
            // When a count was given, the last failing call turns the fault off, so later writes
            // work again.
            if (g_failingCalls > 0 && --g_failingCalls == 0)
                g_writeFault = 0;
            return -1;
        }
        // For example, a budget of 10 with n = 64 sends out only 10 bytes; the budget then reaches
        // 0 and the next call fails.
        n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), g_writeBudget));
    }
    const ssize_t put = ::pwrite(fd, buffer, n, static_cast<off_t>(offset));
    if (g_writeFault && put > 0)
        g_writeBudget -= put;
    return put;
}
} // namespace

void RecordFile::failWritesForTesting(int errorNumber, std::int64_t afterBytes, int failingCalls)
{
    g_writeFault = errorNumber;
    g_writeBudget = afterBytes;
    g_failingCalls = failingCalls;
}

RecordFile::RecordFile(std::size_t recordLength) : m_length(recordLength) {}

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const std::string& path, Mode mode)
{
    close();
    m_path = path;
    m_eof = false;
    m_errno = 0;
    m_action.clear();
    // ReadWrite adds O_CREAT, and ReadWriteExisting is O_RDWR without it. No mode truncates, so
    // opening never shortens the file.
    const int access = mode == Mode::ReadWrite ? (O_RDWR | O_CREAT) : mode == Mode::ReadOnly ? O_RDONLY : O_RDWR;
    const int flags = access | O_CLOEXEC;
    do {
        m_fd = ::open(path.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return fail("open");
    struct stat st
    {
    };
    // A directory can be opened read-only, so fstat catches it and the open fails with EISDIR.
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        errno = EISDIR;
        return fail("open");
    }
    return true;
}

void RecordFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_windowSize = 0;
}

// Returns false so callers can write return fail(...). It reads errno, so it must run before
// anything else changes errno.
bool RecordFile::fail(const char* action)
{
    m_errno = errno;
    m_action = action;
    return false;
}

std::string RecordFile::errorText() const { return m_errno ? std::string(std::strerror(m_errno)) : std::string(); }

// Fills the window from offset, looping over short reads until it is full or the file ends. Near
// the end the window can be shorter than ReadAhead; on an error it is left empty.
bool RecordFile::fillWindow(std::int64_t offset)
{
    m_window.resize(ReadAhead);
    m_windowStart = offset;
    m_windowSize = 0;
    while (m_windowSize < ReadAhead) {
        const ssize_t got = ::pread(m_fd, m_window.data() + m_windowSize, ReadAhead - m_windowSize,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(m_windowSize)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_windowSize = 0;
            return fail("read");
        }
        if (got == 0)
            break;
        m_windowSize += static_cast<std::size_t>(got);
    }
    return true;
}

// Reads one record straight into the caller's buffer. An end before the record is whole gives
// NoRecord and sets eof, even though some bytes may already be in buffer.
bool RecordFile::readDirect(std::int64_t offset, void* buffer, ReadResult& result)
{
    auto* out = static_cast<std::byte*>(buffer);
    std::size_t done = 0;
    while (done < m_length) {
        const ssize_t got = ::pread(m_fd, out + done, m_length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result = ReadResult::Failed;
            return fail("read");
        }
        if (got == 0) {
            m_eof = true;
            result = ReadResult::NoRecord;
            return true;
        }
        done += static_cast<std::size_t>(got);
    }
    result = ReadResult::Record;
    return true;
}

RecordFile::ReadResult RecordFile::read(std::int64_t k, void* buffer)
{
    if (m_fd < 0) {
        errno = EBADF;
        fail("read");
        return ReadResult::Failed;
    }
    if (k < 1) {
        m_eof = true;
        return ReadResult::NoRecord;
    }
    // For example, with a length of 16, record 3 starts at byte 32.
    const std::int64_t offset = (k - 1) * static_cast<std::int64_t>(m_length);
    const std::int64_t windowEnd = m_windowStart + static_cast<std::int64_t>(m_windowSize);
    const bool inWindow
        = m_windowSize > 0 && offset >= m_windowStart && offset + static_cast<std::int64_t>(m_length) <= windowEnd;
    // Walking forward: read ahead a window at a time. Anything else reads just the record.
    const bool forward = offset >= m_windowStart && offset <= windowEnd + static_cast<std::int64_t>(ReadAhead);
    // With a window at 0 of size 65536 and a length of 16, offset 70000 is within one more window
    // and refills at 70000. Offset 200000, or any offset before the window, is read directly. An
    // empty window starting at 0 fills for any offset up to 65536.
    if (!inWindow && !forward) {
        ReadResult result;
        readDirect(offset, buffer, result);
        return result;
    }
    if (!inWindow) {
        if (!fillWindow(offset))
            return ReadResult::Failed;
        // The window starts at offset, so fewer than length bytes means the file holds no whole
        // record there.
        if (m_windowSize < m_length) {
            m_eof = true;
            return ReadResult::NoRecord;
        }
    }
    std::memcpy(buffer, m_window.data() + (offset - m_windowStart), m_length);
    return ReadResult::Record;
}

bool RecordFile::write(std::int64_t k, const void* buffer)
{
    if (m_fd < 0) {
        errno = EBADF;
        return fail("write");
    }
    if (k < 1) {
        errno = EINVAL;
        return fail("write");
    }
    const std::int64_t offset = (k - 1) * static_cast<std::int64_t>(m_length);
    const auto* in = static_cast<const std::byte*>(buffer);
    std::size_t done = 0;
    // Loops over short writes. A return of 0 is treated as ENOSPC so that the stored failure has a
    // reason.
    while (done < m_length) {
        const ssize_t put = putBytes(m_fd, in + done, m_length - done, offset + static_cast<std::int64_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            // A partly written record at the end is no record by the file's own rules.
            m_windowSize = 0;
            return fail("write");
        }
        done += static_cast<std::size_t>(put);
    }
    // Keep the read-ahead window true to the file.
    const std::int64_t windowEnd = m_windowStart + static_cast<std::int64_t>(m_windowSize);
    // A record lying wholly inside the window is copied into it; one only partly inside drops the
    // window. Records outside it leave the window as is.
    if (m_windowSize > 0 && offset < windowEnd && offset + static_cast<std::int64_t>(m_length) > m_windowStart) {
        if (offset >= m_windowStart && offset + static_cast<std::int64_t>(m_length) <= windowEnd)
            std::memcpy(m_window.data() + (offset - m_windowStart), in, m_length);
        else
            m_windowSize = 0;
    }
    return true;
}

// A count of zero or less returns 0 without recording a failure.
std::int64_t RecordFile::writeRecords(std::int64_t first, const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    if (m_fd < 0) {
        errno = EBADF;
        fail("write");
        return 0;
    }
    if (first < 1) {
        errno = EINVAL;
        fail("write");
        return 0;
    }
    const auto length = static_cast<std::int64_t>(m_length);
    const std::int64_t offset = (first - 1) * length;
    const std::int64_t total = count * length;
    // The read-ahead window is not worth mending for a run of records.
    if (m_windowSize > 0 && offset < m_windowStart + static_cast<std::int64_t>(m_windowSize)
        && offset + total > m_windowStart)
        m_windowSize = 0;
    const auto* in = static_cast<const std::byte*>(buffer);
    std::int64_t done = 0;
    while (done < total) {
        const ssize_t put = putBytes(m_fd, in + done, static_cast<std::size_t>(total - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            fail("write");
            break;
        }
        done += put;
    }
    // Counts whole records only. For example, with a length of 16, a failure after 40 bytes gives
    // 2.
    return done / length;
}

bool RecordFile::writeByte(std::int64_t k, std::size_t offset, std::byte value)
{
    if (m_fd < 0) {
        errno = EBADF;
        return fail("write");
    }
    // Only a record the file holds: one byte past the end would leave a
    // record of zeros in front of it.
    if (k < 1 || offset >= m_length || k > recordCount()) {
        // A bad k or offset gives EINVAL; a record beyond the file's end gives ENOENT.
        errno = k < 1 || offset >= m_length ? EINVAL : ENOENT;
        return fail("write");
    }
    const std::int64_t at = (k - 1) * static_cast<std::int64_t>(m_length) + static_cast<std::int64_t>(offset);
    for (;;) {
        const ssize_t put = putBytes(m_fd, &value, 1, at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return fail("write");
        }
        break;
    }
    // Mirrors the byte into the window when the window holds it.
    if (m_windowSize > 0 && at >= m_windowStart && at < m_windowStart + static_cast<std::int64_t>(m_windowSize))
        m_window[static_cast<std::size_t>(at - m_windowStart)] = value;
    return true;
}

// Returns -1 when the file is not open or fstat fails, without recording a failure.
std::int64_t RecordFile::size()
{
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool RecordFile::cutBackTo(std::int64_t length)
{
    // The window is dropped first because the cut may remove bytes it holds.
    m_windowSize = 0;
    if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        return fail("truncate");
    return true;
}

std::int64_t RecordFile::recordCount()
{
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    // Integer division drops a trailing partial record. For example, 50 bytes with a length of 16
    // give 3. Returns 0 when the file is not open.
    return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(m_length);
}
