/*
 * Table-driven check of spokenText. Each case gives a question as stored and the words a voice
 * should get from it, covering padding, Japanese and full-width text, typographic marks,
 * punctuation and malformed bytes. The generator below turns case names into test names.
 */
#include "speech/SpokenText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case
{
    const char* name;
    const char* question;
    const char* spoken;
};

class SpokenTextTest : public testing::TestWithParam<Case>
{
};

TEST_P(SpokenTextTest, SaysOnlyTheEnglishPart) { EXPECT_EQ(spokenText(GetParam().question), GetParam().spoken); }

// clang-format off
const Case cases[] = {
    {"word", "apple", "apple"},
    {"padded as stored", "apple                                             ", "apple"},
    {"hyphen and apostrophe kept", "mother-in-law's", "mother-in-law's"},
    {"digits", "24 hours", "24 hours"},
    {"spaces run together", "  look   after  ", "look after"},
    {"japanese before", "りんご apple", "apple"},
    {"japanese glued on", "りんごapple（名）", "apple"},
    {"japanese between words", "take　に　part", "take part"},
    {"japanese only", "りんご", ""},
    {"full-width letters and digits", "ａｐｐｌｅ　２", "apple 2"},
    {"typographic apostrophe and hyphen", "don\u2019t well\u2010known", "don't well-known"},
    {"code page 932 minus as hyphen", "X\u2212ray", "X-ray"},
    {"punctuation separates", "run (v.), ran", "run v ran"},
    {"hyphens at the ends dropped", "-ish pre-", "ish pre"},
    {"lone marks are not words", "- ' --", ""},
    {"empty", "", ""},
    {"accented letters separate", "caf\u00e9", "caf"},
    {"malformed bytes separate", "ab\xff\xfe" "cd\xe3\x81", "ab cd"},
    {"replacement character separates", "ab\uFFFDcd", "ab cd"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Questions, SpokenTextTest, testing::ValuesIn(cases), [](const auto& info) {
    // Non-alphanumeric characters become underscores, so "padded as stored" runs as
    // "padded_as_stored". Each case name must therefore still be unique after this step.
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
