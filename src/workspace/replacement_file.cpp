#include "workspace/replacement_file.h"

#include "workspace/signal_cleanup.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <span>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace velmora {

std::filesystem::path ReplacementFile::siblingName(const std::filesystem::path& target, std::string_view tag,
                                                   int attempt)
{
    std::filesystem::path p = target;
    p += "." + std::string(tag) + "-" + std::to_string(attempt);
    return p;
}

namespace {

bool allDigits(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// <name>.<tag>-N, or <name>.<tag>-PID-N as older versions named them.
bool isSiblingName(const std::string& candidate, const std::string& prefix)
{
    if (!candidate.starts_with(prefix))
        return false;
    const std::string_view rest = std::string_view(candidate).substr(prefix.size());
    const auto dash = rest.find('-');
    return dash == std::string_view::npos ? allDigits(rest)
                                          : allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

} // namespace

void ReplacementFile::removeStale(const std::filesystem::path& target, std::string_view tag)
{
    removeStale({target}, {tag});
}

void ReplacementFile::removeStale(std::initializer_list<std::filesystem::path> targets,
                                  std::initializer_list<std::string_view> tags)
{
    std::map<std::filesystem::path, std::set<std::string>> prefixes; // by folder
    for (const std::filesystem::path& target : targets) {
        // One folder named two ways (the save named relative, its real path absolute) is still one folder.
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(target, ec).lexically_normal().parent_path();
        const std::filesystem::path asNamed = target.parent_path().empty() ? "." : target.parent_path();
        for (std::string_view tag : tags)
            prefixes[ec || folder.empty() ? asNamed : folder].insert(target.filename().string() + "." + std::string(tag)
                                                                     + "-");
    }
    for (const auto& [folder, inFolder] : prefixes) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code statError;
            if (std::ranges::none_of(inFolder, [&](const std::string& prefix) { return isSiblingName(name, prefix); })
                || it->symlink_status(statError).type() != std::filesystem::file_type::regular)
                continue;
            // A live writer holds its file's lock until the file takes its place.
            BinaryFile stale;
            if (!stale.open(it->path(), BinaryFile::Mode::Lock) || stale.lock() != BinaryFile::LockResult::Taken)
                continue;
            std::string ignored;
            BinaryFile::remove(it->path(), ignored);
        }
    }
}

bool ReplacementFile::open(const std::filesystem::path& target, std::string_view tag)
{
    discard();
    m_lock = nullptr;
    m_target = target;
    m_appended = 0;
    m_why.clear();
    m_replaced = false;
    removeStale(target, tag);
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path temp = siblingName(target, tag, attempt);
        signal_cleanup::add(temp); // before it exists, so that no moment of it is left out
        if (m_file.open(temp, BinaryFile::Mode::CreateNew)) {
            m_temp = temp;
            // Tells a later run that this file is not left over from a killed one.
            m_file.lock();
            return true;
        }
        const int error = errno;
        signal_cleanup::remove(temp);
        if (error != EEXIST || attempt > 100)
            return fail("a new copy could not be made beside it: " + m_file.lastError());
    }
}

bool ReplacementFile::open(const std::filesystem::path& target, std::string_view tag, SaveLock& lock)
{
    if (!open(target, tag))
        return false;
    if (!lock.lockNewCopy(m_file))
        return fail("the new copy could not be locked: " + m_file.lastError());
    m_lock = &lock;
    return true;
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
    return finish(permissions, std::nullopt, nullptr);
}

bool ReplacementFile::commit(std::uint32_t permissions, std::uint32_t group, const BinaryFile::Identity& expected)
{
    return finish(permissions, group, &expected);
}

bool ReplacementFile::finish(std::optional<std::uint32_t> permissions, std::optional<std::uint32_t> group,
                             const BinaryFile::Identity* expected)
{
    if (!m_file.isOpen())
        return false;
    // The group first: changing it may clear permission bits that the mode then sets again.
    if (group)
        m_file.setGroup(*group); // a group the user is not in is not the user's to give
    // On the disk before it takes the old file's place, or a crash could leave neither.
    if ((permissions && !m_file.setPermissions(*permissions)) || !m_file.sync() || !m_file.close())
        return fail("the new copy could not be written: " + m_file.lastError());
    std::string error;
    if (m_lock)
        m_lock->beforeReplace();
    if (!BinaryFile::rename(m_temp, m_target, error, expected, &m_replaced))
        return fail("the new copy could not take its place: " + error);
    if (m_lock)
        m_lock->moved();
    m_lock = nullptr;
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
    if (m_lock)
        m_lock->keepOld();
    m_lock = nullptr;
    m_file.close();
    if (m_temp.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(m_temp, ignored);
    signal_cleanup::remove(m_temp);
    m_temp.clear();
}

} // namespace velmora
