#pragma once

#include "edit_command.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

// batch: every record of one kind that a filter matches gets the same assignments, in one step.
namespace velmora::cli {

struct BatchCommand {
    CLI::App* command = nullptr;
    std::string savePath;
    std::string kind;
    std::string filter;
    std::vector<std::string> assignments;
    bool dryRun = false;
};

void addBatchCommand(CLI::App& app, BatchCommand& command);

// The batch the parsed line asks for, for running on command.savePath; nothing when it chose another command.
std::optional<Operation> batchOperation(const BatchCommand& command);
// The same short of saving, for a line of a script.
std::optional<EditOperation> batchEdit(const BatchCommand& command);

} // namespace velmora::cli
