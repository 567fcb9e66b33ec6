#pragma once

#include "workspace/binary_file.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// The backups of a save beside it: <save>.<YYYYMMDD-HHMMSS>.bak, the local time its run opened the save, with -2, -3,
// ... before .bak where that name was taken. Only regular files of exactly that name count; links and folders that
// carry one are neither listed nor deleted.
namespace velmora::backups {

inline constexpr std::size_t Kept = 10;
// The tag of the new copy a backup is made in where the file system has no second names: <save>.bak.new-N.
inline constexpr const char* CopyTag = "bak.new";

struct Backup {
    std::filesystem::path path;
    std::string stamp; // YYYYMMDD-HHMMSS
    int number = 1;    // 1 for the name without a number
    std::int64_t size = 0;
};

// The local time as a backup's name gives it.
std::string stampOf(std::time_t time);
// "2026-12-25 01:31:27" for 20261225-013127.
std::string timeText(const std::string& stamp);
std::filesystem::path nameFor(const std::filesystem::path& save, const std::string& stamp, int number);

// Newest first.
std::vector<Backup> list(const std::filesystem::path& save);

// Keeps the file at source, which must be the save as it is, as a new backup of save named after stamp: a second
// name for it where the file system allows, else a copy with its permissions. Empty when kept, else why not;
// kept is then its path.
std::string keep(const std::filesystem::path& save, const std::filesystem::path& source, const std::string& stamp,
                 std::filesystem::path& kept);

// Deletes all but the newest Kept backups of save.
void prune(const std::filesystem::path& save);

// Puts the file at backup in the save's place in one step, the save it replaces kept as a backup first; refused
// while the save is open anywhere. Empty when done, else the message why not.
std::string restore(const std::filesystem::path& save, const std::filesystem::path& backup);

} // namespace velmora::backups
