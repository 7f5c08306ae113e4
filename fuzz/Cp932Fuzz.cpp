// Code page 932 fixed-width text both ways: decoding gives valid UTF-8 for
// any bytes; encoding gives one character per character; the field form is
// exactly its width and never ends in half a double-byte character.

#include "FuzzSupport.h"

#include "core/sets/Cp932Text.h"

namespace {

std::size_t utf8Characters(std::string_view s)
{
    // A byte of a broken sequence counts as a character of its own, as the
    // encoder treats it.
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + n > s.size())
            n = 1;
        for (std::size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80)
                n = 1;
        i += n;
    }
    return count;
}

// Characters of well-formed code page 932 text, and whether it is well formed
// (no lead byte left without its second byte).
std::size_t cp932Characters(std::string_view s, bool& whole)
{
    std::size_t count = 0;
    whole = true;
    for (std::size_t i = 0; i < s.size(); ++count) {
        if (Cp932::isLeadByte(static_cast<unsigned char>(s[i]))) {
            if (i + 1 == s.size())
                whole = false;
            i += 2;
        } else {
            ++i;
        }
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::size_t width = in.byte() % 120;
    const std::string text = in.rest();

    // Decoding: any bytes give valid UTF-8.
    const std::string decoded = Cp932::decode(text);
    FUZZ_CHECK(fuzz::validUtf8(decoded));

    // Encoding: one code page character for each character of the input, a
    // character the code page lacks (or a broken byte) as "?".
    const std::string encoded = Cp932::encode(text);
    bool whole = false;
    FUZZ_CHECK(cp932Characters(encoded, whole) == utf8Characters(text));
    FUZZ_CHECK(whole);
    // What decoding gave encodes again to as many characters.
    const std::string again = Cp932::encode(decoded);
    FUZZ_CHECK(cp932Characters(again, whole) == utf8Characters(decoded) && whole);

    // The field form: the encoded text's longest whole-character prefix that
    // fits, then spaces.
    const std::string field = Cp932::fixedWidth(text, width);
    FUZZ_CHECK(field.size() == width);
    const std::size_t n = Cp932::wholeCharacterPrefix(encoded, width);
    FUZZ_CHECK(n <= width && n <= encoded.size());
    FUZZ_CHECK(field.compare(0, n, encoded, 0, n) == 0);
    FUZZ_CHECK(field.find_first_not_of(' ', n) == std::string::npos);
    cp932Characters(std::string_view(encoded).substr(0, n), whole);
    FUZZ_CHECK(whole);
    // Nothing that fits was cut: one more whole character would not fit.
    if (n < encoded.size() && n < width) {
        FUZZ_CHECK(Cp932::isLeadByte(static_cast<unsigned char>(encoded[n])) && n + 2 > width);
    }

    // In-memory fixed-width text counts characters, not bytes.
    const std::string chars = Cp932::decode(text);
    const std::string fixed = fixedCharacters(chars, width);
    FUZZ_CHECK(utf8Characters(fixed) == width);
    FUZZ_CHECK(trimTrailingSpaces(fixed + "  ") == trimTrailingSpaces(fixed));
    return 0;
}
