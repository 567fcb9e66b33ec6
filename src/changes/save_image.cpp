#include "changes/save_image.h"

#include "workspace/binary_file.h"

#include <algorithm>
#include <new>

namespace velmora {

std::optional<SaveImage> SaveImage::load(const std::filesystem::path& path, std::string& reason)
{
    BinaryFile file;
    if (!file.open(path, BinaryFile::Mode::Read)) {
        reason = "it cannot be opened (" + file.lastError() + ")";
        return std::nullopt;
    }
    const std::int64_t size = file.size();
    if (size < 0) {
        reason = "its length cannot be found (" + file.lastError() + ")";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        reason = "it is too large to be read into memory (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    if (file.readAt(0, bytes) != bytes.size()) {
        reason = file.lastError().empty() ? "it became shorter while it was read"
                                          : "it cannot be read (" + file.lastError() + ")";
        return std::nullopt;
    }
    return fromBytes(std::move(bytes), reason);
}

std::optional<SaveImage> SaveImage::fromBytes(std::vector<std::uint8_t> bytes, std::string& reason)
{
    const std::int64_t fileSize = std::int64_t(bytes.size());
    if (fileSize < std::int64_t{SaveHeader::Length}) {
        reason = "it is shorter than the 12-byte header of a save";
        return std::nullopt;
    }
    SaveHeader header;
    std::copy_n(bytes.begin(), header.bytes.size(), header.bytes.begin());
    const std::int32_t compression = header.get(header_fields::CompressionCode);
    if (compression == CompressedSave) {
        reason = "it is a compressed save; load it in Velmora, change the setting to uncompressed and save it again";
        return std::nullopt;
    }
    if (compression != UncompressedSave) {
        reason = "its CompressionCode is " + std::to_string(compression) + ", not 3 as in an uncompressed save";
        return std::nullopt;
    }
    const std::int64_t count = header.get(header_fields::EntryCount);
    if (count < 0 || DirectoryStart + count * std::int64_t{SaveDirectoryEntry::Length} > fileSize) {
        reason = "its directory of " + std::to_string(count) + " entries does not fit in its "
                 + std::to_string(fileSize) + " bytes";
        return std::nullopt;
    }

    SaveImage image;
    image.m_entries.reserve(std::size_t(count));
    for (std::int64_t n = 1; n <= count; ++n) {
        SaveDirectoryEntry entry;
        const auto at = bytes.begin() + DirectoryStart + (n - 1) * std::int64_t{SaveDirectoryEntry::Length};
        std::copy_n(at, entry.bytes.size(), entry.bytes.begin());
        const EntryRange r{entry.get(directory_fields::DataOffset), entry.get(directory_fields::DataSize)};
        if (r.offset < 0 || r.size < 0 || r.offset + r.size > fileSize) {
            reason = "its entry " + std::to_string(n) + " (DataOffset " + std::to_string(r.offset) + ", DataSize "
                     + std::to_string(r.size) + ") lies outside its " + std::to_string(fileSize) + " bytes";
            return std::nullopt;
        }
        image.m_entries.push_back(r);
    }
    image.m_bytes = std::move(bytes);
    reason.clear();
    return image;
}

std::span<const std::uint8_t> SaveImage::directory() const
{
    return bytes().subspan(std::size_t(DirectoryStart), m_entries.size() * SaveDirectoryEntry::Length);
}

std::span<const std::uint8_t> SaveImage::entry(int n) const
{
    const EntryRange r = range(n);
    return bytes().subspan(std::size_t(r.offset), std::size_t(r.size));
}

std::span<const std::uint8_t> SaveImage::records(Component c) const
{
    const ComponentInfo& component = info(c);
    if (component.entry < 1 || component.entry > entryCount() || component.recordLength <= 0)
        return {};
    const std::span<const std::uint8_t> data = entry(component.entry);
    return data.first(data.size() / std::size_t(component.recordLength) * std::size_t(component.recordLength));
}

} // namespace velmora
