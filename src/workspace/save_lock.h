#pragma once

#include "workspace/binary_file.h"

#include <filesystem>

namespace velmora {

// The lock of one save, held on the save file itself, so that every copy of the editor that can reach the save sees
// it: in another session, as another user, on another machine sharing the folder, or through a second name of the
// file. The system lets it go when the process ends, however it ends. Saving moves it to the new copy before that
// copy takes the save's place, so there is no moment without it.
class SaveLock {
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    // Opens the save and locks it; Taken only once the path is seen to name the very file locked.
    Result take(const std::filesystem::path& save);
    void release();
    bool held() const { return m_file.isOpen(); }

    // The locked file, for reading the save as it was locked.
    BinaryFile& file() { return m_file; }

    // Locks a new copy that is to take the save's place; the old lock stays until moved().
    bool lockNewCopy(BinaryFile& copy);
    // Right before the new copy takes the save's place: where the system cannot replace a file that is open, lets
    // go of the save itself, the new copy's lock standing for it.
    void beforeReplace();
    // The new copy is in the save's place now: its lock is the save's.
    void moved();
    // The new copy did not take the save's place; the save's lock is taken again if it was let go.
    void keepOld();

private:
    std::filesystem::path m_path;
    BinaryFile m_file;
    BinaryFile m_next;
};

} // namespace velmora
