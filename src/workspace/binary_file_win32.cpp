#include "workspace/binary_file.h"

#include "workspace/binary_file_calls.h"
#include "workspace/win32_error.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace velmora {
namespace {

using file_calls::injected;

// Where a positional read or write starts.
OVERLAPPED at(std::uint64_t position)
{
    OVERLAPPED where {};
    where.Offset = DWORD(position);
    where.OffsetHigh = DWORD(position >> 32);
    return where;
}

HANDLE handleOf(int fd)
{
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Every file is opened sharing reading, writing and deleting, as a POSIX system always does: the editor reads the
// save while it holds it, and renames its new copies over it.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock covers one byte far past any save's end: a lock on the file's own bytes would keep every other handle,
// the editor's own reads too, from reading them.
constexpr DWORD LockOffsetHigh = 0x7fffffff;

BinaryFile::Identity identityOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    BinaryFile::Identity id;
    id.device = info.dwVolumeSerialNumber;
    id.inode = std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    id.length = std::int64_t(std::uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
    // 100 ns ticks since 1601: whole seconds could not tell a save rewritten within the same second. Counted from
    // 1970 so that nanoseconds fit.
    const std::uint64_t ticks = std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32
        | info.ftLastWriteTime.dwLowDateTime;
    id.modifiedNs = (std::int64_t(ticks) - 116'444'736'000'000'000) * 100;
    id.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return id;
}

// The volume of an open file, for when the handle reports none: Wine does so once the file was renamed.
DWORD volumeSerialOf(HANDLE h)
{
    std::vector<wchar_t> name(32768), root(32768);
    DWORD serial = 0;
    const DWORD n = GetFinalPathNameByHandleW(h, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= name.size() || !GetVolumePathNameW(name.data(), root.data(), DWORD(root.size()))
        || !GetVolumeInformationW(root.data(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return 0;
    return serial;
}

bool isReparsePoint(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

bool BinaryFile::open(const std::filesystem::path& path, Mode mode)
{
    close();
    m_error.clear();
    errno = 0;
    if (injected(IoCall::Open))
        return fail("open");
    DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
    if (mode == Mode::CreateOrUpdate) {
        access |= GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
    } else if (mode == Mode::CreateNew) {
        access |= GENERIC_WRITE;
        disposition = CREATE_NEW;
    } else if (mode == Mode::Lock) {
        access |= GENERIC_WRITE;
    }
    // The user's own save may be reached through a link; a file the editor writes never is: a symbolic link or a
    // junction is opened as itself and refused below.
    const bool followLinks = mode == Mode::Read || mode == Mode::Lock;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = CreateFileW(path.c_str(), access, ShareAll, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE && mode == Mode::Lock) {
        const DWORD e = GetLastError();
        if (e == ERROR_ACCESS_DENIED || e == ERROR_WRITE_PROTECT || e == ERROR_SHARING_VIOLATION)
            h = CreateFileW(path.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) {
        m_error = win32::lastErrorText();
        return false;
    }
    // A file that is not fit to use is not kept half-open; one this call created goes too, or a failed save would
    // leave a copy nobody removes.
    auto refuse = [&](const char* why) {
        m_error = why;
        CloseHandle(h);
        std::error_code ignored;
        if (mode == Mode::CreateNew) // made exclusively: it is ours
            std::filesystem::remove(path, ignored);
        errno = 0;
        return false;
    };
    BY_HANDLE_FILE_INFORMATION info {};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return refuse("not a regular file");
    // A file of another kind, or one with a second name, would let an open or a save write where it must not.
    if (!followLinks && isReparsePoint(info.dwFileAttributes))
        return refuse("not a regular file");
    if (!followLinks && info.nNumberOfLinks != 1)
        return refuse("the file has another name too");
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), (access & GENERIC_WRITE) ? _O_RDWR | _O_BINARY
                                                                                  : _O_RDONLY | _O_BINARY);
    if (m_fd < 0) {
        CloseHandle(h);
        m_error = "open";
        return false;
    }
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
    const bool ok = _close(fd) == 0 && !hookFailed;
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
        OVERLAPPED where = at(std::uint64_t(position) + done);
        DWORD n = 0;
        const DWORD part = DWORD(std::min<std::size_t>(out.size() - done, 1u << 30));
        if (!ReadFile(handleOf(m_fd), out.data() + done, part, &n, &where)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            m_error = win32::lastErrorText();
            return 0;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void ReadView::release()
{
    m_map = nullptr;
    m_mapLength = 0;
    m_copy.clear();
    m_block.reset();
    m_bytes = {};
}

bool BinaryFile::mapInSystem(std::int64_t, std::size_t, ReadView&)
{
    // A mapping would keep the file from being replaced while it is looked at: the bytes are read instead.
    return false;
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
        OVERLAPPED where = at(std::uint64_t(position) + done);
        DWORD n = 0;
        const DWORD part = DWORD(std::min<std::size_t>(in.size() - done, 1u << 30));
        if (!WriteFile(handleOf(m_fd), in.data() + done, part, &n, &where)) {
            m_error = win32::lastErrorText();
            return false;
        }
        if (n == 0)
            return fail("write");
        done += n;
    }
    return true;
}

std::int64_t BinaryFile::copyInSystem(BinaryFile&, std::int64_t, std::int64_t, std::int64_t)
{
    return 0;
}

bool BinaryFile::sync()
{
    errno = 0;
    if (m_fd < 0 || injected(IoCall::Sync))
        return fail("sync");
    if (FlushFileBuffers(handleOf(m_fd)))
        return true;
    m_error = win32::lastErrorText();
    return false;
}

void BinaryFile::startWriteBack(std::int64_t, std::int64_t)
{
    // No call starts it without waiting here; sync() writes it all.
}

void BinaryFile::reserve(std::int64_t, std::int64_t)
{
    // Room is found as the bytes are written; reserving it ahead would have to write it first.
}

bool BinaryFile::setLength(std::int64_t length)
{
    errno = 0;
    if (m_fd < 0 || length < 0 || injected(IoCall::Write))
        return fail("truncate");
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    if (SetFileInformationByHandle(handleOf(m_fd), FileEndOfFileInfo, &end, sizeof end))
        return true;
    m_error = win32::lastErrorText();
    return false;
}

bool BinaryFile::setPermissions(std::uint32_t)
{
    // Permission bits have no counterpart here; the new copy gets the folder's access rules as any new file does.
    errno = 0;
    return m_fd >= 0 || fail("chmod");
}

bool BinaryFile::setGroup(std::uint32_t)
{
    return m_fd >= 0;
}

BinaryFile::LockResult BinaryFile::lock()
{
    errno = 0;
    if (m_fd < 0)
        return LockResult::Failed;
    // The lock belongs to the opening, shared by its duplicates, and asking again for it would be refused.
    if (m_locked)
        return LockResult::Taken;
    OVERLAPPED where {};
    where.OffsetHigh = LockOffsetHigh;
    if (LockFileEx(handleOf(m_fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        m_locked = true;
        return LockResult::Taken;
    }
    const DWORD e = GetLastError();
    m_error = win32::errorText(e);
    return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? LockResult::HeldElsewhere : LockResult::Failed;
}

BinaryFile BinaryFile::duplicate()
{
    BinaryFile copy;
    HANDLE h = handleOf(m_fd), second = nullptr;
    if (h == INVALID_HANDLE_VALUE
        || !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &second, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return copy;
    copy.m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(second), _O_RDWR | _O_BINARY);
    if (copy.m_fd < 0)
        CloseHandle(second);
    else
        copy.m_locked = m_locked;
    return copy;
}

bool BinaryFile::identity(Identity& out)
{
    errno = 0;
    BY_HANDLE_FILE_INFORMATION info {};
    if (m_fd < 0)
        return fail("stat");
    if (!GetFileInformationByHandle(handleOf(m_fd), &info)) {
        m_error = win32::lastErrorText();
        return false;
    }
    if (info.dwVolumeSerialNumber == 0)
        info.dwVolumeSerialNumber = volumeSerialOf(handleOf(m_fd));
    out = identityOf(info);
    return true;
}

bool BinaryFile::pathIdentity(const std::filesystem::path& path, Identity& out)
{
    // No access asked for: looking must not disturb whoever has the file open.
    HANDLE h = CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        win32::setErrnoFromLastError(); // a save that is gone is told from one replaced by it
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (ok)
        out = identityOf(info);
    return ok;
}

bool BinaryFile::isOwnFileOrAbsent(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
    }
    if (isReparsePoint(attributes) || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    HANDLE h = CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = GetFileInformationByHandle(h, &info) && info.nNumberOfLinks == 1
        && !isReparsePoint(info.dwFileAttributes);
    CloseHandle(h);
    return ok;
}

namespace {

// Replaces to even while it is open, as the save is, by the editor's lock among others: the way of POSIX, which
// NTFS offers since Windows 10 1607. False where the system or the file system lacks it.
bool renameOverOpenFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ec;
    const std::wstring target = L"\\\\?\\" + std::filesystem::absolute(to, ec).make_preferred().wstring();
    if (ec)
        return false;
    HANDLE h = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), info->FileName);
    // FileRenameInfoEx, which the compiler's headers name only for a later system than they are told of.
    constexpr auto renameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22);
    const bool ok = SetFileInformationByHandle(h, renameInfoEx, info, DWORD(buffer.size()));
    CloseHandle(h);
    return ok;
}

} // namespace

bool BinaryFile::renameInSystem(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::string& error)
{
    if (renameOverOpenFile(from, to))
        return true;
    // Written through: the new name is on the disk when the call returns.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = win32::lastErrorText();
    return false;
}

bool BinaryFile::canReplaceOpenFile()
{
    // The system may offer it (renameOverOpenFile), but whether it does is known only by trying.
    return false;
}

bool BinaryFile::link(const std::filesystem::path& existing, const std::filesystem::path& name, std::string& error)
{
    errno = 0;
    if (injected(IoCall::Link)) {
        error = file_calls::errnoText();
        return false;
    }
    if (CreateHardLinkW(name.c_str(), existing.c_str(), nullptr))
        return true;
    error = win32::lastErrorText();
    return false;
}

bool BinaryFile::syncFolder(const std::filesystem::path&)
{
    // Renames are written through already (MOVEFILE_WRITE_THROUGH); a folder cannot be flushed here.
    errno = 0;
    return !injected(IoCall::Sync);
}

// errno is cleared before every call whose failure lands here, so an old error is never reported as this one's.
bool BinaryFile::fail(const char* what)
{
    m_error = errno != 0 ? file_calls::errnoText() : std::string(what);
    return false;
}

} // namespace velmora
