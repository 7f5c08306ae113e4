#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One 256-byte record of a question set file, kept as the bytes read so that
// writing it back changes nothing but what a setter changed.
class QuestionRecord
{
public:
    static constexpr std::size_t Size = 256;

    // Field offsets and widths in bytes.
    static constexpr std::size_t NumberOffset = 0;
    static constexpr std::size_t QuestionOffset = 2, QuestionWidth = 50;
    static constexpr std::size_t AnswerOffset = 52, AnswerWidth = 50;
    static constexpr std::size_t NoteOffset = 102, NoteWidth = 100;
    static constexpr std::size_t SourceOffset = 202, SourceWidth = 50;
    static constexpr std::size_t CorrectOffset = 252;
    static constexpr std::size_t EndMarkOffset = 253, EndMarkWidth = 3;

    // The text fields in the order every text form of a set lists them:
    // question, answer, note, source, end mark.
    struct TextField
    {
        std::size_t offset;
        std::size_t width;
    };
    static constexpr std::array<TextField, 5> TextFields{{{QuestionOffset, QuestionWidth},
                                                          {AnswerOffset, AnswerWidth},
                                                          {NoteOffset, NoteWidth},
                                                          {SourceOffset, SourceWidth},
                                                          {EndMarkOffset, EndMarkWidth}}};

    // The empty record: every byte zero, so every text field reads as "".
    QuestionRecord() = default;

    std::int16_t number() const;
    std::string Question() const { return text(QuestionOffset, QuestionWidth); }
    std::string Answer() const { return text(AnswerOffset, AnswerWidth); }
    std::string Note() const { return text(NoteOffset, NoteWidth); }
    std::string Source() const { return text(SourceOffset, SourceWidth); }
    std::string Correct() const { return text(CorrectOffset, 1); }
    std::string EndMark() const { return text(EndMarkOffset, EndMarkWidth); }

    void setNumber(std::int16_t no);
    void setQuestion(std::string_view s) { setText(QuestionOffset, QuestionWidth, s); }
    void setAnswer(std::string_view s) { setText(AnswerOffset, AnswerWidth, s); }
    void setNote(std::string_view s) { setText(NoteOffset, NoteWidth, s); }
    void setSource(std::string_view s) { setText(SourceOffset, SourceWidth, s); }
    void setCorrect(std::string_view s) { setText(CorrectOffset, 1, s); }
    void setEndMark(std::string_view s) { setText(EndMarkOffset, EndMarkWidth, s); }

    // Marked: `Correct` holds "1".
    bool isKnown() const { return byteAt(CorrectOffset) == '1'; }
    // `EndMark` is "end" exactly, lower case, byte for byte.
    bool isEndMarked() const;

    const std::array<std::byte, Size>& bytes() const { return m_bytes; }
    std::byte* data() { return m_bytes.data(); }
    const std::byte* data() const { return m_bytes.data(); }

    friend bool operator==(const QuestionRecord&, const QuestionRecord&) = default;

private:
    char byteAt(std::size_t offset) const { return static_cast<char>(m_bytes[offset]); }
    std::string text(std::size_t offset, std::size_t width) const;
    void setText(std::size_t offset, std::size_t width, std::string_view utf8);

    std::array<std::byte, Size> m_bytes{};
};
