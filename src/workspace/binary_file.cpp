#include "workspace/binary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

BinaryFile::FaultHook& faultHook()
{
    static BinaryFile::FaultHook hook;
    return hook;
}

// True when a test wants this call to fail; errno then reads as an I/O error.
bool injected(IoCall call)
{
    if (faultHook() && faultHook()(call)) {
        errno = EIO;
        return true;
    }
    return false;
}

std::string systemError()
{
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

#ifdef _WIN32
int openFd(const std::filesystem::path& path, int flags, bool)
{
    return _wopen(path.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}
#else
int openFd(const std::filesystem::path& path, int flags, bool followLinks)
{
    // Never blocking on a FIFO that carries a save's name.
    return ::open(path.c_str(), flags | (followLinks ? 0 : O_NOFOLLOW) | O_CLOEXEC | O_NONBLOCK, 0666);
}
#endif

} // namespace

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_error(std::move(other.m_error))
{
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = std::move(other.m_error);
    }
    return *this;
}

BinaryFile::~BinaryFile()
{
    close();
}

void BinaryFile::setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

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
#ifndef _WIN32
    if (!followLinks && st.st_nlink != 1)
        return refuse("the file has another name too");
    const int fl = ::fcntl(m_fd, F_GETFL);
    if (fl < 0 || ::fcntl(m_fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        return refuse("open");
#endif
    return true;
}

bool BinaryFile::close()
{
    if (m_fd < 0)
        return true;
    errno = 0;
    const int fd = std::exchange(m_fd, -1);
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
#ifdef _WIN32
        const auto n = _lseeki64(m_fd, position + std::int64_t(done), SEEK_SET) < 0
            ? -1
            : _read(m_fd, out.data() + done, unsigned(std::min<std::size_t>(out.size() - done, 1u << 30)));
#else
        const ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done, off_t(position + std::int64_t(done)));
#endif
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

ReadView& ReadView::operator=(ReadView&& other) noexcept
{
    if (this != &other) {
        release();
        m_map = std::exchange(other.m_map, nullptr);
        m_mapLength = std::exchange(other.m_mapLength, 0);
        m_copy = std::move(other.m_copy);
        m_bytes = std::exchange(other.m_bytes, {});
    }
    return *this;
}

ReadView ReadView::borrowing(std::span<const std::uint8_t> bytes)
{
    ReadView v;
    v.m_bytes = bytes;
    return v;
}

ReadView ReadView::owning(std::vector<std::uint8_t> bytes)
{
    ReadView v;
    v.m_copy = std::move(bytes);
    v.m_bytes = v.m_copy;
    return v;
}

void ReadView::release()
{
#ifndef _WIN32
    if (m_map)
        ::munmap(m_map, m_mapLength);
#endif
    m_map = nullptr;
    m_mapLength = 0;
    m_copy.clear();
    m_bytes = {};
}

bool BinaryFile::view(std::int64_t position, std::size_t length, ReadView& out)
{
    out.release();
    m_error.clear();
    if (m_fd < 0 || position < 0)
        return false;
    if (length == 0)
        return true;
    errno = 0;
    if (injected(IoCall::Read))
        return fail("read");
    // Mapping a range the file does not hold would fault on the first look, so the size is checked first.
    if (size() < position + std::int64_t(length)) {
        m_error = "the file is shorter than expected";
        return false;
    }
#ifndef _WIN32
    // Mapped pages are the cache's own: no copy, and no zeroed memory to copy into.
    const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    const std::int64_t start = position / page * page;
    const std::size_t mapLength = length + std::size_t(position - start);
    void* map = ::mmap(nullptr, mapLength, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, off_t(start));
    if (map != MAP_FAILED) {
        out.m_map = map;
        out.m_mapLength = mapLength;
        out.m_bytes = {static_cast<const std::uint8_t*>(map) + (position - start), length};
        return true;
    }
#endif
    out.m_copy.resize(length);
    if (readAt(position, out.m_copy) != length) {
        out.release();
        return false;
    }
    out.m_bytes = out.m_copy;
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
#ifdef _WIN32
        const auto n = _lseeki64(m_fd, position + std::int64_t(done), SEEK_SET) < 0
            ? -1
            : _write(m_fd, in.data() + done, unsigned(std::min<std::size_t>(in.size() - done, 1u << 30)));
#else
        const ssize_t n = ::pwrite(m_fd, in.data() + done, in.size() - done, off_t(position + std::int64_t(done)));
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("write");
        done += std::size_t(n);
    }
    return true;
}

