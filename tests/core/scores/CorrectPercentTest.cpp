#include "core/scores/CorrectPercent.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct PercentCase
{
    int questions;
    int correct;
    const char* text;
};

class CorrectPercentTest : public testing::TestWithParam<PercentCase>
{
};

TEST_P(CorrectPercentTest, Text)
{
    const auto& c = GetParam();
    EXPECT_EQ(correctPercent(static_cast<std::int16_t>(c.questions), static_cast<std::int16_t>(c.correct)), c.text)
        << c.correct << " of " << c.questions;
}

constexpr int Max = std::numeric_limits<std::int16_t>::max();
constexpr int Min = std::numeric_limits<std::int16_t>::min();

INSTANTIATE_TEST_SUITE_P(Rates, CorrectPercentTest,
                         testing::Values(
                             // Fifteen significant digits, rounded at the fifteenth.
                             PercentCase{3, 2, "66.6666666666667"}, PercentCase{3, 1, "33.3333333333333"},
                             PercentCase{7, 1, "14.2857142857143"}, PercentCase{20, 3, "15"}, PercentCase{4, 1, "25"},
                             PercentCase{3, 3, "100"}, PercentCase{10, 10, "100"},
                             // The product is a hair above 7 (and 29 a hair below), whole at fifteen digits.
                             PercentCase{100, 7, "7"}, PercentCase{100, 29, "29"}, PercentCase{8, 1, "12.5"},
                             // Counts at the ends of the 16-bit range.
                             PercentCase{Max, 1, "0.00305185094759972"}, PercentCase{1, Max, "3276700"},
                             PercentCase{Max, Max, "100"}, PercentCase{3, 5, "166.666666666667"},
                             // Nothing to show, nothing divided: a count of 0 or below.
                             PercentCase{20, 0, ""}, PercentCase{0, 5, ""}, PercentCase{0, 0, ""},
                             PercentCase{-3, 2, ""}, PercentCase{3, -2, ""}, PercentCase{-3, -2, ""},
                             PercentCase{Min, Min, ""}, PercentCase{Min, 1, ""}));

} // namespace
