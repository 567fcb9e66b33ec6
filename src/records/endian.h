#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Little-endian loads and stores through memcpy: no alignment or aliasing assumptions about record bytes.
namespace velmora {

template <class T>
inline T loadLE(const std::uint8_t* p)
{
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<U>(value | static_cast<U>(static_cast<U>(p[i]) << (8 * i)));
    T result;
    std::memcpy(&result, &value, sizeof(T));
    return result;
}

template <class T>
inline void storeLE(std::uint8_t* p, T value)
{
    using U = std::make_unsigned_t<T>;
    U bits;
    std::memcpy(&bits, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The game's squad places go through these two names; any conversion with the same result would do.
inline std::int32_t CVL(const std::uint8_t* p) { return loadLE<std::int32_t>(p); }
inline void MKL(std::uint8_t* p, std::int32_t value) { storeLE<std::int32_t>(p, value); }

} // namespace velmora
