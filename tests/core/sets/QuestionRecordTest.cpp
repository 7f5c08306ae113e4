/*
 * Tests for the 256-byte question record. It holds a 16-bit number with the low byte first, then
 * fixed fields at offsets 2, 52, 102 and 202 of 50, 50, 100 and 50 bytes, a 1-byte correct mark at
 * 252 and a 3-byte end mark at 253. Text is stored in the code page, padded with spaces. Both
 * marks match only exact bytes.
 */
#include "core/sets/QuestionRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies n raw bytes starting at offset, so a field can be checked apart from the record's
// accessors.
std::string raw(const QuestionRecord& r, std::size_t offset, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(r.data()) + offset, n);
}

TEST(QuestionRecord, LayoutAtByteLevel)
{
    QuestionRecord r;
    r.setNumber(258);
    r.setQuestion("apple");
    r.setAnswer("りんご");
    r.setNote("");
    r.setSource("dict");
    r.setCorrect("0");
    r.setEndMark("end");

    // 258 is 0x0102, stored low byte first.
    EXPECT_EQ(raw(r, 0, 2), std::string("\x02\x01", 2));
    EXPECT_EQ(raw(r, 2, 5), "apple");
    EXPECT_EQ(raw(r, 7, 45), std::string(45, ' '));
    EXPECT_EQ(raw(r, 52, 6), "\x82\xe8\x82\xf1\x82\xb2");
    EXPECT_EQ(raw(r, 58, 44), std::string(44, ' '));
    EXPECT_EQ(raw(r, 102, 100), std::string(100, ' '));
    EXPECT_EQ(raw(r, 202, 50), "dict" + std::string(46, ' '));
    EXPECT_EQ(raw(r, 252, 4), "0end");

    EXPECT_EQ(r.number(), 258);
    EXPECT_EQ(r.Question(), "apple" + std::string(45, ' '));
    EXPECT_EQ(r.Answer(), "りんご" + std::string(44, ' '));
    EXPECT_TRUE(r.isEndMarked());
    EXPECT_FALSE(r.isKnown());
}

TEST(QuestionRecord, NegativeNoRoundTrips)
{
    QuestionRecord r;
    r.setNumber(-2);
    // -2 is stored in two's complement as 0xFFFE, low byte first.
    EXPECT_EQ(raw(r, 0, 2), "\xfe\xff");
    EXPECT_EQ(r.number(), -2);
}

TEST(QuestionRecord, MarksAreExact)
{
    QuestionRecord r;
    for (const char* mark : {"end", "END", "en ", "   "}) {
        r.setEndMark(mark);
        EXPECT_EQ(r.isEndMarked(), std::strcmp(mark, "end") == 0) << mark;
    }
    // Only "1" marks a question; a space or "0" does not.
    r.setCorrect("1");
    EXPECT_TRUE(r.isKnown());
    r.setCorrect(" ");
    EXPECT_FALSE(r.isKnown());
}

TEST(QuestionRecord, EmptyRecordReadsEmptyFields)
{
    // A record with no fields set reads every text field as empty, not as 50 spaces.
    const QuestionRecord r;
    EXPECT_EQ(r.Question(), "");
    EXPECT_EQ(r.Answer(), "");
    EXPECT_EQ(r.Note(), "");
    EXPECT_EQ(r.Source(), "");
    EXPECT_FALSE(r.isEndMarked());
}

} // namespace
