/*
 * Reads and sets modification times through Windows file handles, and changes environment
 * variables through the C runtime. The times are raw FILETIME counts of 100 nanoseconds, so they
 * are fit for putting back on this system but not for comparing with nanosecond values.
 */
#include "test_platform.h"

#include <cstdlib>

#include <windows.h>

namespace velmora::test {

// std::filesystem::temp_directory_path() looks at TMP first, and the editor keeps its own lock there.
const char* const SessionFolderVariable = "TMP";

namespace {

HANDLE openForTimes(const std::filesystem::path& path, DWORD access)
{
    // Backup semantics let this open folders as well as files; the share flags admit other handles
    // that read, write or delete.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

std::int64_t modifiedTime(const std::filesystem::path& path)
{
    HANDLE h = openForTimes(path, FILE_READ_ATTRIBUTES);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    FILETIME written {};
    const bool ok = GetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
    // A high half of 1 and a low half of 5 give 4,294,967,301.
    return ok ? std::int64_t(std::uint64_t(written.dwHighDateTime) << 32 | written.dwLowDateTime) : -1;
}

bool setModifiedTime(const std::filesystem::path& path, std::int64_t time)
{
    HANDLE h = openForTimes(path, FILE_WRITE_ATTRIBUTES);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written {DWORD(std::uint64_t(time)), DWORD(std::uint64_t(time) >> 32)};
    const bool ok = SetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
    return ok;
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value)
{
    // An empty value removes the variable.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
}

} // namespace velmora::test
