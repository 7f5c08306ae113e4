/*
 * Reads a regular file line by line through a 64 KiB buffer. A line ends at CR, and an LF right
 * after that CR is skipped, so a lone LF stays inside the line. open resets the position, counters
 * and failure, and readLine gathers a line across refills. The first failure is kept with its
 * action, errno and reason text.
 */
#include "core/system/LineReader.h"

#include "core/system/SameFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t Chunk = 64 * 1024;
// A process-wide test fault that applies to every LineReader: the errno to fail with, and the file
// offset from which reads fail.
int g_readFault = 0;
std::int64_t g_readFaultAfter = 0;
} // namespace

void LineReader::failReadsForTesting(int errorNumber, std::int64_t afterBytes)
{
    g_readFault = errorNumber;
    g_readFaultAfter = afterBytes;
}

LineReader::LineReader() : m_buffer(Chunk) {}

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path)
{
    close();
    m_path = path;
    m_pos = m_end = 0;
    m_offset = 0;
    m_eof = false;
    m_skipLf = false;
    m_failed = false;
    m_lines = 0;
    m_errno = 0;
    m_action.clear();
    m_reason.clear();

    // Non-blocking, so that opening a FIFO does not wait for a writer.
    int fd;
    // Retried while a signal interrupts it, as the read below is.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail("open", errno);
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        fail("open", e);
        return false;
    }
    // Directories get EISDIR; other non-regular files get errno 0 and a text reason.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            fail("open", EISDIR);
        else
            fail("open", 0, "not a regular file");
        return false;
    }
    // Blocking again, so reads wait for data rather than failing with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    return true;
}

bool LineReader::isFile(const std::string& path) const { return m_fd >= 0 && sameFile(m_fd, path); }

void LineReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void LineReader::fail(const char* action, int errorNumber, std::string reason)
{
    m_failed = true;
    m_errno = errorNumber;
    m_action = action;
    // An explicit reason wins; otherwise a nonzero errno supplies the system's text.
    m_reason = reason.empty() && errorNumber ? std::string(std::strerror(errorNumber)) : std::move(reason);
}

bool LineReader::fill()
{
    if (m_fd < 0 || m_eof)
        return false;
    // A failed read is not retried: each later fill reports the same failure.
    if (m_failed && m_action == "read") {
        fail("read", m_errno, m_reason);
        return false;
    }
    std::size_t want = m_buffer.size();
    if (g_readFault) {
        if (m_offset >= g_readFaultAfter) {
            fail("read", g_readFault);
            return false;
        }
        // Reads stop exactly at the fault offset: with afterBytes 100000, reads take 65536 and
        // then 34464 bytes, and the next one fails.
        want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(want), g_readFaultAfter - m_offset));
    }
    ssize_t got;
    do {
        got = ::read(m_fd, m_buffer.data(), want);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        fail("read", errno);
        return false;
    }
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_pos = 0;
    m_end = static_cast<std::size_t>(got);
    m_offset += got;
    return true;
}

bool LineReader::available()
{
    for (;;) {
        if (m_pos == m_end && !fill())
            return false;
        // The LF may be the first byte of the next buffer, so the skip waits until a byte is
        // available.
        if (m_skipLf) {
            // The LF of a CR LF whose CR ended the previous line.
            m_skipLf = false;
            if (m_buffer[m_pos] == '\n') {
                ++m_pos;
                continue;
            }
        }
        return true;
    }
}

bool LineReader::atEnd() { return !available(); }

LineReader::Result LineReader::readLine(std::string& line, std::size_t keep)
{
    line.clear();
    // Without an open file this is EBADF, unless an earlier failure, such as one from open, is
    // already recorded.
    if (m_fd < 0) {
        if (!m_failed)
            fail("read", EBADF);
        return Result::Failed;
    }
    if (!available())
        return m_failed ? Result::Failed : Result::PastEnd;

    for (;;) {
        const char* start = m_buffer.data() + m_pos;
        const std::size_t left = m_end - m_pos;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', left));
        const std::size_t len = cr ? static_cast<std::size_t>(cr - start) : left;
        // Bytes past keep are skipped but still consumed, so the next call starts at the next
        // line.
        if (line.size() < keep)
            line.append(start, std::min(len, keep - line.size()));
        m_pos += len;
        if (cr) {
            ++m_pos;
            m_skipLf = true;
            ++m_lines;
            return Result::Line;
        }
        if (!fill()) {
            if (m_failed) {
                // A read failure in the middle of a line discards the partial line.
                line.clear();
                return Result::Failed;
            }
            ++m_lines; // the last line, without a line end
            return Result::Line;
        }
    }
}
