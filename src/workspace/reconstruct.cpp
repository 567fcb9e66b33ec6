#include "workspace/workspace.h"

#include "workspace/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

namespace velmora {
namespace {

std::string utf8(const std::filesystem::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Saving replaces the save whole or not at all, so a failure can always say the save is as it was.
std::string notWritten(const std::filesystem::path& save, const std::string& why)
{
    return "The save game was not written (" + utf8(save) + "): " + why + ". The save game is as it was.";
}

// Fills a new file in full; empty when done, else why not.
using Filler = std::function<std::string(BinaryFile& out)>;

std::string copyOf(BinaryFile& out, BinaryFile& source, std::int64_t length)
{
    return out.copyFrom(source, 0, length) ? std::string() : "the new copy could not be written: " + out.lastError();
}

// Makes a new file with fill, and then lets it take target's place at once. Empty when done, else why not.
std::string replaceWhole(const std::filesystem::path& target, const Filler& fill, std::uint32_t permissions)
{
    ReplacementFile out;
    if (!out.open(target, "saving"))
        return out.why();
    if (std::string why = fill(out.file()); !why.empty())
        return why;
    return out.commit(permissions) ? std::string() : out.why();
}

} // namespace

SaveOutcome Workspace::ReconstructSaveGame()
{
    try {
        return writeBack();
    } catch (const std::exception& e) { // out of memory, most likely; the window's event must never see it
        return {false, notWritten(m_savePath, e.what())};
    } catch (...) {
        return {false, notWritten(m_savePath, "an unexpected error")};
    }
}

bool Workspace::savingWrites(Component c) const
{
    switch (c) {
    case Component::Club:
    case Component::Stadium: return m_dirty.ClubsChanged;
    case Component::Staff:
    case Component::NonPlayer:
    case Component::Player:
    case Component::Preferences: return true;
    default: return false;
    }
}

ReadView Workspace::viewSaved(Component c)
{
    const ComponentFile& f = file(c);
    // Read, never mapped: the save is the user's, and another program shortening it meanwhile must not end the run.
    BinaryFile save;
    if (!m_open || info(c).recordLength <= 0 || !save.open(m_realSavePath, BinaryFile::Mode::Read))
        return {};
    std::vector<std::uint8_t> bytes(std::size_t(f.records) * std::size_t(info(c).recordLength));
    if (save.readAt(f.entry.get(directory_fields::DataOffset), bytes) != bytes.size())
        return {};
    return ReadView::owning(std::move(bytes));
}

std::vector<Workspace::WrittenRange> Workspace::writtenRanges() const
{
    std::vector<WrittenRange> ranges;
    for (const Component c : WrittenComponents)
        if (savingWrites(c)) {
            const ComponentFile& f = file(c);
            ranges.push_back({c, f.entry.get(directory_fields::DataOffset),
                              std::int64_t(f.records) * info(c).recordLength});
        }
    return ranges;
}

ReadView Workspace::viewWritten(Component c)
{
    const std::vector<WrittenRange> ranges = writtenRanges();
    const auto own = std::ranges::find(ranges, c, &WrittenRange::component);
    if (own == ranges.end())
        return {};
    ReadView records = viewAll(c);
    if (std::int64_t(records.bytes().size()) != own->length)
        return {};
    std::vector<std::uint8_t> written; // a copy, made only where a later entry shares bytes
    for (auto later = own + 1; later != ranges.end(); ++later) {
        const std::int64_t from = std::max(own->offset, later->offset);
        const std::int64_t to = std::min(own->offset + own->length, later->offset + later->length);
        if (from >= to)
            continue;
        if (written.empty())
            written.assign(records.bytes().begin(), records.bytes().end());
        const auto part = std::span(written).subspan(std::size_t(from - own->offset), std::size_t(to - from));
        if (file(later->component).file.readAt(from - later->offset, part) != part.size())
            return {};
    }
    return written.empty() ? std::move(records) : ReadView::owning(std::move(written));
}

std::filesystem::path Workspace::backupPath() const
{
    std::filesystem::path p = m_savePath;
    p += ".bak";
    return p;
}

std::string Workspace::checkSaveUnchanged(BinaryFile& save)
{
    BinaryFile::Identity now;
    if (!save.identity(now))
        return save.lastError();
    // Another save of the same size in its place, or the game saving over it, must not be written over.
    const std::string replaced = "it is no longer the save game that was opened: it was changed or replaced since";
    if (now.device != m_saveIdentity.device || now.inode != m_saveIdentity.inode
        || now.length != m_saveIdentity.length || now.modifiedNs != m_saveIdentity.modifiedNs)
        return replaced;
    std::vector<std::uint8_t> opened(std::size_t(DirectoryStart + std::int64_t{recordCount(Component::Header)} * 268));
    std::vector<std::uint8_t> current(opened.size());
    const auto directory = std::span(opened).subspan(std::size_t(DirectoryStart));
    if (file(Component::Header2).file.readAt(0, std::span(opened).first(std::size_t(DirectoryStart)))
            != std::size_t(DirectoryStart)
        || file(Component::Header).file.readAt(0, directory) != directory.size())
        return "its header could not be read back: " + file(Component::Header).file.lastError();
    if (save.readAt(0, current) != current.size())
        return "it could not be read: " + save.lastError();
    return current == opened ? std::string() : replaced;
}

std::string Workspace::keepBackup()
{
    // A second name for the save as opened costs nothing, and saving then replaces only the save's own name.
    const std::filesystem::path backup = backupPath();
    std::string why;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path temp = ReplacementFile::siblingName(backup, "new", attempt);
        if (BinaryFile::link(m_realSavePath, temp, why)) {
            const bool renamed = BinaryFile::rename(temp, backup, why);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored); // left by a rename onto another name of the save itself
            return renamed ? std::string() : why;
        }
        if (errno != EEXIST)
            break;
    }
    // No hard links here (another file system, or one without them): a copy of the save as it is.
    BinaryFile save;
    if (!save.open(m_realSavePath, BinaryFile::Mode::Read))
        return save.lastError();
    return replaceWhole(backup, [&](BinaryFile& out) { return copyOf(out, save, m_saveIdentity.length); },
                        m_saveIdentity.mode);
}

