#pragma once

#include <cstdint>
#include <optional>

// The time the answer history and the review go by: the system clock, or a
// time that tests set and move on.
namespace Clock {
// Milliseconds since 1970-01-01 00:00 UTC.
std::int64_t nowMs();
// The learner's calendar day of a time: days since 1970-01-01 on the local
// calendar, so a day turns at local midnight.
std::int32_t localDay(std::int64_t utcMs);
inline std::int32_t today() { return localDay(nowMs()); }
// Local midnight starting a day, as milliseconds since the epoch (UTC).
std::int64_t startOfLocalDay(std::int32_t day);
void useFixedTime(std::optional<std::int64_t> utcMs);

constexpr std::int64_t MsPerDay = 24LL * 60 * 60 * 1000;

// Tests: the clock stands at utcMs while this lives, and moves only when told.
class FixedTimeForTesting
{
public:
    explicit FixedTimeForTesting(std::int64_t utcMs) : m_ms(utcMs) { useFixedTime(m_ms); }
    ~FixedTimeForTesting() { useFixedTime(std::nullopt); }
    FixedTimeForTesting(const FixedTimeForTesting&) = delete;
    FixedTimeForTesting& operator=(const FixedTimeForTesting&) = delete;

    void advanceMs(std::int64_t ms)
    {
        m_ms += ms;
        useFixedTime(m_ms);
    }
    void advanceDays(int days) { advanceMs(days * MsPerDay); }

private:
    std::int64_t m_ms;
};
} // namespace Clock
