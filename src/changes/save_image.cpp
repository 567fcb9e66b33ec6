/*
 * Opens an uncompressed save, from a file or from bytes in memory, and gives access to its entries
 * by number. Both ways in gather the header and directory in m_head and leave the checking to
 * parse, which also builds the list of entry ranges. An image that passes has only ranges that lie
 * inside the length taken when it was opened. Entries of a file are read from it when asked for,
 * while those of an image in memory are served from its own bytes.
 */
#include "changes/save_image.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

// A short read with no error from the file means that the file ended early.
std::string readFailure(const BinaryFile& file)
{
    return file.lastError().empty() ? "it became shorter while it was read"
                                     : "it cannot be read (" + file.lastError() + ")";
}

} // namespace

// Reads no entry contents, so opening a large save costs little more than its directory.
std::optional<SaveImage> SaveImage::load(const std::filesystem::path& path, std::string& reason)
{
    auto file = std::make_shared<BinaryFile>();
    if (!file->open(path, BinaryFile::Mode::Read)) {
        reason = "it cannot be opened (" + file->lastError() + ")";
        return std::nullopt;
    }
    const std::int64_t size = file->size();
    if (size < 0) {
        reason = "its length cannot be found (" + file->lastError() + ")";
        return std::nullopt;
    }
    SaveImage image;
    // Later bounds checks go by this length; if the file shrinks afterwards, that shows as a short
    // read.
    image.m_size = size;
    // The header, then as much of the directory as it claims and the file holds; parse tells what is wrong.
    image.m_head.resize(std::size_t(std::min<std::int64_t>(size, SaveHeader::Length)));
    // No more is asked for than the file had, so a short count is a real failure. A file of 5
    // bytes passes here with a head of 5 and is refused by parse.
    if (file->readAt(0, image.m_head) != image.m_head.size()) {
        reason = readFailure(*file);
        return std::nullopt;
    }
    if (image.m_head.size() == std::size_t(SaveHeader::Length)) {
        SaveHeader header;
        std::copy_n(image.m_head.begin(), header.bytes.size(), header.bytes.begin());
        const std::int64_t count = header.get(header_fields::EntryCount);
        // If any of these tests fails, the head stays at the header alone, and parse either
        // refuses the save or, for a count of 0, finds no entries to read.
        if (header.get(header_fields::CompressionCode) == UncompressedSave && count > 0
            && DirectoryStart + count * std::int64_t{SaveDirectoryEntry::Length} <= size) {
            // Growing the vector keeps the header already read; the directory is read in behind
            // it.
            image.m_head.resize(std::size_t(DirectoryStart + count * std::int64_t{SaveDirectoryEntry::Length}));
            const auto directory = std::span(image.m_head).subspan(std::size_t(DirectoryStart));
            if (file->readAt(DirectoryStart, directory) != directory.size()) {
                reason = readFailure(*file);
                return std::nullopt;
            }
        }
    }
    image.m_file = std::move(file);
    return parse(std::move(image), reason);
}

std::optional<SaveImage> SaveImage::fromBytes(std::vector<std::uint8_t> bytes, std::string& reason)
{
    SaveImage image;
    image.m_size = std::int64_t(bytes.size());
    image.m_bytes = std::move(bytes);
    // The header and the directory as far as the file holds them, so that parse can tell what is wrong.
    std::size_t head = std::min<std::size_t>(image.m_bytes.size(), std::size_t(SaveHeader::Length));
    // Compression is not looked at here: the bytes are already in memory, and parse refuses a
    // compressed save before it touches the directory.
    if (head == std::size_t(SaveHeader::Length)) {
        SaveHeader header;
        std::copy_n(image.m_bytes.begin(), header.bytes.size(), header.bytes.begin());
        const std::int64_t count = header.get(header_fields::EntryCount);
        if (count > 0 && DirectoryStart + count * std::int64_t{SaveDirectoryEntry::Length} <= image.m_size)
            head = std::size_t(DirectoryStart + count * std::int64_t{SaveDirectoryEntry::Length});
    }
    image.m_head.assign(image.m_bytes.begin(), image.m_bytes.begin() + std::ptrdiff_t(head));
    return parse(std::move(image), reason);
}

