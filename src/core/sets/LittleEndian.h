/*
 * Reads and writes signed 16-bit numbers low byte first on any host; the value passes through
 * uint16_t, so -2 becomes the bytes 0xFE 0xFF.
 */
#pragma once

#include <cstddef>
#include <cstdint>

inline std::int16_t readInt16LE(const std::byte* p)
{
    const auto u
        = static_cast<std::uint16_t>(static_cast<std::uint16_t>(p[0]) | (static_cast<std::uint16_t>(p[1]) << 8));
    return static_cast<std::int16_t>(u);
}

inline void writeInt16LE(std::byte* p, std::int16_t n)
{
    const auto u = static_cast<std::uint16_t>(n);
    p[0] = static_cast<std::byte>(u & 0xFF);
    p[1] = static_cast<std::byte>(u >> 8);
}
