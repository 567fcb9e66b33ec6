#pragma once

#include <filesystem>

namespace velmora {

// One open of a save at a time, across every copy of the editor and the command line of this user: two copies on
// one save would share its component files, and the second would write over the first's edits and delete its files.
// The lock lives outside the save's folder, under a name made from the save's real path, because each save replaces
// the save file itself; the system releases it when the process ends, however it ends.
class SaveLock {
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock() { release(); }

    Result take(const std::filesystem::path& realSavePath);
    void release();

    // The user's runtime folder, else a folder of the user's own in the temporary folder.
    static std::filesystem::path folder();

private:
    int m_fd = -1;
};

} // namespace velmora
