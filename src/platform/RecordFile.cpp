/*
 * Reads and writes fixed-length records numbered from 1, where record k starts at byte (k - 1) *
 * length. Reads near the start of the file are served from an in-memory copy that grows in
 * read-ahead blocks, and reads further out go straight to the file. Writes go to the file first
 * and then update that copy, so later reads see them. A failure stores errno and an action name
 * for errorText, and each open, read and write call is retried when interrupted.
 */
#include "platform/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t ReadAhead = 64 * 1024;
// While this is non-zero, every write fails with this error number; tests use it.
int g_writeFault = 0;
} // namespace

void RecordFile::failWritesForTesting(int errorNumber) { g_writeFault = errorNumber; }

RecordFile::RecordFile(std::size_t recordLength) : m_length(recordLength) {}

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const std::string& path, Mode mode)
{
    close();
    m_path = path;
    m_eof = false;
    m_errno = 0;
    m_action.clear();
    // Read-write mode creates the file when it is missing, while read-only mode needs the file to
    // exist.
    const int flags = (mode == Mode::ReadWrite ? (O_RDWR | O_CREAT) : O_RDONLY) | O_CLOEXEC;
    do {
        m_fd = ::open(path.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return fail("open");
    struct stat st {};
    // Opening a directory read-only can succeed, so that case is turned into an EISDIR failure
    // here.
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
    m_cache.clear();
    m_cacheEnd = false;
}

bool RecordFile::fail(const char* action)
{
    // This must run straight after the failing call, before anything else can change errno.
    m_errno = errno;
    m_action = action;
    return false;
}

std::string RecordFile::errorText() const
{
    return m_errno ? std::string(std::strerror(m_errno)) : std::string();
}

bool RecordFile::fillCache(std::int64_t offset, std::size_t needed)
{
    // Extend the cache up to at least offset + needed, a read-ahead block at a time.
    const auto target = static_cast<std::size_t>(offset) + needed;
    while (!m_cacheEnd && m_cache.size() < target) {
        const std::size_t from = m_cache.size();
        // Each pass reads at least one full block, and more when the request is bigger than a
        // block.
        const std::size_t want = std::max(ReadAhead, target - from);
        m_cache.resize(from + want);
        ssize_t got;
        do {
            got = ::pread(m_fd, m_cache.data() + from, want, static_cast<off_t>(from));
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            m_cache.resize(from);
            return fail("read");
        }
        m_cache.resize(from + static_cast<std::size_t>(got));
        // A zero-byte read means end of file. After that the cache stops growing until close or a
        // write clears it.
        if (got == 0)
            m_cacheEnd = true;
    }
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
        // A record number below 1 reads as past the end rather than as an error.
        m_eof = true;
        return ReadResult::NoRecord;
    }
    const std::int64_t offset = (k - 1) * static_cast<std::int64_t>(m_length);
    // Walking forward from the start: serve from the read-ahead cache.
    if (static_cast<std::size_t>(offset) <= m_cache.size() + ReadAhead) {
        if (!fillCache(offset, m_length))
            return ReadResult::Failed;
        // A record only partly present at the end of the file counts as no record.
        if (static_cast<std::size_t>(offset) + m_length > m_cache.size()) {
            m_eof = true;
            return ReadResult::NoRecord;
        }
        std::memcpy(buffer, m_cache.data() + offset, m_length);
        return ReadResult::Record;
    }
    auto* out = static_cast<std::byte*>(buffer);
    std::size_t done = 0;
    while (done < m_length) {
        const ssize_t got = ::pread(m_fd, out + done, m_length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fail("read");
            return ReadResult::Failed;
        }
        // Reaching end of file partway through a record also gives NoRecord, even when some of its
        // bytes were read.
        if (got == 0) {
            m_eof = true;
            return ReadResult::NoRecord;
        }
        done += static_cast<std::size_t>(got);
    }
    return ReadResult::Record;
}

bool RecordFile::write(std::int64_t k, const void* buffer)
{
    if (m_fd < 0) {
        errno = EBADF;
        return fail("write");
    }
    if (k < 1 || g_writeFault) {
        errno = g_writeFault ? g_writeFault : EINVAL;
        return fail("write");
    }
    const std::int64_t offset = (k - 1) * static_cast<std::int64_t>(m_length);
    const auto* in = static_cast<const std::byte*>(buffer);
    std::size_t done = 0;
    while (done < m_length) {
        const ssize_t put = ::pwrite(m_fd, in + done, m_length - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that makes no progress is reported as a full disk, so the loop cannot spin
            // forever.
            if (put == 0)
                errno = ENOSPC;
            // A partly written record at the end is no record by the file's own rules.
            m_cache.clear();
            m_cacheEnd = false;
            return fail("write");
        }
        done += static_cast<std::size_t>(put);
    }
    // Keep the read-ahead copy true to the file.
    const auto off = static_cast<std::size_t>(offset);
    // When the record starts inside the cache, the cached bytes are overwritten. If the record
    // runs past the cache's end, the copy is dropped so it can be refilled from the file.
    if (off < m_cache.size()) {
        const std::size_t n = std::min(m_length, m_cache.size() - off);
        std::memcpy(m_cache.data() + off, in, n);
        if (n < m_length) {
            m_cache.clear();
            m_cacheEnd = false;
        }
    } else if (off == m_cache.size() && m_cacheEnd) {
        // A record written exactly at a known end of file extends the copy rather than forcing a
        // refill.
        m_cache.insert(m_cache.end(), in, in + m_length);
    }
    return true;
}

std::int64_t RecordFile::recordCount()
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    // A trailing partial record is not counted: 250 bytes of 100-byte records gives 2. The result
    // is 0 when the file is closed or stat fails.
    return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(m_length);
}
