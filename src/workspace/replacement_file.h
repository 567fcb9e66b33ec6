#pragma once

#include "workspace/binary_file.h"
#include "workspace/save_lock.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A file that appears at its path whole or not at all: written under a new name of its own beside it, waited for
// until it is on the disk, then put in its place in one step. Whatever fails on the way, or an object dropped
// before commit(), leaves the path as it was and removes what was written. Saving and the export both write so.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile() { discard(); }

    // False, with why(), when no file can be made beside target; tag goes into the new file's name. Copies of the
    // same tag left beside target by a run that was killed are removed first.
    bool open(const std::filesystem::path& target, std::string_view tag);
    // The save's lock moves to the new file at once, and with it into the save's place at commit().
    bool open(const std::filesystem::path& target, std::string_view tag, SaveLock& lock);
    // The new file, for writes at positions of its own.
    BinaryFile& file() { return m_file; }
    // Bytes after those appended before.
    bool append(std::string_view bytes);
    // Gives the new file these permission bits where asked, waits until it is on the disk, puts it at the target's
    // path and makes that last.
    bool commit(std::optional<std::uint32_t> permissions = std::nullopt);
    // The same with the target's group where the user may set it, and only while the target is still the file
    // expected, checked right before it is replaced; replaced() then tells why it was not.
    bool commit(std::uint32_t permissions, std::uint32_t group, const BinaryFile::Identity& expected);
    bool replaced() const { return m_replaced; }

    // A name beside target for a file of its own: <target>.<tag>-<attempt>, short enough for a target whose name
    // is near the longest the system allows.
    static std::filesystem::path siblingName(const std::filesystem::path& target, std::string_view tag, int attempt);
    // Removes the files of that tag beside target that no live writer holds: regular files of exactly those
    // names (also as older versions named them, with a process number), never through a link.
    static void removeStale(const std::filesystem::path& target, std::string_view tag);
    // The same for several targets and tags, each folder looked through once: a save folder may hold thousands.
    static void removeStale(std::initializer_list<std::filesystem::path> targets,
                            std::initializer_list<std::string_view> tags);

    // Why the last call failed, for a message: "the new copy could not be written: No space left on device".
    const std::string& why() const { return m_why; }

private:
    bool fail(std::string why);
    void discard();
    bool finish(std::optional<std::uint32_t> permissions, std::optional<std::uint32_t> group,
                const BinaryFile::Identity* expected);

    BinaryFile m_file;
    SaveLock* m_lock = nullptr;
    bool m_replaced = false;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::int64_t m_appended = 0;
    std::string m_why;
};

} // namespace velmora
