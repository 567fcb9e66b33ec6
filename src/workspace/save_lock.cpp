#include "workspace/save_lock.h"

namespace velmora {

SaveLock::Result SaveLock::take(const std::filesystem::path& save)
{
    release();
    // The save replaced between the open and the lock would leave the lock on a file nobody looks at any more.
    for (int attempt = 0; attempt < 10; ++attempt) {
        BinaryFile f;
        if (!f.open(save, BinaryFile::Mode::Lock))
            return Result::Failed;
        switch (f.lock()) {
        case BinaryFile::LockResult::HeldElsewhere: return Result::HeldElsewhere;
        case BinaryFile::LockResult::Failed: return Result::Failed;
        case BinaryFile::LockResult::Taken: break;
        }
        BinaryFile::Identity locked, named;
        if (!f.identity(locked))
            return Result::Failed;
        if (BinaryFile::pathIdentity(save, named) && named.device == locked.device && named.inode == locked.inode) {
            m_file = std::move(f);
            return Result::Taken;
        }
    }
    return Result::Failed;
}

void SaveLock::release()
{
    m_next = BinaryFile();
    m_file.close();
}

bool SaveLock::lockNewCopy(BinaryFile& copy)
{
    // A descriptor of its own, so that the copy's closing before it takes the save's place keeps the lock.
    m_next = copy.duplicate();
    if (!m_next.isOpen() || m_next.lock() != BinaryFile::LockResult::Taken) {
        m_next = BinaryFile();
        return false;
    }
    return true;
}

void SaveLock::moved()
{
    if (m_next.isOpen())
        m_file = std::move(m_next);
}

} // namespace velmora
