#include "workspace/replacement_file.h"

#include "workspace/signal_cleanup.h"

#include <cerrno>
#include <span>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace velmora {

std::filesystem::path ReplacementFile::siblingName(const std::filesystem::path& target, std::string_view tag,
                                                   int attempt)
{
#ifdef _WIN32
    const long pid = 0;
#else
    const long pid = long(::getpid());
#endif
    std::filesystem::path p = target;
    p += "." + std::string(tag) + "-" + std::to_string(pid) + "-" + std::to_string(attempt);
    return p;
}

bool ReplacementFile::open(const std::filesystem::path& target, std::string_view tag)
{
    discard();
    m_target = target;
    m_appended = 0;
    m_why.clear();
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path temp = siblingName(target, tag, attempt);
        signal_cleanup::add(temp);
        if (m_file.open(temp, BinaryFile::Mode::CreateNew)) {
            m_temp = temp;
            return true;
        }
        const int error = errno;
        signal_cleanup::remove(temp);
        if (error != EEXIST || attempt > 100)
            return fail("a new copy could not be made beside it: " + m_file.lastError());
    }
}

bool ReplacementFile::append(std::string_view bytes)
{
    if (!m_file.isOpen())
        return false;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!m_file.writeAt(m_appended, data))
        return fail("the new copy could not be written: " + m_file.lastError());
    m_appended += std::int64_t(bytes.size());
    return true;
}

bool ReplacementFile::commit(std::optional<std::uint32_t> permissions)
{
    if (!m_file.isOpen())
        return false;
    // On the disk before it takes the old file's place, or a crash could leave neither.
    if ((permissions && !m_file.setPermissions(*permissions)) || !m_file.sync() || !m_file.close())
        return fail("the new copy could not be written: " + m_file.lastError());
    std::string error;
    if (!BinaryFile::rename(m_temp, m_target, error))
        return fail("the new copy could not take its place: " + error);
    discard(); // gone after a rename, but a rename onto another name of the same file leaves it
    BinaryFile::syncFolder(m_target.parent_path()); // written either way; this only makes the new name last
    return true;
}

bool ReplacementFile::fail(std::string why)
{
    m_why = std::move(why);
    discard();
    return false;
}

void ReplacementFile::discard()
{
    m_file.close();
    if (m_temp.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(m_temp, ignored);
    signal_cleanup::remove(m_temp);
    m_temp.clear();
}

} // namespace velmora
