#include "workspace/binary_file.h"

#include "workspace/binary_file_calls.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using file_calls::injected;

std::string systemError()
{
    return file_calls::errnoText();
}

int openFd(const std::filesystem::path& path, int flags, bool followLinks)
{
    // Never blocking on a FIFO that carries a save's name.
    return ::open(path.c_str(), flags | (followLinks ? 0 : O_NOFOLLOW) | O_CLOEXEC | O_NONBLOCK, 0666);
}

} // namespace

bool BinaryFile::open(const std::filesystem::path& path, Mode mode)
{
    close();
    m_error.clear();
    errno = 0;
    if (injected(IoCall::Open))
        return fail("open");
    int flags = O_RDONLY;
    if (mode == Mode::CreateOrUpdate)
        flags = O_RDWR | O_CREAT;
    else if (mode == Mode::CreateNew)
        flags = O_RDWR | O_CREAT | O_EXCL;
    else if (mode == Mode::Lock)
        flags = O_RDWR;
    // The user's own save may be reached through a link; a file the editor writes never is.
    const bool followLinks = mode == Mode::Read || mode == Mode::Lock;
    m_fd = openFd(path, flags, followLinks);
    if (m_fd < 0 && mode == Mode::Lock && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        errno = 0;
        m_fd = openFd(path, O_RDONLY, followLinks);
    }
    if (m_fd < 0)
        return fail("open");
    // A file that is not fit to use is not kept half-open; one this call created goes too, or a failed save would
    // leave a copy nobody removes.
    auto refuse = [this, &path, mode](const char* why) {
        fail(why);
        const int error = errno;
        ::close(std::exchange(m_fd, -1));
        std::error_code ignored;
        if (mode == Mode::CreateNew) // made exclusively: it is ours
            std::filesystem::remove(path, ignored);
        errno = error;
        return false;
    };
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return refuse("open");
    // A file of another kind, or one with a second name, would let an open or a save write where it must not.
    errno = 0;
    if (!S_ISREG(st.st_mode))
        return refuse("not a regular file");
    if (!followLinks && st.st_nlink != 1)
        return refuse("the file has another name too");
    const int fl = ::fcntl(m_fd, F_GETFL);
    if (fl < 0 || ::fcntl(m_fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        return refuse("open");
    return true;
}

bool BinaryFile::close()
{
    if (m_fd < 0)
        return true;
    errno = 0;
    const int fd = std::exchange(m_fd, -1);
    m_locked = false;
    const bool hookFailed = injected(IoCall::Close);
    const bool ok = ::close(fd) == 0 && !hookFailed;
    if (!ok)
        fail("close");
    return ok;
}

std::size_t BinaryFile::readAt(std::int64_t position, std::span<std::uint8_t> out)
{
    m_error.clear(); // callers tell an error from the end of the file by it
    if (m_fd < 0 || position < 0)
        return 0;
    std::size_t done = 0;
    while (done < out.size()) {
        errno = 0;
        if (injected(IoCall::Read)) {
            fail("read");
            return 0;
        }
        const ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done, off_t(position + std::int64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail("read");
            return 0;
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

void ReadView::release()
{
    if (m_map)
        ::munmap(m_map, m_mapLength);
    m_map = nullptr;
    m_mapLength = 0;
    m_copy.clear();
    m_block.reset();
    m_bytes = {};
}

bool BinaryFile::mapInSystem(std::int64_t position, std::size_t length, ReadView& out)
{
    // Mapped pages are the cache's own: no copy, and no zeroed memory to copy into.
    const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    const std::int64_t start = position / page * page;
    const std::size_t mapLength = length + std::size_t(position - start);
    void* map = ::mmap(nullptr, mapLength, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, off_t(start));
    if (map == MAP_FAILED)
        return false;
    out.m_map = map;
    out.m_mapLength = mapLength;
    out.m_bytes = {static_cast<const std::uint8_t*>(map) + (position - start), length};
    return true;
}

bool BinaryFile::writeAt(std::int64_t position, std::span<const std::uint8_t> in)
{
    if (m_fd < 0 || position < 0)
        return false;
    std::size_t done = 0;
    while (done < in.size()) {
        errno = 0;
        if (injected(IoCall::Write))
            return fail("write");
        const ssize_t n = ::pwrite(m_fd, in.data() + done, in.size() - done, off_t(position + std::int64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("write");
        done += std::size_t(n);
    }
    return true;
}

std::int64_t BinaryFile::copyInSystem(BinaryFile& source, std::int64_t from, std::int64_t length, std::int64_t to)
{
    std::int64_t done = 0;
#if defined(__linux__)
    // In the kernel, without the bytes passing through the editor; a file system that shares blocks shares them.
    while (done < length && !injected(IoCall::KernelCopy)) {
        errno = 0;
        if (injected(IoCall::Write)) {
            fail("write");
            return -1;
        }
        loff_t in = from + done, out = to + done;
        const ssize_t n = ::copy_file_range(source.m_fd, &in, m_fd, &out, std::size_t(length - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // not supported here, or the source ended early: the plain copy finds out which
        done += n;
    }
#else
    (void)source, (void)from, (void)length, (void)to;
#endif
    return done;
}

bool BinaryFile::sync()
{
    errno = 0;
    if (m_fd < 0 || injected(IoCall::Sync))
        return fail("sync");
    const bool ok = ::fsync(m_fd) == 0;
    return ok || fail("sync");
}

void BinaryFile::startWriteBack([[maybe_unused]] std::int64_t position, [[maybe_unused]] std::int64_t length)
{
#ifdef __linux__
    if (m_fd >= 0)
        ::sync_file_range(m_fd, off_t(position), off_t(length), SYNC_FILE_RANGE_WRITE);
#endif
}

void BinaryFile::reserve([[maybe_unused]] std::int64_t position, [[maybe_unused]] std::int64_t length)
{
#ifdef __linux__
    // Not posix_fallocate, which writes zeros where the file system cannot reserve.
    if (m_fd >= 0)
        ::fallocate(m_fd, 0, off_t(position), off_t(length));
#endif
}

bool BinaryFile::setLength(std::int64_t length)
{
    errno = 0;
    if (m_fd < 0 || length < 0 || injected(IoCall::Write))
        return fail("truncate");
    while (::ftruncate(m_fd, off_t(length)) != 0)
        if (errno != EINTR)
            return fail("truncate");
    return true;
}

bool BinaryFile::setPermissions(std::uint32_t mode)
{
    errno = 0;
    return (m_fd >= 0 && ::fchmod(m_fd, mode_t(mode)) == 0) || fail("chmod");
}

bool BinaryFile::setGroup(std::uint32_t group)
{
    errno = 0;
    return (m_fd >= 0 && ::fchown(m_fd, uid_t(-1), gid_t(group)) == 0) || fail("chown");
}

BinaryFile::LockResult BinaryFile::lock()
{
    errno = 0;
    if (m_fd < 0)
        return LockResult::Failed;
    // flock, not fcntl: closing another descriptor of the file, as reading the save does, must not let it go. Over
    // NFS the system turns it into a lock on the server, which then needs the file open for writing.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const bool held = errno == EWOULDBLOCK;
        fail("lock");
        return held ? LockResult::HeldElsewhere : LockResult::Failed;
    }
    return LockResult::Taken;
}

BinaryFile BinaryFile::duplicate()
{
    BinaryFile copy;
    if (m_fd >= 0)
        copy.m_fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    return copy;
}

namespace {

BinaryFile::Identity identityOf(const struct stat& st)
{
    BinaryFile::Identity id;
    id.device = std::uint64_t(st.st_dev);
    id.inode = std::uint64_t(st.st_ino);
    id.length = std::int64_t(st.st_size);
    id.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.mode = std::uint32_t(st.st_mode & 07777);
    id.group = std::uint32_t(st.st_gid);
    return id;
}

} // namespace

bool BinaryFile::identity(Identity& out)
{
    errno = 0;
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return fail("stat");
    out = identityOf(st);
    return true;
}

bool BinaryFile::pathIdentity(const std::filesystem::path& path, Identity& out)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    out = identityOf(st);
    return true;
}

bool BinaryFile::isOwnFileOrAbsent(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found)
        return true;
    return !ec && st.type() == std::filesystem::file_type::regular && std::filesystem::hard_link_count(path, ec) == 1
        && !ec;
}

bool BinaryFile::renameInSystem(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::string& error)
{
    errno = 0;
    const bool ok = ::rename(from.c_str(), to.c_str()) == 0;
    if (!ok)
        error = systemError();
    return ok;
}

bool BinaryFile::canReplaceOpenFile()
{
    return true;
}

bool BinaryFile::link(const std::filesystem::path& existing, const std::filesystem::path& name, std::string& error)
{
    errno = 0;
    const bool ok = !injected(IoCall::Link) && ::link(existing.c_str(), name.c_str()) == 0;
    if (!ok)
        error = systemError();
    return ok;
}

bool BinaryFile::syncFolder(const std::filesystem::path& folder)
{
    errno = 0;
    if (injected(IoCall::Sync))
        return false;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// errno is cleared before every call whose failure lands here, so an old error is never reported as this one's.
bool BinaryFile::fail(const char* what)
{
    m_error = errno != 0 ? systemError() : std::string(what);
    return false;
}

} // namespace velmora
