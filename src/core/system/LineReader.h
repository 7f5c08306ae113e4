#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a text file line by line as bytes. A line ends at CR LF or at a lone
// CR, and the line end is not part of the line; an LF that does not follow a
// CR is an ordinary byte. The last line may end with or without a line end.
//
// Only regular files are read: a directory, a FIFO or a device fails to open,
// so a reader never blocks or runs on without end.
class LineReader
{
public:
    enum class Result {
        Line,    // a line was read
        PastEnd, // the file was already at its end: no line
        Failed,  // reading failed: no line
    };

    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    // True when path names the file being read (through any link).
    bool isFile(const std::string& path) const;
    void close();

    // True when no byte is left. A reader that is not open, or whose next byte
    // cannot be read, counts as being at its end; the latter is a failure
    // (failed() turns on).
    bool atEnd();

    // Reads the next line into line. Only the first keep bytes of the line
    // are kept; the rest is read and skipped, so a line of any length costs no
    // more memory than keep. On PastEnd and Failed, line is left empty.
    // After a read failure every later read fails as well.
    Result readLine(std::string& line, std::size_t keep = static_cast<std::size_t>(-1));

    // Lines read so far (a line cut off by a failure does not count).
    std::int64_t lineCount() const { return m_lines; }

    bool failed() const { return m_failed; }
    // The last failure: errno (0 when the reason is not a system error), what
    // was being done ("open", "read"), and the reason as text.
    int errorNumber() const { return m_errno; }
    const std::string& errorAction() const { return m_action; }
    const std::string& errorText() const { return m_reason; }
    const std::string& path() const { return m_path; }

private:
    friend class FailingReadsForTesting;
    static void failReadsForTesting(int errorNumber, std::int64_t afterBytes);

    bool fill();      // false at the end of the file or on a failure
    bool available(); // a byte of a next line is in the buffer
    void fail(const char* action, int errorNumber, std::string reason = {});

    int m_fd = -1;
    std::string m_path;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::int64_t m_offset = 0; // bytes delivered into the buffer so far
    bool m_eof = false;
    bool m_skipLf = false; // the last line ended at a CR: an LF next belongs to it
    bool m_failed = false;
    std::int64_t m_lines = 0;
    int m_errno = 0;
    std::string m_action;
    std::string m_reason;
};

// Tests: while this lives, reads fail with errorNumber once afterBytes bytes
// of a file have been delivered. Root may read anything, so tests cannot rely
// on permissions for this.
class FailingReadsForTesting
{
public:
    explicit FailingReadsForTesting(int errorNumber, std::int64_t afterBytes = 0)
    {
        LineReader::failReadsForTesting(errorNumber, afterBytes);
    }
    ~FailingReadsForTesting() { LineReader::failReadsForTesting(0, 0); }
    FailingReadsForTesting(const FailingReadsForTesting&) = delete;
    FailingReadsForTesting& operator=(const FailingReadsForTesting&) = delete;
};
