#pragma once

#include "edit_command.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The club editor's commands: clubs, club, club-edit, club-pref.
namespace velmora::cli {

struct ClubCommands {
    CLI::App* clubs = nullptr;
    CLI::App* club = nullptr;
    CLI::App* clubEdit = nullptr;
    CLI::App* clubPref = nullptr;
    std::string savePath;
    std::string text;
    std::int32_t clubIndex = 0;
    std::vector<std::string> settings;
    std::string list;
    int row = 0;
    int index = 0;
};

// Adds the four subcommands to the command line; their arguments land in the returned commands, which must stay
// where they are until the line is parsed.
void addClubCommands(CLI::App& app, ClubCommands& commands);

// The work of the club command the parsed line chose, for running on its save (commands.savePath); nothing when
// the line chose another command.
std::optional<Operation> clubOperation(const ClubCommands& commands);
// The edit of club-edit or club-pref, when the line chose one of them.
std::optional<EditOperation> clubEdit(const ClubCommands& commands);

} // namespace velmora::cli
