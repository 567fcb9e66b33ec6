#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the tests do differently on each system, in test_platform_posix.cpp and test_platform_win32.cpp.
namespace velmora::test {

// Whether files carry POSIX permission bits beyond the owner's writing.
#ifdef _WIN32
inline constexpr bool HasPermissionBits = false;
#else
inline constexpr bool HasPermissionBits = true;
#endif

// A file's modification time as finely as the system keeps it, to be put back after a write.
std::int64_t modifiedTime(const std::filesystem::path& path);
bool setModifiedTime(const std::filesystem::path& path, std::int64_t time);

// Whether this process may make symbolic links: Wine cannot, nor Windows without the right to.
bool symlinksAvailable();

// Sets a variable of this process's environment, or removes it when value is empty.
void setEnvironment(const std::string& name, const std::optional<std::string>& value);

// The variable naming the folder where a login session keeps the editor's own lock: commands run while it names
// another folder run as from another session.
extern const char* const SessionFolderVariable;

class InSession {
public:
    explicit InSession(const std::filesystem::path& folder);
    ~InSession();

private:
    std::optional<std::string> m_own;
};

} // namespace velmora::test
