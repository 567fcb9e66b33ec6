#pragma once

#include "records/endian.h"
#include "records/field.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Text of a field at p of width bytes: up to the first NUL, or all of it when it holds none.
inline std::string_view fieldText(const std::uint8_t* p, std::size_t width)
{
    std::string_view all(reinterpret_cast<const char*>(p), width);
    return all.substr(0, all.find('\0'));
}

// The bytes of one fixed-length record. Fields are read and written through their Field entry, so a record read
// and written back unchanged is byte-identical, reserved bytes and text padding included.
template <std::size_t N>
struct Record {
    static constexpr std::size_t Length = N;
    std::array<std::uint8_t, N> bytes{};

    // Numeric value of element i of a numeric field.
    std::int32_t get(const Field& f, int i = 0) const
    {
        const std::uint8_t* p = at(f, i);
        switch (f.kind) {
        case FieldKind::S32: return loadLE<std::int32_t>(p);
        case FieldKind::S16: return loadLE<std::int16_t>(p);
        case FieldKind::U8: return *p;
        case FieldKind::Text:
        case FieldKind::Reserved: break;
        }
        assert(!"not a numeric field");
        return 0;
    }

    // Stores value into element i, truncated to the field's width; callers check ranges first.
    void set(const Field& f, std::int32_t value, int i = 0)
    {
        std::uint8_t* p = at(f, i);
        switch (f.kind) {
        case FieldKind::S32: storeLE<std::int32_t>(p, value); return;
        case FieldKind::S16: storeLE<std::int16_t>(p, static_cast<std::int16_t>(value)); return;
        case FieldKind::U8: *p = static_cast<std::uint8_t>(value); return;
        case FieldKind::Text:
        case FieldKind::Reserved: break;
        }
        assert(!"not a numeric field");
    }

    // Text up to the first NUL, or the whole field when it holds none.
    std::string text(const Field& f) const
    {
        assert(f.kind == FieldKind::Text && f.end() <= N);
        return std::string(fieldText(bytes.data() + f.offset, f.width));
    }

    // Writes value cut to the field's width and pads with NUL bytes.
    void setText(const Field& f, std::string_view value)
    {
        assert(f.kind == FieldKind::Text && f.end() <= N);
        const std::size_t n = value.size() < f.width ? value.size() : f.width;
        std::uint8_t* p = bytes.data() + f.offset;
        for (std::size_t k = 0; k < f.width; ++k)
            p[k] = k < n ? static_cast<std::uint8_t>(value[k]) : 0;
    }

    friend bool operator==(const Record&, const Record&) = default;

private:
    const std::uint8_t* at(const Field& f, int i) const
    {
        assert(i >= 0 && i < f.count && f.end() <= N);
        return bytes.data() + f.offset + static_cast<std::size_t>(i) * f.elementWidth();
    }
    std::uint8_t* at(const Field& f, int i)
    {
        return const_cast<std::uint8_t*>(static_cast<const Record*>(this)->at(f, i));
    }
};

} // namespace velmora
