#pragma once

#include "cli_support.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// export: the records of one kind as a CSV or JSON table.
namespace velmora::cli {

struct ExportCommand {
    CLI::App* command = nullptr;
    std::string savePath;
    std::string kind;
    std::string format = "csv";
    std::string outPath;
};

// Adds the subcommand; its arguments land in command, which must stay where it is until the line is parsed.
void addExportCommand(CLI::App& app, ExportCommand& command);

// The export the parsed line asks for, for running on command.savePath; nothing when it chose another command.
// Without --out the table itself goes to standard output and the operation returns a discarded document, which
// is not printed.
std::optional<Operation> exportOperation(const ExportCommand& command);

} // namespace velmora::cli
