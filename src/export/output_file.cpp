/*
 * Writes a file under a temporary name beside its target and renames it into place once complete,
 * so the target keeps its old content until then. The order is open(), append() as often as
 * needed, then commit(). A failed write, sync, close or rename goes through fail(), which keeps
 * the reason and discards the temporary file.
 */
#include "export/output_file.h"

#include "workspace/signal_cleanup.h"

#include <cerrno>
#include <span>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace velmora {

bool OutputFile::open(const std::filesystem::path& target)
{
    discard();
    m_target = target;
    m_written = 0;
    m_why.clear();
#ifdef _WIN32
    const long pid = 0;
#else
    const long pid = long(::getpid()); // keeps two runs that write the same path apart
#endif
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path temp = target;
        temp += ".exporting-" + std::to_string(pid) + "-" + std::to_string(attempt);
        // Registered before the file is made, so it never exists without the signal cleanup
        // knowing it.
        signal_cleanup::add(temp);
        if (m_file.open(temp, BinaryFile::Mode::CreateNew)) {
            m_temp = temp;
            return true;
        }
        // Saved at once, as the calls below may change errno.
        const int error = errno;
        signal_cleanup::remove(temp);
        // Only a name already taken leads to another try, with the next number; the last one is
        // attempt 101.
        if (error != EEXIST || attempt > 100)
            return fail("no file could be made beside it: " + m_file.lastError());
    }
}

bool OutputFile::append(std::string_view bytes)
{
    if (!m_file.isOpen())
        return false;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!m_file.writeAt(m_written, data))
        return fail("it could not be written: " + m_file.lastError());
    m_written += std::int64_t(bytes.size());
    return true;
}

bool OutputFile::commit()
{
    if (!m_file.isOpen())
        return false;
    // On the disk before it takes the place of the old file, or a crash could leave neither.
    if (!m_file.sync() || !m_file.close())
        return fail("it could not be written: " + m_file.lastError());
    std::string error;
    if (!BinaryFile::rename(m_temp, m_target, error))
        return fail("it could not take its place: " + error);
    signal_cleanup::remove(m_temp);
    m_temp.clear();
    return true;
}

bool OutputFile::fail(std::string why)
{
    m_why = std::move(why);
    discard();
    return false;
}

void OutputFile::discard()
{
    m_file.close();
    // Empty after a commit, so the finished file is left alone.
    if (m_temp.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(m_temp, ignored);
    signal_cleanup::remove(m_temp);
    m_temp.clear();
}

} // namespace velmora
