/*
 * Wraps the raw 54 bytes of one score table record. The name fills bytes 0 to 49 and the two
 * 16-bit counts follow at 50 and 52, so 50 + 2 + 2 = 54. data() hands the bytes straight to file
 * reads and writes, while the getters and setters decode them in place.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One 54-byte record of the score table file.
class ScoreRecord
{
public:
    static constexpr std::size_t Size = 54;
    static constexpr std::size_t FileNameOffset = 0, FileNameWidth = 50;
    static constexpr std::size_t QuestionCountOffset = 50;
    static constexpr std::size_t CorrectCountOffset = 52;

    ScoreRecord() = default;

    std::string FileName() const;
    std::int16_t QuestionCount() const { return int16At(QuestionCountOffset); }
    std::int16_t CorrectCount() const { return int16At(CorrectCountOffset); }

    void setFileName(std::string_view utf8);
    void setQuestionCount(std::int16_t n) { setInt16At(QuestionCountOffset, n); }
    void setCorrectCount(std::int16_t n) { setInt16At(CorrectCountOffset, n); }

    // The 50 bytes of `FileName` as stored: the key of the table.
    std::string_view fileNameBytes() const { return {reinterpret_cast<const char*>(m_bytes.data()), FileNameWidth}; }

    std::byte* data() { return m_bytes.data(); }
    const std::byte* data() const { return m_bytes.data(); }
    const std::array<std::byte, Size>& bytes() const { return m_bytes; }

private:
    std::int16_t int16At(std::size_t offset) const;
    void setInt16At(std::size_t offset, std::int16_t n);

    // Value-initialized, so a new record starts with every byte zero before its fields are set.
    std::array<std::byte, Size> m_bytes{};
};
