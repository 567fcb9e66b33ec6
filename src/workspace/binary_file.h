#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace velmora {

// A file read and written as raw bytes at explicit positions. Unbuffered, so a write is seen at once by every
// later read of the same file.
class BinaryFile {
public:
    enum class Mode {
        Read,           // existing file, read only
        ReadWrite,      // existing file, never truncated
        CreateOrUpdate, // created when missing, otherwise written over from its first byte without truncating
    };

    BinaryFile() = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    ~BinaryFile();

    bool open(const std::filesystem::path& path, Mode mode);
    bool isOpen() const { return m_file != nullptr; }
    // Closes the file; false when the system reported an error on the way.
    bool close();

    // Bytes actually read: fewer than asked at the end of the file, 0 with lastError() set on an error.
    std::size_t readAt(std::int64_t position, std::span<std::uint8_t> out);
    bool writeAt(std::int64_t position, std::span<const std::uint8_t> in);
    std::int64_t size();

    // The system's description of the last failure.
    const std::string& lastError() const { return m_error; }

private:
    bool seek(std::int64_t position);
    void fail();

    std::FILE* m_file = nullptr;
    std::string m_error;
};

} // namespace velmora
