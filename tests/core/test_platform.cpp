#include "test_platform.h"

#include <cstdlib>

namespace velmora::test {

InSession::InSession(const std::filesystem::path& folder)
{
    if (const char* own = std::getenv(SessionFolderVariable))
        m_own = own;
    setEnvironment(SessionFolderVariable, folder.string());
}

InSession::~InSession()
{
    setEnvironment(SessionFolderVariable, m_own);
}

} // namespace velmora::test
