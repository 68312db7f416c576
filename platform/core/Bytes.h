/*
 * Moves 32-bit integers and floats to and from exactly four caller-supplied bytes; the float pair
 * passes its raw bit pattern through the integer pair.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

// Little-endian encoding of 32-bit integers and floats, whatever the host's byte order.
inline void WriteInt32LE(uint8_t* out, int32_t v) {
    // Shifting the unsigned value never looks at host memory layout, so 0x01020304 is stored as 04
    // 03 02 01 everywhere.
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(u >> (8 * i));
}
inline int32_t ReadInt32LE(const uint8_t* in) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(u);
}
inline void WriteFloatLE(uint8_t* out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    WriteInt32LE(out, static_cast<int32_t>(u));
}
inline float ReadFloatLE(const uint8_t* in) {
    auto u = static_cast<uint32_t>(ReadInt32LE(in));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

using Bytes = std::vector<uint8_t>;

} // namespace platform
