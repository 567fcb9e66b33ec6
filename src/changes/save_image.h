#pragma once

#include "workspace/binary_file.h"
#include "workspace/container.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// A save for looking at, never for editing: nothing is written beside it and no lock is taken, so a save that the
// editor or the game holds open reads all the same. Only an uncompressed save whose directory and entries lie inside
// the file is accepted. One loaded from a file holds its header and directory; the rest is read as it is asked for,
// so that comparing two saves never holds both whole.
class SaveImage {
public:
    // The save at path, or nothing with the reason in `reason` ("it is a compressed save; ...").
    static std::optional<SaveImage> load(const std::filesystem::path& path, std::string& reason);
    static std::optional<SaveImage> fromBytes(std::vector<std::uint8_t> bytes, std::string& reason);

    std::int64_t size() const { return m_size; }
    // The bytes from position on, as many as out holds; false with the reason when the file no longer gives them.
    bool read(std::int64_t position, std::span<std::uint8_t> out, std::string& reason) const;

    std::span<const std::uint8_t> header() const { return std::span(m_head).first(SaveHeader::Length); }
    std::span<const std::uint8_t> directory() const;
    std::int32_t entryCount() const { return std::int32_t(m_entries.size()); }

    struct EntryRange {
        std::int64_t offset = 0; // in the file
        std::int64_t size = 0;
    };
    // Entry n, counted from 1 as the directory counts them.
    EntryRange range(int n) const { return m_entries[std::size_t(n - 1)]; }
    // The whole records of a component's entry; empty for the header and directory copies, for an entry the
    // directory does not reach, and when they cannot be read (why then in `reason`).
    ReadView records(Component c, std::string& reason) const;
    ReadView records(Component c) const
    {
        std::string ignored;
        return records(c, ignored);
    }
    // Of an image made from bytes only: all of them, and entry n.
    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::span<const std::uint8_t> entry(int n) const;

private:
    // Checks the header and the directory (m_head) against the file's length.
    static std::optional<SaveImage> parse(SaveImage image, std::string& reason);

    std::vector<std::uint8_t> m_bytes;       // the whole save, for an image made from bytes
    std::shared_ptr<BinaryFile> m_file;      // else the file, read as asked
    std::vector<std::uint8_t> m_head;        // the header and the directory
    std::int64_t m_size = 0;
    std::vector<EntryRange> m_entries;
};

} // namespace velmora
