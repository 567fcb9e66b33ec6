/*
 * Probes once per process whether symbolic links can be made, and redirects the session folder
 * variable for as long as an InSession lives.
 */
#include "test_platform.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace velmora::test {

bool symlinksAvailable()
{
    static const bool available = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path link = fs::temp_directory_path(ec) / ("velmora-symlink-probe-" + std::to_string(std::rand()));
        fs::create_symlink(link.parent_path(), link, ec);
        // Read before the removal below, which overwrites ec.
        const bool made = !ec;
        fs::remove(link, ec);
        return made;
    }();
    return available;
}

InSession::InSession(const std::filesystem::path& folder)
{
    // An unset variable leaves m_own empty, so the destructor removes it again.
    if (const char* own = std::getenv(SessionFolderVariable))
        m_own = own;
    setEnvironment(SessionFolderVariable, folder.string());
}

InSession::~InSession()
{
    setEnvironment(SessionFolderVariable, m_own);
}

} // namespace velmora::test
