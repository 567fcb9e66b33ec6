#pragma once

#include "cli_support.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// run: the editing commands of a script, one a line, in one open and one save of the save game.
namespace velmora::cli {

struct RunCommand {
    CLI::App* command = nullptr;
    std::string savePath;
    std::string script;
    bool dryRun = false;
};

void addRunCommand(CLI::App& app, RunCommand& command);

// The run the parsed line asks for, with every line of the script read and checked; nothing when the line chose
// another command. A line that is no command throws WrongCommandLine naming it, before the save is opened.
std::optional<Operation> runOperation(const RunCommand& command);

} // namespace velmora::cli
