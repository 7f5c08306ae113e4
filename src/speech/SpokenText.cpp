#include "speech/SpokenText.h"

#include <cstdint>

namespace {

// The next code point of UTF-8 text; a malformed byte reads as itself, which
// is no English character and so only separates words.
char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const std::uint8_t lead = static_cast<std::uint8_t>(text[pos]);
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || lead >= 0xF8 || pos + extra >= text.size()) {
        ++pos;
        return lead;
    }
    char32_t c = lead & (0x3F >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        const std::uint8_t next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        c = (c << 6) | (next & 0x3F);
    }
    pos += extra + 1;
    return c;
}

// The plain character a code point stands for in a word, or 0 when it is none.
char wordCharacter(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '-')
        return static_cast<char>(c);
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width forms of ASCII
        return wordCharacter(c - 0xFF01 + 0x21);
    switch (c) {
    case 0x2019: // right single quotation mark, the typographic apostrophe
        return '\'';
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2212: // minus sign, which code page 932 has in place of a hyphen
        return '-';
    default:
        return 0;
    }
}

bool isLetterOrDigit(char c) { return c != '\'' && c != '-'; }

// A word as said: hyphens at either end dropped (a word part such as "-ish"
// is said as the part); nothing when no letter or digit is left.
std::string sayable(std::string word)
{
    const auto first = word.find_first_not_of('-');
    if (first == std::string::npos)
        return {};
    word = word.substr(first, word.find_last_not_of('-') - first + 1);
    for (char c : word)
        if (isLetterOrDigit(c))
            return word;
    return {};
}

} // namespace

std::string spokenText(std::string_view utf8)
{
    std::string result;
    std::string word;
    auto endWord = [&] {
        const std::string said = sayable(std::move(word));
        word.clear();
        if (said.empty())
            return;
        if (!result.empty())
            result += ' ';
        result += said;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (const char c = wordCharacter(nextCodePoint(utf8, pos)))
            word += c;
        else
            endWord();
    }
    endWord();
    return result;
}
