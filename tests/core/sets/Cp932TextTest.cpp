#include "core/sets/Cp932Text.h"

#include <gtest/gtest.h>

namespace {

struct FieldCase
{
    const char* name;
    std::string utf8;
    std::size_t width;
    std::string bytes;
};

class FixedWidthField : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(FixedWidthField, EncodesPadsAndCuts)
{
    const auto& c = GetParam();
    EXPECT_EQ(Cp932::fixedWidth(c.utf8, c.width), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedWidthField,
    ::testing::Values(FieldCase{"ascii_padded", "apple", 10, "apple     "},
                      FieldCase{"empty_all_spaces", "", 5, "     "}, FieldCase{"ascii_cut", "abcdefgh", 5, "abcde"},
                      // Three double-byte characters: six bytes, then spaces.
                      FieldCase{"japanese", "りんご", 8, "\x82\xe8\x82\xf1\x82\xb2  "},
                      // The cut would split the third character: it is dropped whole and a space fills in.
                      FieldCase{"cut_never_splits", "りんご", 5, "\x82\xe8\x82\xf1 "},
                      FieldCase{"halfwidth_katakana_single_byte", "ﾍﾙﾌﾟ", 4, "\xcd\xd9\xcc\xdf"},
                      // Characters outside the code page become "?".
                      FieldCase{"unrepresentable",
                                "a\xF0\x9F\x98\x80"
                                "b\xC3\xA9",
                                6, "a?b?  "},
                      FieldCase{"broken_utf8",
                                "a\xFF"
                                "b",
                                4, "a?b "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932Decode, KeepsTrailingSpacesAndJapanese)
{
    EXPECT_EQ(Cp932::decode("\x82\xe8\x82\xf1\x82\xb2  "), "りんご  ");
    EXPECT_EQ(Cp932::decode("\xcd\xd9\xcc\xdf"), "ﾍﾙﾌﾟ");
}

TEST(Cp932Decode, InvalidBytesBecomeReplacementCharacters)
{
    // 0x82 0x20 is a lead byte with an invalid trail; 0xFD is never valid; a lone lead byte ends it.
    const std::string decoded = Cp932::decode(std::string("a\x82 b\xFD"
                                                          "c\x82",
                                                          7));
    EXPECT_EQ(decoded.substr(0, 1), "a");
    EXPECT_NE(decoded.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(decoded.substr(decoded.size() - 3), "\xEF\xBF\xBD");
    EXPECT_NE(decoded.find('c'), std::string::npos);
}

TEST(FixedCharacters, CutsAndPadsByCharacterNotByte)
{
    EXPECT_EQ(fixedCharacters("Level 2 Part 13.cdq", 50), "Level 2 Part 13.cdq" + std::string(31, ' '));
    EXPECT_EQ(fixedCharacters("日本語", 2), "日本");
    EXPECT_EQ(fixedCharacters(std::string(60, 'x'), 50), std::string(50, 'x'));
    EXPECT_EQ(trimTrailingSpaces("a b  "), "a b");
    EXPECT_EQ(trimTrailingSpaces("   "), "");
}

} // namespace

TEST(Cp932Encode, EveryCharacterTheCodePageLacksGivesOneQuestionMark)
{
    // Tag characters, a variation selector, a joiner and an emoji, between
    // characters the code page holds.
    const struct
    {
        const char* utf8;
        const char* cp932;
    } cases[] = {
        {"a\U000E0067b", "a?b"},
        {"\U000E0001\U000E007F", "??"},
        {"x\U0001F600y", "x?y"},
        {"\xE3\x81\x82\U000E0067\xE3\x81\x84", "\x82\xA0?\x82\xA2"}, // あ tag い
        {"a\xFF"
         "b",
         "a?b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932::encode(c.utf8), c.cp932) << c.utf8;
}
