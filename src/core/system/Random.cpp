/*
 * Keeps one std::mt19937 engine and an optional fixed seed as function-local statics.
 * seedFromClock seeds the engine, preferring the fixed seed, and next draws floats from it.
 */
#include "core/system/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace {
std::mt19937& engine()
{
    static std::mt19937 e;
    return e;
}
std::optional<std::uint32_t>& fixedSeed()
{
    static std::optional<std::uint32_t> s;
    return s;
}
} // namespace

namespace Random {

void seedFromClock()
{
    if (fixedSeed()) {
        engine().seed(*fixedSeed());
        return;
    }
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // XOR-ing in the high 32 bits keeps clock bits that the cast to 32 bits would otherwise drop.
    engine().seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

float next()
{
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    // uniform_real_distribution<float> may round up to 1.0f.
    return std::min(d(engine()), std::nextafter(1.0f, 0.0f));
}

void useFixedSeed(std::optional<std::uint32_t> seed) { fixedSeed() = seed; }

} // namespace Random
