#pragma once

#include <filesystem>

namespace velmora {

// A lock held by this process alone and let go by the system when the process ends, however it ends; taking it
// writes nothing and waits for no disk. The editor takes one per open save, so that two copies never share a save's
// component files (the second would write over the first's edits and delete its files), and one per run, to tell
// the user that another copy is running.
class ProcessLock {
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    ProcessLock() = default;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;
    ~ProcessLock() { release(); }

    Result take(const std::filesystem::path& lockFile);
    void release();

    // The user's runtime folder, else a folder of the user's own in the temporary folder: outside any save's folder,
    // since each save replaces the save file itself.
    static std::filesystem::path folder();
    // The lock of one save, under a name made from its real path.
    static std::filesystem::path forSave(const std::filesystem::path& realSavePath);

private:
    int m_fd = -1;
};

} // namespace velmora
