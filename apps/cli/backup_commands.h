#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// velmora-cli backups SAVE: the backups kept of a save; velmora-cli restore SAVE BACKUP: one of them put back.
namespace velmora::cli {

struct BackupCommands {
    CLI::App* backups = nullptr;
    CLI::App* restore = nullptr;
    std::string savePath;
    std::string backupPath;
};

// Adds the subcommands; their arguments land in the commands, which must stay where they are until the line is
// parsed.
void addBackupCommands(CLI::App& app, BackupCommands& commands);

// Runs the command when the parsed line chose one of them and gives its exit code; nothing when it chose another.
std::optional<int> runBackupCommands(const BackupCommands& commands);

} // namespace velmora::cli
