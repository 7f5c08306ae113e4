#include "core/review/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace Scheduler {
namespace {

const auto& w = DefaultWeights;
constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500;

// Rounding half up, as the reference implementation rounds; every stored
// value is kept to 8 decimals there too, so both agree to the last digit
// that matters for the due day.
double roundHalfUp(double x)
{
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}
double round8(double x) { return roundHalfUp(x * 1e8) / 1e8; }

double decay() { return -w[20]; }
double factor()
{
    static const double f = round8(std::exp(std::pow(decay(), -1) * std::log(0.9)) - 1);
    return f;
}
double intervalModifier()
{
    static const double m = round8((std::pow(DesiredRetention, 1 / decay()) - 1) / factor());
    return m;
}

double forgettingCurve(double elapsedDays, double stability)
{
    return round8(std::pow(1 + factor() * elapsedDays / stability, decay()));
}

int nextInterval(double stability)
{
    const double days = roundHalfUp(stability * intervalModifier());
    return static_cast<int>(std::min<double>(std::max(1.0, days), MaximumInterval));
}

double initialStability(Grade g) { return std::max(w[static_cast<int>(g) - 1], 0.1); }
double initialDifficulty(Grade g) { return round8(w[4] - std::exp((static_cast<int>(g) - 1) * w[5]) + 1); }

double nextDifficulty(double d, Grade g)
{
    const double delta = -w[6] * (static_cast<int>(g) - 3);
    const double damped = d + round8(delta * (10 - d) / 9);
    static const double easiest = initialDifficulty(Grade::Easy);
    const double reverted = round8(w[7] * easiest + (1 - w[7]) * damped);
    return std::clamp(reverted, 1.0, 10.0);
}

double recallStability(double d, double s, double r, Grade g)
{
    const double hardPenalty = g == Grade::Hard ? w[15] : 1;
    const double easyBonus = g == Grade::Easy ? w[16] : 1;
    const double grown = s
        * (1
           + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp((1 - r) * w[10]) - 1) * hardPenalty
               * easyBonus);
    return round8(std::clamp(grown, MinStability, MaxStability));
}

double forgetStability(double d, double s, double r)
{
    const double after = w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14]);
    const double forgotten = round8(std::clamp(after, MinStability, MaxStability));
    // Without same-day steps a lapse never raises stability.
    return std::min(std::max(round8(s), MinStability), forgotten);
}

struct Next
{
    double stability;
    double difficulty;
};

Next nextMemory(const CardMemory& m, Grade g, double r)
{
    if (m.isNew())
        return {initialStability(g), std::clamp(initialDifficulty(g), 1.0, 10.0)};
    const double s = g == Grade::Again ? forgetStability(m.difficulty, m.stability, r)
                                       : recallStability(m.difficulty, m.stability, r, g);
    return {s, nextDifficulty(m.difficulty, g)};
}

} // namespace

CardMemory answered(const CardMemory& memory, Grade grade, std::int32_t day, DueDay due)
{
    const std::int32_t today = memory.isNew() ? day : std::max(day, memory.lastDay);
    const double elapsed = memory.isNew() ? 0 : today - memory.lastDay;
    const double r = memory.isNew() ? 0 : forgettingCurve(elapsed, memory.stability);

    // The intervals of the four grades keep their order (again < hard <
    // good < easy), so the chosen one is worked out against the others.
    const int i = static_cast<int>(grade) - 1;
    const Next chosen = nextMemory(memory, grade, r);
    CardMemory after;
    after.stability = chosen.stability;
    after.difficulty = chosen.difficulty;
    after.lastDay = today;
    after.answers = memory.answers + 1;
    if (due == DueDay::Skip)
        return after;

    // The intervals of the four grades keep their order (again < hard <
    // good < easy), so the chosen one is worked out against those below it
    // (again against hard).
    std::array<int, 4> interval{};
    for (int g = 0; g <= std::max(i, 1); ++g)
        interval[g]
            = nextInterval(g == i ? chosen.stability : nextMemory(memory, static_cast<Grade>(g + 1), r).stability);
    interval[0] = std::min(interval[0], interval[1]);
    interval[1] = std::max(interval[1], interval[0] + 1);
    for (int g = 2; g <= i; ++g)
        interval[g] = std::max(interval[g], interval[g - 1] + 1);
    after.dueDay = today + std::min(interval[i], MaximumInterval);
    return after;
}

double retrievability(const CardMemory& memory, std::int32_t day)
{
    if (memory.isNew())
        return 0;
    return forgettingCurve(std::max(0, day - memory.lastDay), memory.stability);
}

} // namespace Scheduler
