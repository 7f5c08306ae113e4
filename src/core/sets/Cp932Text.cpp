#include "core/sets/Cp932Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace {

bool isAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One converter per direction and thread; opening one is costly.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; stops at a sequence it cannot take.
    // Returns false when it stopped early, with in/inLeft at that sequence.
    bool run(const char*& in, std::size_t& inLeft, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            char* src = const_cast<char*>(in);
            const std::size_t r = iconv(m_cd, &src, &inLeft, &dst, &dstLeft);
            in = src;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t m_cd;
};

Converter& toCp932()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

Converter& fromCp932()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

// Length of the UTF-8 sequence starting at s[0], or 1 for a broken one.
std::size_t utf8Length(std::string_view s)
{
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (n > s.size())
        return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 1;
    return n;
}

// Characters of UTF-8 text, a byte of a broken sequence counting as one.
std::size_t utf8CharacterCount(std::string_view s)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8Length(s.substr(i)))
        ++count;
    return count;
}

// Characters of code page 932 text: a lead byte and the byte after it are one.
std::size_t characterCount(std::string_view s)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count)
        i += Cp932::isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    return count;
}

} // namespace

namespace Cp932 {

std::string encode(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (!toCp932().run(in, left, out)) {
        const std::size_t skip = std::min(left, utf8Length(std::string_view(in, left)));
        out.push_back('?');
        in += skip;
        left -= skip;
    }
    // The system's converter drops some characters without a trace (the tag
    // characters of flag emoji, for one). Each character must give exactly
    // one, so when the counts differ convert again one character at a time.
    if (characterCount(out) == utf8CharacterCount(utf8))
        return out;
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = utf8Length(utf8.substr(i));
        const std::size_t before = out.size();
        const char* one = utf8.data() + i;
        std::size_t oneLeft = n;
        if (n == 1 || !toCp932().run(one, oneLeft, out) || characterCount(std::string_view(out).substr(before)) != 1) {
            out.resize(before);
            out.push_back(n == 1 && static_cast<unsigned char>(utf8[i]) < 0x80 ? utf8[i] : '?');
        }
        i += n;
    }
    return out;
}

std::string decode(std::string_view bytes)
{
    if (isAscii(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (!fromCp932().run(in, left, out)) {
        out.append("\xEF\xBF\xBD");
        ++in;
        --left;
    }
    return out;
}

std::size_t wholeCharacterPrefix(std::string_view encoded, std::size_t width)
{
    // Reading from the start, a byte that cannot lead a character always ends
    // one. So in the run of lead-range bytes just before the cut, characters
    // start at the run's first byte and at every second byte after it; the
    // last byte kept starts a character (cut in two, or alone at the very
    // end) when the run is of odd length. This looks at the run only, not at
    // the whole text.
    const std::size_t n = std::min(encoded.size(), width);
    std::size_t run = 0;
    while (run < n && isLeadByte(static_cast<unsigned char>(encoded[n - 1 - run])))
        ++run;
    return run % 2 == 1 ? n - 1 : n;
}

void writeFixedWidth(std::string_view utf8, char* dest, std::size_t width)
{
    const std::string encoded = encode(utf8);
    const std::size_t n = wholeCharacterPrefix(encoded, width);
    std::memcpy(dest, encoded.data(), n);
    std::memset(dest + n, ' ', width - n);
}

std::string fixedWidth(std::string_view utf8, std::size_t width)
{
    std::string out(width, ' ');
    writeFixedWidth(utf8, out.data(), width);
    return out;
}

} // namespace Cp932

std::string fixedCharacters(std::string_view utf8, std::size_t characters)
{
    std::size_t i = 0;
    std::size_t count = 0;
    while (i < utf8.size() && count < characters) {
        i += utf8Length(utf8.substr(i));
        ++count;
    }
    std::string out(utf8.substr(0, i));
    out.append(characters - count, ' ');
    return out;
}

std::string trimTrailingSpaces(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}
