/*
 * Gives the fuzz targets a byte cursor over their input, a check macro, file helpers and a strict
 * UTF-8 test. A target builds an Input, takes a few mode or size bytes from its front, then takes
 * the rest as content. The file helpers all use the one directory that memoryDirectory creates on
 * first use and removes at normal exit. Each target checks its promises with FUZZ_CHECK and
 * validUtf8.
 */
#pragma once

// Shared by the fuzz targets: a failed promise aborts with a message, so the
// fuzzer keeps the input; files live in memory under /dev/shm.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

// The do/while(0) wrapper makes the macro a single statement, so it nests safely under an unbraced
// if/else; #cond prints the condition's source text.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "broken promise at %s:%d: %s\n", __FILE__, __LINE__, #cond);                          \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

namespace fuzz {

// The fuzz input, taken from the front.
class Input
{
public:
    // Only the pointer is kept, so data must outlive the Input.
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    // Past the end every read gives 0 instead of failing, so targets can read fixed headers
    // without first testing for the end.
    std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
    // Two input bytes make one 16-bit value; a missing byte counts as 0.
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
    // Up to n bytes.
    std::string bytes(std::size_t n)
    {
        // The inner min stops m_size - m_pos from wrapping below zero; e.g. with 10 bytes and 7
        // already read, bytes(5) returns 3.
        n = std::min(n, m_size - std::min(m_pos, m_size));
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }
    // m_size is never less than what remains, so rest takes everything left.
    std::string rest() { return bytes(m_size); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A directory of this process in memory; files written there cost no disk.
inline const std::string& memoryDirectory()
{
    // The function-local static runs the lambda once per process; the process id in the name keeps
    // parallel fuzz processes apart.
    static const std::string dir = [] {
        std::string d = "/dev/shm/cardeno-fuzz-" + std::to_string(::getpid());
        // Without write access to /dev/shm the same name under /tmp is used; if the directory
        // already exists, it is reused.
        if (::access("/dev/shm", W_OK) != 0)
            d = "/tmp/cardeno-fuzz-" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        // Cleared at exit; a crash leaves it for a look.
        static struct Remover
        {
            std::string path;
            // A static destructor runs at normal exit only, so an abort from FUZZ_CHECK leaves the
            // files in place.
            ~Remover() { std::system(("rm -rf '" + path + "'").c_str()); }
        } remover{d};
        return d;
    }();
    return dir;
}

inline std::string memoryFile(const char* name) { return memoryDirectory() + "/" + name; }

inline void writeFile(const std::string& path, std::string_view bytes)
{
    // O_TRUNC lets each run replace what the previous run left in the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        // write may take fewer bytes than asked, hence the loop; a result of 0 or less ends the
        // run through FUZZ_CHECK.
        FUZZ_CHECK(put > 0);
        done += static_cast<std::size_t>(put);
    }
    ::close(fd);
}

inline std::string readFile(const std::string& path)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    if (fd < 0)
        return out;
    char buffer[65536];
    // Reads until read returns 0 at the end or -1 on error, keeping whatever came before.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return out;
}

// UTF-8 that a strict decoder accepts (no surrogates, no overlong forms).
inline bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b >> 5) == 0x6) {
            n = 2;
            cp = b & 0x1F;
        } else if ((b >> 4) == 0xE) {
            n = 3;
            cp = b & 0x0F;
        } else if ((b >> 3) == 0x1E) {
            n = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + n > s.size())
            return false;
        for (std::size_t j = 1; j < n; ++j) {
            const auto c = static_cast<unsigned char>(s[i + j]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // E.g. C0 80 decodes to 0 in two bytes and is rejected as overlong; ED A0 80 gives 0xD800,
        // a surrogate; F4 90 80 80 gives 0x110000, above the Unicode range.
        if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

} // namespace fuzz
