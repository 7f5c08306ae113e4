/*
 * Fills in ScoreRecord's byte accessors: the name converts between UTF-8 and its 50 Cp932 bytes,
 * and the counts are stored little-endian.
 */
#include "core/scores/ScoreRecord.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/LittleEndian.h"

std::string ScoreRecord::FileName() const { return Cp932::decode(fileNameBytes()); }

void ScoreRecord::setFileName(std::string_view utf8)
{
    Cp932::writeFixedWidth(utf8, reinterpret_cast<char*>(m_bytes.data()), FileNameWidth);
}

std::int16_t ScoreRecord::int16At(std::size_t offset) const { return readInt16LE(m_bytes.data() + offset); }

void ScoreRecord::setInt16At(std::size_t offset, std::int16_t n) { writeInt16LE(m_bytes.data() + offset, n); }