// The order of the checks matters: the length before the header is copied, the compression before
// the count is used, and the count before the entries are walked.
std::optional<SaveImage> SaveImage::parse(SaveImage image, std::string& reason)
{
    const std::int64_t fileSize = image.m_size;
    if (fileSize < std::int64_t{SaveHeader::Length}) {
        reason = "it is shorter than the 12-byte header of a save";
        return std::nullopt;
    }
    SaveHeader header;
    std::copy_n(image.m_head.begin(), header.bytes.size(), header.bytes.begin());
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
    // This is the same bound that load and fromBytes use, so once it is passed with a count above
    // 0, m_head holds the whole directory and the loop below stays inside it.
    if (count < 0 || DirectoryStart + count * std::int64_t{SaveDirectoryEntry::Length} > fileSize) {
        reason = "its directory of " + std::to_string(count) + " entries does not fit in its "
                 + std::to_string(fileSize) + " bytes";
        return std::nullopt;
    }

    image.m_entries.reserve(std::size_t(count));
    for (std::int64_t n = 1; n <= count; ++n) {
        SaveDirectoryEntry entry;
        const auto at = image.m_head.begin() + DirectoryStart + (n - 1) * std::int64_t{SaveDirectoryEntry::Length};
        std::copy_n(at, entry.bytes.size(), entry.bytes.begin());
        const EntryRange r{entry.get(directory_fields::DataOffset), entry.get(directory_fields::DataSize)};
        // An entry may end exactly at the end of the file: offset 100 and size 50 fit in 150
        // bytes, size 51 does not. Order and overlap of entries are not checked.
        if (r.offset < 0 || r.size < 0 || r.offset + r.size > fileSize) {
            reason = "its entry " + std::to_string(n) + " (DataOffset " + std::to_string(r.offset) + ", DataSize "
                     + std::to_string(r.size) + ") lies outside its " + std::to_string(fileSize) + " bytes";
            return std::nullopt;
        }
        image.m_entries.push_back(r);
    }
    // Drops whatever text the caller's string held before, so that an empty reason goes with
    // success.
    reason.clear();
    return image;
}

// Fills the whole of out or returns false. The reason is written only on failure, so a caller can
// pass the same string to many reads.
bool SaveImage::read(std::int64_t position, std::span<std::uint8_t> out, std::string& reason) const
{
    if (position < 0 || position + std::int64_t(out.size()) > m_size) {
        reason = "it became shorter while it was read";
        return false;
    }
    if (!m_file) {
        std::memcpy(out.data(), m_bytes.data() + position, out.size());
        return true;
    }
    if (m_file->readAt(position, out) != out.size()) {
        reason = readFailure(*m_file);
        return false;
    }
    return true;
}

std::span<const std::uint8_t> SaveImage::directory() const
{
    // The length comes from the parsed entries, which parse has matched to the directory's count.
    return std::span(m_head).subspan(std::size_t(DirectoryStart), m_entries.size() * SaveDirectoryEntry::Length);
}

std::span<const std::uint8_t> SaveImage::entry(int n) const
{
    const EntryRange r = range(n);
    return bytes().subspan(std::size_t(r.offset), std::size_t(r.size));
}

ReadView SaveImage::records(Component c, std::string& reason) const
{
    const ComponentInfo& component = info(c);
    // A component without an entry or a fixed record length gives an empty view and leaves the
    // reason alone; a failed read below gives an empty view too, but with a reason. Callers tell
    // the two apart by that.
    if (component.entry < 1 || component.entry > entryCount() || component.recordLength <= 0)
        return {};
    const EntryRange r = range(component.entry);
    // Bytes after the last whole record are left out: an entry of 250 bytes with records of 110
    // gives 220.
    const std::size_t whole = std::size_t(r.size) / std::size_t(component.recordLength)
                              * std::size_t(component.recordLength);
    // This view points into the image's own bytes, so the image must outlive it; the one made from
    // a file below owns its bytes.
    if (!m_file)
        return ReadView::borrowing(bytes().subspan(std::size_t(r.offset), whole));
    std::vector<std::uint8_t> out(whole);
    if (!read(r.offset, out, reason))
        return {};
    return ReadView::owning(std::move(out));
}

} // namespace velmora
