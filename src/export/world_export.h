#pragma once

#include "changes/display_names.h"
#include "export/table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// A world's records as tables for a spreadsheet: one row per record, one column per field (per element of an array
// field), the name of every referenced record beside its index.
namespace velmora {

struct ExportSource;

enum class ExportKind : std::uint8_t { People, Clubs, Stadiums, Nations };

// The record whose rows a kind lists: people are staff records.
Component rowComponent(ExportKind kind);

struct ExportKindName {
    ExportKind kind;
    std::string_view name;
};
inline constexpr std::array<ExportKindName, 4> ExportKinds = {{
    {ExportKind::People, "people"},
    {ExportKind::Clubs, "clubs"},
    {ExportKind::Stadiums, "stadiums"},
    {ExportKind::Nations, "nations"},
}};

std::optional<ExportKind> exportKindNamed(std::string_view name);

// Hands the table of one kind to out: the headers, then a row for every whole record in index order. The first
// column is the record index. Fields come in the order of their table, reserved bytes left out; a reference is
// followed by the referenced record's name ("Club name"); a person's row starts with the full name, carries the
// decoded birth date beside BirthYear and ends with the fields of their player or non-player record and of their
// preferences (headers "Player ...", "NonPlayer ...", "Preferences ..."), empty where the person has none. A
// reference to no record (-1, or beyond the table) has an empty name. Returns the number of rows.
std::int64_t exportTable(WorldRecords& world, ExportKind kind, TableSink& out);
// The same from a source that may give the rows' own records in parts (export/table_export.h); nothing when a part
// could not be read, after the rows before it.
std::optional<std::int64_t> exportTable(const ExportSource& source, ExportKind kind, TableSink& out);

// The records a field of a record names by their index (a person's Club: clubs; a club's Manager: people), as the
// export names them beside it; nothing for a field that names none. thenNations: past the clubs, the index names
// a national team, ClubCount + nation index.
struct ReferenceTarget {
    Component table;
    bool thenNations = false;
};
std::optional<ReferenceTarget> referenceTarget(Component record, std::string_view field);

} // namespace velmora
