#pragma once

#include <cstdint>
#include <string>

// The correct rate of a score in percent, as the score table shows it:
// correct / questions * 100 in double precision, written with at most 15
// significant digits, no trailing zeros and no point for whole numbers
// ("66.6666666666667", "25"). Empty unless both counts are above 0, so a
// zero or negative count is never divided by.
std::string correctPercent(std::int16_t questionCount, std::int16_t correctCount);
