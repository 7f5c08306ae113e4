// Question and score records over arbitrary bytes: every accessor decodes
// without reading past the record, and a setter changes its own field only.

#include "FuzzSupport.h"

#include "core/scores/ScoreRecord.h"
#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"

#include <cstring>

namespace {

// Reads two bytes, low byte first, as a signed 16-bit value; e.g. FE FF gives 0xFFFE, which is -2.
std::int16_t int16At(const std::byte* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]))
                                     | static_cast<std::uint16_t>(std::to_integer<unsigned>(p[1]) << 8));
}

// Bytes outside [offset, offset + width) are the same in a and b.
template <std::size_t N>
bool sameOutside(const std::array<std::byte, N>& a, const std::array<std::byte, N>& b, std::size_t offset,
                 std::size_t width)
{
    // Byte i may differ only when offset <= i < offset + width; e.g. offset 2 and width 3 leave
    // bytes 2, 3 and 4 free.
    for (std::size_t i = 0; i < N; ++i)
        if ((i < offset || i >= offset + width) && a[i] != b[i])
            return false;
    return true;
}

void questionRecord(fuzz::Input& in)
{
    QuestionRecord r;
    // A shorter input copies only raw.size() bytes, and the rest of the record keeps what the
    // default constructor gave it.
    const std::string raw = in.bytes(QuestionRecord::Size);
    std::memcpy(r.data(), raw.data(), raw.size());

    FUZZ_CHECK(r.number() == int16At(r.data()));
    // Each decoding accessor must give valid UTF-8 whatever bytes the record holds.
    for (const auto& text : {r.Question(), r.Answer(), r.Note(), r.Source(), r.Correct(), r.EndMark()})
        FUZZ_CHECK(fuzz::validUtf8(text));
    FUZZ_CHECK(r.isEndMarked() == (std::memcmp(r.data() + QuestionRecord::EndMarkOffset, "end", 3) == 0));
    FUZZ_CHECK(r.isKnown() == (std::to_integer<char>(r.bytes()[QuestionRecord::CorrectOffset]) == '1'));

    // Each setter writes its own field, in its field form, and nothing else.
    const std::string text = in.bytes(in.byte());
    // Pairs each setter, as a member pointer, with the only byte range it may change.
    struct Field
    {
        void (QuestionRecord::*set)(std::string_view);
        std::size_t offset, width;
    };
    // The correct mark is a one-byte field; its expected bytes are still Cp932::fixedWidth of the
    // same text at width 1.
    const Field fields[] = {
        {&QuestionRecord::setQuestion, QuestionRecord::QuestionOffset, QuestionRecord::QuestionWidth},
        {&QuestionRecord::setAnswer, QuestionRecord::AnswerOffset, QuestionRecord::AnswerWidth},
        {&QuestionRecord::setNote, QuestionRecord::NoteOffset, QuestionRecord::NoteWidth},
        {&QuestionRecord::setSource, QuestionRecord::SourceOffset, QuestionRecord::SourceWidth},
        {&QuestionRecord::setCorrect, QuestionRecord::CorrectOffset, 1},
        {&QuestionRecord::setEndMark, QuestionRecord::EndMarkOffset, QuestionRecord::EndMarkWidth},
    };
    for (const auto& f : fields) {
        // Each setter starts from a fresh copy of r, so one setter's write cannot hide another's.
        QuestionRecord changed = r;
        (changed.*f.set)(text);
        FUZZ_CHECK(sameOutside(r.bytes(), changed.bytes(), f.offset, f.width));
        const std::string expected = Cp932::fixedWidth(text, f.width);
        FUZZ_CHECK(std::memcmp(changed.data() + f.offset, expected.data(), f.width) == 0);
    }
    QuestionRecord numbered = r;
    // Casting the u16 to int16 means values from 0x8000 up test negative record numbers.
    const auto no = static_cast<std::int16_t>(in.u16());
    numbered.setNumber(no);
    FUZZ_CHECK(numbered.number() == no);
    // setNumber may change only the first two bytes, which is where number() reads.
    FUZZ_CHECK(sameOutside(r.bytes(), numbered.bytes(), 0, 2));
}

void scoreRecord(fuzz::Input& in)
{
    ScoreRecord r;
    const std::string raw = in.bytes(ScoreRecord::Size);
    // As with the question record, a short input leaves the remaining bytes at their defaults.
    std::memcpy(r.data(), raw.data(), raw.size());
    FUZZ_CHECK(fuzz::validUtf8(r.FileName()));
    FUZZ_CHECK(r.QuestionCount() == int16At(r.data() + ScoreRecord::QuestionCountOffset));
    FUZZ_CHECK(r.CorrectCount() == int16At(r.data() + ScoreRecord::CorrectCountOffset));
    // fileNameBytes gives the raw fixed-width field, while FileName gives decoded text.
    FUZZ_CHECK(r.fileNameBytes().size() == ScoreRecord::FileNameWidth);

    ScoreRecord changed = r;
    const auto q = static_cast<std::int16_t>(in.u16());
    const auto c = static_cast<std::int16_t>(in.u16());
    changed.setQuestionCount(q);
    changed.setCorrectCount(c);
    FUZZ_CHECK(changed.QuestionCount() == q && changed.CorrectCount() == c);
    // After both counter setters, only the four bytes starting at QuestionCountOffset may differ.
    FUZZ_CHECK(sameOutside(r.bytes(), changed.bytes(), ScoreRecord::QuestionCountOffset, 4));
    const std::string name = in.rest();
    changed.setFileName(name);
    FUZZ_CHECK(changed.fileNameBytes() == Cp932::fixedWidth(name, ScoreRecord::FileNameWidth));
    // The counters are read again so that a file name write spilling into them is caught.
    FUZZ_CHECK(changed.QuestionCount() == q && changed.CorrectCount() == c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // The low bit of the first byte picks the record kind; the remaining input fills that record
    // and supplies the setter arguments.
    if (in.byte() & 1)
        scoreRecord(in);
    else
        questionRecord(in);
    return 0;
}
