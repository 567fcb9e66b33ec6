#pragma once

#include "edit_command.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// import: an exported table, changed elsewhere, brought back into the save.
namespace velmora::cli {

struct ImportCommand {
    CLI::App* command = nullptr;
    CLI::Option* formatOption = nullptr;
    std::string savePath;
    std::string kind;
    std::string file;
    std::string format = "csv";
    bool dryRun = false;
};

// Adds the subcommand; its arguments land in command, which must stay where it is until its edit has run.
void addImportCommand(CLI::App& app, ImportCommand& command);

// The import the parsed line asks for; nothing when it chose another command. With --dry-run, or when the table
// has a fault or changes nothing, its document holds the changes it would make and nothing is saved.
std::optional<EditOperation> importEdit(const ImportCommand& command);

} // namespace velmora::cli
