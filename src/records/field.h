#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// A record layout is declared once, as a table of fields; decoding, encoding, forms and export all read it.
namespace velmora {

enum class FieldKind : std::uint8_t {
    S32,      // signed 32-bit
    S16,      // signed 16-bit
    U8,       // unsigned byte
    Text,     // fixed-width single-byte text, NUL padded
    Reserved, // carried unchanged, never interpreted
};

struct Field {
    std::string_view name;
    std::uint16_t offset = 0;
    std::uint16_t width = 0; // whole field, all elements
    FieldKind kind = FieldKind::Reserved;
    std::uint16_t count = 1; // elements of an array field

    constexpr std::uint16_t elementWidth() const { return static_cast<std::uint16_t>(width / count); }
    constexpr std::size_t end() const { return std::size_t{offset} + width; }
};

constexpr Field s32(std::string_view name, std::uint16_t offset, std::uint16_t count = 1)
{
    return {name, offset, static_cast<std::uint16_t>(4 * count), FieldKind::S32, count};
}
constexpr Field s16(std::string_view name, std::uint16_t offset, std::uint16_t count = 1)
{
    return {name, offset, static_cast<std::uint16_t>(2 * count), FieldKind::S16, count};
}
constexpr Field u8(std::string_view name, std::uint16_t offset, std::uint16_t count = 1)
{
    return {name, offset, count, FieldKind::U8, count};
}
constexpr Field text(std::string_view name, std::uint16_t offset, std::uint16_t width)
{
    return {name, offset, width, FieldKind::Text, 1};
}
constexpr Field reserved(std::uint16_t offset, std::uint16_t width)
{
    return {"", offset, width, FieldKind::Reserved, 1};
}

// True when the fields, in table order, cover bytes 0 to length - 1 exactly once.
constexpr bool tilesRecord(std::span<const Field> layout, std::size_t length)
{
    std::size_t next = 0;
    for (const Field& f : layout) {
        if (f.offset != next || f.width == 0 || f.width % f.count != 0)
            return false;
        next = f.end();
    }
    return next == length;
}

// What a numeric field can hold: 0 to 255 for a byte, -32768 to 32767 for 16 bits, all of 32 bits otherwise.
struct ValueRange {
    std::int32_t lo, hi;
};
constexpr ValueRange valueRange(const Field& f)
{
    switch (f.kind) {
    case FieldKind::U8: return {0, 255};
    case FieldKind::S16: return {-32768, 32767};
    default: return {INT32_MIN, INT32_MAX};
    }
}

constexpr const Field* findField(std::span<const Field> layout, std::string_view name)
{
    for (const Field& f : layout)
        if (f.kind != FieldKind::Reserved && f.name == name)
            return &f;
    return nullptr;
}

} // namespace velmora
