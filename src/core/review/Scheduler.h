#pragma once

#include <array>
#include <cstdint>

// FSRS-6 with its published default weights, aiming at a retention of 0.9,
// in whole days: no learning steps within a day and no random fuzz, so the
// same answers on the same days always give the same due day.
namespace Scheduler {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

constexpr std::array<double, 21> DefaultWeights{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
constexpr double DesiredRetention = 0.9;
constexpr int MaximumInterval = 36500;

// What the scheduler knows of one card after its answers so far. Days are
// the learner's calendar days (Clock::localDay).
struct CardMemory
{
    double stability = 0;  // days until recall falls to 0.9
    double difficulty = 0; // 1 (easy) to 10
    std::int32_t lastDay = 0;
    std::int32_t dueDay = 0;
    int answers = 0;

    bool isNew() const { return answers == 0; }
};

// The memory after one more answer on day, with the next due day unless
// told to skip it (replaying answers that others follow). Days before the
// last answer's count as that day (a clock set back).
enum class DueDay { Compute, Skip };
CardMemory answered(const CardMemory& memory, Grade grade, std::int32_t day, DueDay due = DueDay::Compute);

// The chance of recalling the card on day; 0 for a card never answered.
double retrievability(const CardMemory& memory, std::int32_t day);

} // namespace Scheduler
