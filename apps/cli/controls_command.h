#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// velmora-cli controls WINDOW: the controls of a window that the commands set, with their kinds and typing rules,
// as the window's form model lists them. Needs no save.
namespace velmora::cli {

struct ControlsCommand {
    CLI::App* controls = nullptr;
    std::string window;
};

// Adds the subcommand; its argument lands in the command, which must stay where it is until the line is parsed.
void addControlsCommand(CLI::App& app, ControlsCommand& command);

// The document to print when the parsed line chose the command; nothing when it chose another.
std::optional<nlohmann::json> controlsListing(const ControlsCommand& command);

} // namespace velmora::cli
