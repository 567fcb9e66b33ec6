#pragma once

#include "workspace/container.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// A save read whole into memory for looking at, never for editing: nothing is written beside it and no lock is
// taken, so a save that the editor or the game holds open reads all the same. Only an uncompressed save whose
// directory and entries lie inside the file is accepted.
class SaveImage {
public:
    // The save at path, or nothing with the reason in `reason` ("it is a compressed save; ...").
    static std::optional<SaveImage> load(const std::filesystem::path& path, std::string& reason);
    static std::optional<SaveImage> fromBytes(std::vector<std::uint8_t> bytes, std::string& reason);

    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::span<const std::uint8_t> header() const { return bytes().first(SaveHeader::Length); }
    std::span<const std::uint8_t> directory() const;
    std::int32_t entryCount() const { return std::int32_t(m_entries.size()); }

    struct EntryRange {
        std::int64_t offset = 0; // in the file
        std::int64_t size = 0;
    };
    // Entry n, counted from 1 as the directory counts them.
    EntryRange range(int n) const { return m_entries[std::size_t(n - 1)]; }
    std::span<const std::uint8_t> entry(int n) const;
    // The whole records of a component's entry; empty for the header and directory copies and for an entry the
    // directory does not reach.
    std::span<const std::uint8_t> records(Component c) const;

private:
    std::vector<std::uint8_t> m_bytes;
    std::vector<EntryRange> m_entries;
};

} // namespace velmora
