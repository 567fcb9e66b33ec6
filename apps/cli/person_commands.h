#pragma once

#include "edit_command.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The person editor's editing commands: edit, bulk, pref.
namespace velmora::cli {

struct PersonCommands {
    CLI::App* edit = nullptr;
    CLI::App* bulk = nullptr;
    CLI::App* pref = nullptr;
    std::string savePath;
    std::int32_t staffIndex = 0;
    std::vector<std::string> settings;
    std::string menuItem;
    std::string list;
    int row = 0;
    int index = 0;
};

// Adds the three subcommands; their arguments land in commands, which must stay where they are until the line is
// parsed and its edit has run.
void addPersonCommands(CLI::App& app, PersonCommands& commands);

// The edit of the person command the parsed line chose; nothing when it chose another command.
std::optional<EditOperation> personEdit(const PersonCommands& commands);

} // namespace velmora::cli
