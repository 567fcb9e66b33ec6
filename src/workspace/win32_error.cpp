/*
 * Turns Windows error codes into errno values and UTF-8 message text. A code is first mapped to an
 * errno value, which picks a fixed English phrase where one exists; other codes get the system's
 * own message, trimmed and converted. The functions that take no code read GetLastError, so they
 * must run before another Windows call replaces it.
 */
#include "workspace/win32_error.h"

#include <cerrno>

#include <windows.h>

namespace velmora::win32 {
namespace {

int errnoFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_LOCK_VIOLATION: return EWOULDBLOCK;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
    }
}

// The words the POSIX build uses for the errors both systems share, so that a message reads the same on either.
const char* sharedText(int error)
{
    switch (error) {
    case EEXIST: return "File exists";
    case ENOENT: return "No such file or directory";
    case EACCES: return "Permission denied";
    case EROFS: return "Read-only file system";
    case EWOULDBLOCK: return "Resource temporarily unavailable";
    case ENOSPC: return "No space left on device";
    case EBADF: return "Bad file descriptor";
    default: return nullptr;
    }
}

} // namespace

std::string errorText(unsigned long error)
{
    errno = errnoFor(error);
    // A sharing violation also maps to EACCES, but goes on to the system's message: "Permission
    // denied" would hide that another process has the file open.
    if (const char* shared = sharedText(errno); shared && error != ERROR_SHARING_VIOLATION)
        return shared;
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast; LocalFree
    // must release it.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = n ? std::wstring(text, n) : std::wstring();
    if (text)
        LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.' || wide.back() == L' '))
        wide.pop_back();
    if (wide.empty())
        return "system error " + std::to_string(error);
    // The first call measures, the second fills. The length is passed, so no closing null is
    // counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string lastErrorText()
{
    return errorText(GetLastError());
}

void setErrnoFromLastError()
{
    errno = errnoFor(GetLastError());
}

} // namespace velmora::win32
