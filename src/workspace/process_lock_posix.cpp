#include "workspace/process_lock.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

// A folder in a shared place must be the user's own and no link, or another user could take the locks away.
bool isOwnFolder(const std::filesystem::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
}

} // namespace

std::filesystem::path ProcessLock::folder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && isOwnFolder(runtime))
        return std::filesystem::path(runtime) / "velmora-editor";
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec)
        tmp = "/tmp";
    return tmp / ("velmora-editor-" + std::to_string(::getuid()));
}

ProcessLock::Result ProcessLock::take(const std::filesystem::path& lockFile)
{
    release();
    const std::filesystem::path dir = lockFile.parent_path();
    if (dir == folder()) {
        ::mkdir(dir.c_str(), 0700);
        if (!isOwnFolder(dir))
            return Result::Failed;
    }
    m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return Result::Failed;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return Result::Taken;
    const Result r = errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
    release();
    return r;
}

void ProcessLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing lets the lock go; the file stays for the next open
    m_fd = -1;
}

} // namespace velmora
