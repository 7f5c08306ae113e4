#pragma once

#include <cstdint>
#include <optional>

// The drill's pseudo-random numbers: seeded afresh from the clock, or from a
// fixed seed that tests set.
namespace Random {
void seedFromClock();
float next(); // uniform in [0, 1), single precision
void useFixedSeed(std::optional<std::uint32_t> seed);

// Tests: every seeding uses this seed while it lives.
class FixedSeedForTesting
{
public:
    explicit FixedSeedForTesting(std::uint32_t seed) { useFixedSeed(seed); }
    ~FixedSeedForTesting() { useFixedSeed(std::nullopt); }
    FixedSeedForTesting(const FixedSeedForTesting&) = delete;
    FixedSeedForTesting& operator=(const FixedSeedForTesting&) = delete;
};
} // namespace Random
