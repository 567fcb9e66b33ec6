/*
 * Holds the lock as an exclusive lock on one byte of an open file. take() stores a descriptor in
 * m_fd only once the lock is held, and every failure leaves it at -1, so release() can be called
 * at any time.
 */
#include "workspace/process_lock.h"

#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace velmora {

std::filesystem::path ProcessLock::folder()
{
    // The temporary folder is the user's own here.
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return (ec ? std::filesystem::path(".") : tmp) / "velmora-editor";
}

ProcessLock::Result ProcessLock::take(const std::filesystem::path& lockFile)
{
    // An earlier lock goes first: a second handle conflicts even within one process.
    release();
    const std::filesystem::path dir = lockFile.parent_path();
    if (dir == folder()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    // Full sharing lets a second copy open the file too, so contention shows at LockFileEx, not
    // here.
    HANDLE h = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Result::Failed;
    OVERLAPPED where {};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        // Read before CloseHandle, which may overwrite it.
        const DWORD e = GetLastError();
        CloseHandle(h);
        return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? Result::HeldElsewhere : Result::Failed;
    }
    // From here the descriptor owns the handle, so _close alone closes both.
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR);
    if (m_fd < 0) {
        CloseHandle(h);
        return Result::Failed;
    }
    return Result::Taken;
}

void ProcessLock::release()
{
    if (m_fd >= 0)
        _close(m_fd); // closing lets the lock go; the file stays for the next open
    m_fd = -1;
}

} // namespace velmora
