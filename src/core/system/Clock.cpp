/*
 * Gives the current time from the system clock or from a process-wide fixed time. It converts
 * between epoch milliseconds and local calendar day numbers through the C library's local time
 * functions.
 */
#include "core/system/Clock.h"

#include <chrono>
#include <ctime>

namespace {
std::optional<std::int64_t>& fixedTime()
{
    static std::optional<std::int64_t> t;
    return t;
}

// Division that rounds toward minus infinity: floorDiv(-1, 1000) is -1 where a / b gives 0, so
// times before 1970 fall on the earlier second or day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day ends a year. 1970-01-01 traces as y 1969, era
    // 4, yoe 369, doy 306, doe 135080, and 4·146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
} // namespace

namespace Clock {

std::int64_t nowMs()
{
    if (fixedTime())
        return *fixedTime();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t localDay(std::int64_t utcMs)
{
    const std::time_t seconds = static_cast<std::time_t>(floorDiv(utcMs, 1000));
    std::tm local{};
    // If the local date cannot be found, the UTC day is used.
    if (!::localtime_r(&seconds, &local))
        return static_cast<std::int32_t>(floorDiv(utcMs, MsPerDay));
    return static_cast<std::int32_t>(daysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                                   static_cast<unsigned>(local.tm_mday)));
}

std::int64_t startOfLocalDay(std::int32_t day)
{
    // mktime finds the offset of that day's midnight, summer time included.
    const std::time_t noonUtc = static_cast<std::time_t>(day) * 86400 + 43200;
    std::tm local{};
    if (!::gmtime_r(&noonUtc, &local))
        return day * MsPerDay;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // With -1, mktime decides whether summer time applies; if mktime fails, UTC midnight is used.
    local.tm_isdst = -1;
    const std::time_t midnight = ::mktime(&local);
    return midnight == static_cast<std::time_t>(-1) ? day * MsPerDay : static_cast<std::int64_t>(midnight) * 1000;
}

void useFixedTime(std::optional<std::int64_t> utcMs) { fixedTime() = utcMs; }

} // namespace Clock
