#pragma once

#include "batch/batch_preview.h"
#include "export/world_export.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Bringing back a table that the export wrote and a spreadsheet changed: every cell whose value differs from the
// record is written, every other byte stays. Every cell is checked first; a table with any fault writes nothing.
namespace velmora {

class Workspace;
class MessageSink;

enum class TableFormat : std::uint8_t { Csv, Json };

// The faults listed one by one; the rest are counted.
inline constexpr std::size_t ListedImportProblems = 20;

// What importing the table would write into the open workspace, worked out without writing: its problems (the first
// ListedImportProblems, each naming the line and the column, then one that counts the rest), or its changes and
// records. text is the file's content, UTF-8.
BatchPreview previewImport(Workspace& ws, ExportKind kind, std::string_view text, TableFormat format);

// The whole file, for previewImport; nothing, with the message why (UTF-8), when it cannot be read.
std::optional<std::string> readTableFile(const std::filesystem::path& path, std::string& why);

// "Import of 12 changes": the undo step of applying an import's preview.
std::string importStepName(const BatchPreview& preview);

} // namespace velmora
