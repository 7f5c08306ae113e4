#include "core/scores/CorrectPercent.h"

#include <array>
#include <charconv>

std::string correctPercent(std::int16_t questionCount, std::int16_t correctCount)
{
    if (questionCount <= 0 || correctCount <= 0)
        return {};
    // Divide first, then multiply: 7 of 100 gives 7.000000000000001, which
    // rounds to "7" at fifteen digits.
    const double percent = static_cast<double>(correctCount) / static_cast<double>(questionCount) * 100.0;
    // to_chars ignores the process locale, so the point is always ".".
    std::array<char, 32> buffer{};
    const auto result
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), percent, std::chars_format::general, 15);
    return std::string(buffer.data(), result.ptr);
}
