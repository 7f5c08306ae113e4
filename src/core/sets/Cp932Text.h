#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page 932 (Shift_JIS, Windows variant) text for the fixed-width fields
// of the record files. Strings outside the file are UTF-8.
namespace Cp932 {

// UTF-8 to code page 932; a character the code page cannot hold (or a broken
// UTF-8 sequence) becomes "?".
std::string encode(std::string_view utf8);

// Code page 932 to UTF-8; a byte sequence that is not valid code page 932
// becomes U+FFFD, one per offending byte.
std::string decode(std::string_view bytes);

// True when byte b starts a double-byte character.
constexpr bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length in bytes of the longest prefix of encoded text that fits in width
// bytes without splitting a double-byte character.
std::size_t wholeCharacterPrefix(std::string_view encoded, std::size_t width);

// The field form: encoded, cut at a whole character, padded with spaces to
// exactly width bytes.
std::string fixedWidth(std::string_view utf8, std::size_t width);

// Writes the field form into dest (width bytes).
void writeFixedWidth(std::string_view utf8, char* dest, std::size_t width);

} // namespace Cp932

// In-memory fixed-width text of a number of characters (not bytes): cut after
// that many characters or padded with spaces, as the 50-character set name is.
std::string fixedCharacters(std::string_view utf8, std::size_t characters);

// The text without its trailing spaces.
std::string trimTrailingSpaces(std::string_view text);