SaveOutcome Workspace::writeBack()
{
    if (!m_open)
        return {false, notWritten(m_savePath, "no save game is open")};

    BinaryFile save;
    if (!save.open(m_realSavePath, BinaryFile::Mode::Read))
        return {false, notWritten(m_savePath, save.lastError())};
    if (std::string why = checkSaveUnchanged(save); !why.empty())
        return {false, notWritten(m_savePath, why)};

    if (!m_backupKept) {
        if (std::string why = keepBackup(); !why.empty())
            return {false, notWritten(m_savePath, "the backup " + utf8(backupPath()) + " could not be kept: " + why)};
        m_backupKept = true;
    }

    // The new save: the save's bytes with the whole records of the written entries over their ranges, each byte
    // moved once and inside the system.
    struct Range {
        std::int64_t offset, length;
        BinaryFile* records;
    };
    std::vector<Range> ranges; // in saving's order
    for (const WrittenRange& w : writtenRanges())
        ranges.push_back({w.offset, w.length, &file(w.component).file});
    std::vector<Range> byOffset = ranges;
    std::ranges::sort(byOffset, {}, &Range::offset);
    bool overlapping = false;
    for (std::size_t k = 1; k < byOffset.size(); ++k)
        overlapping = overlapping || byOffset[k - 1].offset + byOffset[k - 1].length > byOffset[k].offset;
    const auto fill = [&](BinaryFile& out) {
        const auto copy = [&out](BinaryFile& from, std::int64_t position, std::int64_t length, std::int64_t to) {
            return length <= 0 || out.copyFrom(from, position, length, to);
        };
        const std::string unwritable = "the new copy could not be written: ";
        if (overlapping) {
            // Entries that share bytes: the whole save, then each entry in saving's order, the later over the earlier.
            if (!copy(save, 0, m_saveIdentity.length, 0))
                return unwritable + out.lastError();
            for (const Range& r : ranges)
                if (!copy(*r.records, 0, r.length, r.offset))
                    return unwritable + out.lastError();
            return std::string();
        }
        std::int64_t done = 0; // bytes of the new save written, from its start
        for (const Range& r : byOffset) {
            if (!copy(save, done, r.offset - done, done) || !copy(*r.records, 0, r.length, r.offset))
                return unwritable + out.lastError();
            done = r.offset + r.length;
        }
        if (!copy(save, done, m_saveIdentity.length - done, done))
            return unwritable + out.lastError();
        return std::string();
    };
    if (std::string why = replaceWhole(m_realSavePath, fill, m_saveIdentity.mode); !why.empty())
        return {false, notWritten(m_savePath, why)};
    save.close();

    // What the next save checks against is the file just written.
    BinaryFile written;
    if (!written.open(m_realSavePath, BinaryFile::Mode::Read) || !written.identity(m_saveIdentity))
        m_saveIdentity = {}; // the next save then refuses, rather than guess
    return {true, {}};
}

} // namespace velmora
