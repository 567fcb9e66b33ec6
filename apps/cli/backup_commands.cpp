/*
 * Gives the command line two subcommands, one that lists the backups of a save with how far each
 * differs from it, and one that puts a backup in the save's place. addBackupCommands binds the
 * arguments to the caller's BackupCommands, and after parsing runBackupCommands picks the handler.
 * Each handler builds a JSON document whose messages also decide the exit code: 0 when there are
 * none, 1 otherwise.
 */
#include "backup_commands.h"
#include "cli_path.h"
#include "console.h"

#include "changes/save_diff.h"
#include "workspace/backups.h"
#include "workspace/messages.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace velmora::cli {
namespace {

using nlohmann::json;

int print(json doc)
{
    const int code = doc["messages"].empty() ? 0 : 1;
    // A path given on the command line need not be valid UTF-8; replace rather than fail.
    writeOut(doc.dump(2, ' ', false, json::error_handler_t::replace) + '\n');
    return code;
}

int listBackups(const BackupCommands& c)
{
    json doc = {{"backups", json::array()}, {"messages", json::array()}};
    std::string reason;
    const auto now = SaveImage::load(pathArgument(c.savePath), reason);
    // An unreadable save does not stop the listing: the backups still follow with null
    // differences, and this message makes the exit code 1.
    if (!now)
        doc["messages"].push_back("The save " + c.savePath + " cannot be read: " + reason + ".");
    for (const backups::Backup& b : backups::list(pathArgument(c.savePath))) {
        // How many fields the save holds differently now; null where the two cannot be compared.
        json differences = nullptr;
        // A backup that fails to load keeps its null and adds no message, so the exit code can
        // still be 0.
        if (now)
            if (const auto then = SaveImage::load(b.path, reason)) {
                const SaveDifferences d = compareSaves(*then, *now);
                // Counted only when both sides were read in full, so 0 means that no field differs
                // and null that the count is unknown.
                if (d.mismatch.empty() && d.oldUnreadable.empty() && d.newUnreadable.empty())
                    differences = d.changes.size();
            }
        doc["backups"].push_back({{"path", utf8(b.path)},
                                  {"time", backups::timeText(b.stamp)},
                                  {"size", b.size},
                                  {"differences", differences}});
    }
    return print(std::move(doc));
}

int restoreBackup(const BackupCommands& c)
{
    json doc = {{"messages", json::array()}};
    // An empty text from restore means success and leaves messages empty, hence exit code 0.
    if (const std::string message = backups::restore(pathArgument(c.savePath), pathArgument(c.backupPath));
        !message.empty())
        doc["messages"].push_back(message);
    return print(std::move(doc));
}

} // namespace

void addBackupCommands(CLI::App& app, BackupCommands& c)
{
    c.backups = app.add_subcommand("backups", "The backups kept of a save, newest first");
    c.backups->add_option("SAVE", c.savePath)->required();
    c.backups->footer("Prints {\"backups\":[{\"path\",\"time\",\"size\",\"differences\"}],\"messages\"}: the "
                      "backups <SAVE>.<YYYYMMDD-HHMMSS>.bak beside the save, each with the local time its run opened "
                      "the save, its size in bytes, and how many fields the save holds differently now (null where "
                      "they cannot be compared).");
    c.restore = app.add_subcommand("restore", "Put a backup in the save's place, the save kept as a backup first");
    c.restore->add_option("SAVE", c.savePath)->required();
    c.restore->add_option("BACKUP", c.backupPath, "The backup, as backups lists it")->required();
    c.restore->footer("Refused while the save is open in the editor or another command.");
}

std::optional<int> runBackupCommands(const BackupCommands& c)
{
    // The pointer is null until addBackupCommands has run; the App itself converts to true once
    // the parsed line has named it.
    if (c.backups && *c.backups)
        return listBackups(c);
    if (c.restore && *c.restore)
        return restoreBackup(c);
    return std::nullopt;
}

} // namespace velmora::cli
