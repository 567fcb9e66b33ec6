#pragma once

#include "workspace/binary_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// A file that appears at its path whole or not at all: written under a name of its own beside it and then put in
// its place in one step. Whatever fails on the way, or an object dropped before commit(), leaves the path as it was
// and removes what was written.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { discard(); }

    // False, with why(), when no file can be made beside target.
    bool open(const std::filesystem::path& target);
    bool append(std::string_view bytes);
    // Closes the file and puts it at the target's path.
    bool commit();

    // Why the last call failed, for a message.
    const std::string& why() const { return m_why; }

private:
    bool fail(std::string why);
    void discard();

    BinaryFile m_file;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::int64_t m_written = 0;
    std::string m_why;
};

} // namespace velmora
