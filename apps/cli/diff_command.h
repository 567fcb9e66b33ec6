#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// velmora-cli diff OLD NEW [--csv]: the differences between two saves of one world.
namespace velmora::cli {

struct DiffCommand {
    CLI::App* diff = nullptr;
    std::string oldPath;
    std::string newPath;
    bool csv = false;
};

// Adds the subcommand; its arguments land in the command, which must stay where it is until the line is parsed.
void addDiffCommand(CLI::App& app, DiffCommand& command);

// Runs the command when the parsed line chose it and gives its exit code; nothing when the line chose another.
std::optional<int> runDiff(const DiffCommand& command);

} // namespace velmora::cli