bool BinaryFile::copyFrom(BinaryFile& source, std::int64_t from, std::int64_t length, std::int64_t to)
{
    std::int64_t done = 0;
#if defined(__linux__)
    // In the kernel, without the bytes passing through the editor; a file system that shares blocks shares them.
    while (done < length && !injected(IoCall::KernelCopy)) {
        errno = 0;
        if (injected(IoCall::Write))
            return fail("write");
        loff_t in = from + done, out = to + done;
        const ssize_t n = ::copy_file_range(source.m_fd, &in, m_fd, &out, std::size_t(length - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // not supported here, or the source ended early: the plain copy below finds out which
        done += n;
    }
#endif
    std::vector<std::uint8_t> buffer(std::size_t(std::min<std::int64_t>(length - done, 1 << 22)));
    while (done < length) {
        const auto part = std::span(buffer).first(std::size_t(std::min<std::int64_t>(length - done, 1 << 22)));
        const std::size_t got = source.readAt(from + done, part);
        if (got != part.size()) {
            m_error = source.lastError().empty() ? "the file ended early" : source.lastError();
            return false;
        }
        if (!writeAt(to + done, part))
            return false;
        done += std::int64_t(got);
    }
    return true;
}

bool BinaryFile::sync()
{
    errno = 0;
    if (m_fd < 0 || injected(IoCall::Sync))
        return fail("sync");
#ifdef _WIN32
    const bool ok = _commit(m_fd) == 0;
#else
    const bool ok = ::fsync(m_fd) == 0;
#endif
    return ok || fail("sync");
}

bool BinaryFile::setPermissions(std::uint32_t mode)
{
    errno = 0;
#ifdef _WIN32
    (void)mode; // the system keeps no permission bits worth carrying over
    return m_fd >= 0 || fail("chmod");
#else
    return (m_fd >= 0 && ::fchmod(m_fd, mode_t(mode)) == 0) || fail("chmod");
#endif
}

bool BinaryFile::setGroup(std::uint32_t group)
{
    errno = 0;
#ifdef _WIN32
    (void)group;
    return m_fd >= 0;
#else
    return (m_fd >= 0 && ::fchown(m_fd, uid_t(-1), gid_t(group)) == 0) || fail("chown");
#endif
}

BinaryFile::LockResult BinaryFile::lock()
{
    errno = 0;
    if (m_fd < 0)
        return LockResult::Failed;
#ifdef _WIN32
    return LockResult::Taken; // files are opened there without sharing
#else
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
#endif
}

BinaryFile BinaryFile::duplicate()
{
    BinaryFile copy;
#ifndef _WIN32
    if (m_fd >= 0)
        copy.m_fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
#endif
    return copy;
}

std::int64_t BinaryFile::size()
{
    Identity id;
    return identity(id) ? id.length : -1;
}

namespace {

BinaryFile::Identity identityOf(const struct stat& st)
{
    BinaryFile::Identity id;
    id.device = std::uint64_t(st.st_dev);
    id.inode = std::uint64_t(st.st_ino);
    id.length = std::int64_t(st.st_size);
#ifdef _WIN32
    id.modifiedNs = std::int64_t(st.st_mtime) * 1'000'000'000;
#else
    id.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
#endif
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

bool BinaryFile::rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error,
                        const Identity* expected, bool* replaced)
{
    errno = 0;
    if (injected(IoCall::Rename)) {
        error = systemError();
        return false;
    }
    if (expected) {
        // As late as can be: the game saving meanwhile must not be thrown away.
        Identity now;
        if (!pathIdentity(to, now) || !now.sameFileAs(*expected)) {
            if (replaced)
                *replaced = true;
            error = "it was changed or replaced";
            return false;
        }
    }
    errno = 0;
#ifdef _WIN32
    const bool ok = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    const bool ok = ::rename(from.c_str(), to.c_str()) == 0;
#endif
    if (!ok)
        error = systemError();
    return ok;
}

bool BinaryFile::link(const std::filesystem::path& existing, const std::filesystem::path& name, std::string& error)
{
    errno = 0;
#ifdef _WIN32
    const bool ok = !injected(IoCall::Link) && CreateHardLinkW(name.c_str(), existing.c_str(), nullptr);
#else
    const bool ok = !injected(IoCall::Link) && ::link(existing.c_str(), name.c_str()) == 0;
#endif
    if (!ok)
        error = systemError();
    return ok;
}

bool BinaryFile::remove(const std::filesystem::path& path, std::string& error)
{
    errno = 0;
    std::error_code ec;
    if (injected(IoCall::Remove)) {
        error = systemError();
        return false;
    }
    std::filesystem::remove(path, ec);
    if (ec)
        error = ec.message();
    return !ec;
}

bool BinaryFile::syncFolder(const std::filesystem::path& folder)
{
#ifdef _WIN32
    (void)folder; // renames are written through on this system
    return true;
#else
    errno = 0;
    if (injected(IoCall::Sync))
        return false;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

// errno is cleared before every call whose failure lands here, so an old error is never reported as this one's.
bool BinaryFile::fail(const char* what)
{
    m_error = errno != 0 ? systemError() : std::string(what);
    return false;
}

} // namespace velmora
