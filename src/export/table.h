#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A table handed over row by row, so that a writer can put each row straight into its output instead of the whole
// world being held as text first.
namespace velmora {

enum class CellType : std::uint8_t { Empty, Number, Text };

struct Cell {
    CellType type = CellType::Empty;
    std::int64_t number = 0;
    std::string_view text; // Windows-1252 bytes; valid until the row has been handed over
    // For a text that many rows share, such as a referenced record's name: a number from 0 up that stands for that
    // text throughout the table, so that a writer converts it once. -1 for a text of this row alone.
    std::int32_t shared = -1;
    friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr Cell numberCell(std::int64_t value)
{
    return {CellType::Number, value, {}};
}
constexpr Cell textCell(std::string_view value, std::int32_t shared = -1)
{
    return {CellType::Text, 0, value, shared};
}

class TableSink {
public:
    virtual ~TableSink() = default;
    // Once, before the first row.
    virtual void columns(std::span<const std::string> headers) = 0;
    // One cell per column, in column order.
    virtual void row(std::span<const Cell> cells) = 0;
};

} // namespace velmora
