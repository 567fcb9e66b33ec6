#include "workspace/save_lock.h"

#include <cerrno>

namespace velmora {

SaveLock::Result SaveLock::take(const std::filesystem::path& save)
{
    release();
    // The save replaced between the open and the lock would leave the lock on a file nobody looks at any more.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // For reading where that will do: a descriptor open for writing tells whoever watches the save, at its
        // closing, that it was written. Over NFS an exclusive lock needs one.
        BinaryFile f;
        if (!f.open(save, BinaryFile::Mode::Read))
            return Result::Failed;
        BinaryFile::LockResult locked = f.lock();
        if (locked == BinaryFile::LockResult::Failed && errno == EBADF) {
            if (!f.open(save, BinaryFile::Mode::Lock))
                return Result::Failed;
            locked = f.lock();
        }
        switch (locked) {
        case BinaryFile::LockResult::HeldElsewhere: return Result::HeldElsewhere;
        case BinaryFile::LockResult::Failed: return Result::Failed;
        case BinaryFile::LockResult::Taken: break;
        }
        BinaryFile::Identity held, named;
        if (!f.identity(held))
            return Result::Failed;
        if (BinaryFile::pathIdentity(save, named) && named.device == held.device && named.inode == held.inode) {
            m_path = save;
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

void SaveLock::beforeReplace()
{
    if (m_next.isOpen() && !BinaryFile::canReplaceOpenFile())
        m_file.close();
}

void SaveLock::keepOld()
{
    m_next = BinaryFile();
    if (!m_file.isOpen() && !m_path.empty())
        take(m_path);
}

void SaveLock::moved()
{
    if (m_next.isOpen())
        m_file = std::move(m_next);
}

} // namespace velmora
