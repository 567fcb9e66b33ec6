#pragma once

#include "workspace/binary_file.h"

#include <cstdint>
#include <filesystem>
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

    // False, with why(), when no file can be made beside target; tag goes into the new file's name.
    bool open(const std::filesystem::path& target, std::string_view tag);
    // The new file, for writes at positions of its own.
    BinaryFile& file() { return m_file; }
    // Bytes after those appended before.
    bool append(std::string_view bytes);
    // Gives the new file these permission bits where asked, waits until it is on the disk, puts it at the target's
    // path and makes that last.
    bool commit(std::optional<std::uint32_t> permissions = std::nullopt);

    // A name beside target for a file of its own: <target>.<tag>-<process id>-<attempt>, so that two copies of the
    // editor never pick the same one.
    static std::filesystem::path siblingName(const std::filesystem::path& target, std::string_view tag, int attempt);

    // Why the last call failed, for a message: "the new copy could not be written: No space left on device".
    const std::string& why() const { return m_why; }

private:
    bool fail(std::string why);
    void discard();

    BinaryFile m_file;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::int64_t m_appended = 0;
    std::string m_why;
};

} // namespace velmora
