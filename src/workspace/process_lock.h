#pragma once

#include <filesystem>

namespace velmora {

// A lock held by this process alone and let go by the system when the process ends, however it ends; taking it
// writes nothing and waits for no disk. The editor takes one per run, to tell the user that another copy is running;
// a save's own lock is on the save itself (SaveLock).
class ProcessLock {
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    ProcessLock() = default;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;
    ~ProcessLock() { release(); }

    Result take(const std::filesystem::path& lockFile);
    void release();

    // The user's runtime folder, else a folder of the user's own in the temporary folder.
    static std::filesystem::path folder();

private:
    int m_fd = -1;
};

} // namespace velmora
