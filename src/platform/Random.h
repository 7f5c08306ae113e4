#pragma once

#include <cstdint>
#include <optional>

// The drill's pseudo-random numbers: seeded afresh from the clock, or from a
// fixed seed that tests set.
namespace Random {
void seedFromClock();
float next(); // uniform in [0, 1), single precision
void useFixedSeed(std::optional<std::uint32_t> seed);
} // namespace Random
