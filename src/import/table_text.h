#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Reading a table back from the text the export writes, CSV or JSON, row by row: nothing of a 47001-person table is
// kept beyond the row at hand.
namespace velmora {

class TableRows {
public:
    virtual ~TableRows() = default;
    // Once, before the first row; the texts are UTF-8 as the file holds them.
    virtual void headers(std::span<const std::string_view> names) = 0;
    // One cell per cell of the file, in column order, valid for this call only; line is where the row starts in the
    // file, counted from 1.
    virtual void row(std::span<const std::string_view> cells, std::int64_t line) = 0;
};

// Why the text is no table at all, and where.
struct TableTextFault {
    std::int64_t line = 0;
    std::string message; // UTF-8
};

// RFC 4180: comma-separated, a field in double quotes may hold commas, line breaks and doubled quotes. Lines end in
// CR LF or LF; a UTF-8 byte-order mark at the start is skipped, as are lines with nothing on them. The first row
// holds the headers.
std::optional<TableTextFault> readCsv(std::string_view text, TableRows& out);

// An array of objects whose values are numbers, texts or null, as the export writes it. The first object's keys are
// the headers, and every object must have the same keys; null is an empty cell, a number its text as written.
std::optional<TableTextFault> readJsonTable(std::string_view text, TableRows& out);

} // namespace velmora
