/*
 * Reads and writes a record's number and text fields in place, with the text passing through code
 * page 932.
 */
#include "core/sets/QuestionRecord.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/LittleEndian.h"

#include <cstring>

std::int16_t QuestionRecord::number() const { return readInt16LE(m_bytes.data() + NumberOffset); }

void QuestionRecord::setNumber(std::int16_t no) { writeInt16LE(m_bytes.data() + NumberOffset, no); }

bool QuestionRecord::isEndMarked() const
{
    return std::memcmp(m_bytes.data() + EndMarkOffset, "end", EndMarkWidth) == 0;
}

std::string QuestionRecord::text(std::size_t offset, std::size_t width) const
{
    const auto* p = reinterpret_cast<const char*>(m_bytes.data() + offset);
    // A NUL ends the text, as it does in the box that shows it.
    const auto* nul = static_cast<const char*>(std::memchr(p, 0, width));
    // Without a NUL the whole width is decoded, trailing spaces included.
    return Cp932::decode(std::string_view(p, nul ? static_cast<std::size_t>(nul - p) : width));
}

// Cuts at a whole character and pads with spaces, not NULs, so a short text reads back with its
// padding.
void QuestionRecord::setText(std::size_t offset, std::size_t width, std::string_view utf8)
{
    Cp932::writeFixedWidth(utf8, reinterpret_cast<char*>(m_bytes.data() + offset), width);
}
