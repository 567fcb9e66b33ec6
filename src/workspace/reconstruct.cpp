#include "workspace/workspace.h"

#include "workspace/backups.h"
#include "workspace/messages.h"
#include "workspace/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace velmora {
namespace {

// Saving replaces the save whole or not at all, so a failure can always say the save is as it was.
std::string saveNotWritten(const std::filesystem::path& save, const std::string& why)
{
    return notWritten("save game", save, why) + " The save game is as it was.";
}

constexpr const char* Replaced = "it is no longer the save game that was opened: it was changed or replaced since";

} // namespace

SaveOutcome Workspace::ReconstructSaveGame()
{
    try {
        return writeBack();
    } catch (const std::exception& e) { // out of memory, most likely; the window's event must never see it
        return {false, saveNotWritten(m_savePath, e.what())};
    } catch (...) {
        return {false, saveNotWritten(m_savePath, "an unexpected error")};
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

bool Workspace::readSaved(Component c, std::int64_t first, std::span<std::uint8_t> out)
{
    const ComponentFile& f = file(c);
    const std::int64_t length = info(c).recordLength;
    // Read, never mapped: the save is the user's, and another program shortening it meanwhile must not end the run.
    BinaryFile save;
    if (!m_open || length <= 0 || first < 0 || out.size() % std::size_t(length) != 0
        || first + std::int64_t(out.size()) / length > f.records || !save.open(m_realSavePath, BinaryFile::Mode::Read))
        return false;
    return save.readAt(f.entry.get(directory_fields::DataOffset) + first * length, out) == out.size();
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
        if (readComponent(later->component, from - later->offset, part) != part.size())
            return {};
    }
    return written.empty() ? std::move(records) : ReadView::owning(std::move(written));
}

std::string Workspace::checkSaveUnchanged(BinaryFile& save)
{
    BinaryFile::Identity now;
    if (!save.identity(now))
        return save.lastError();
    // Another save of the same size in its place, or the game saving over it, must not be written over.
    const std::string replaced = Replaced;
    BinaryFile::Identity named;
    errno = 0;
    if (!BinaryFile::pathIdentity(m_realSavePath, named))
        return errno != 0 ? std::strerror(errno) : replaced; // the save gone, most likely
    if (!now.sameFileAs(m_saveIdentity) || !named.sameFileAs(m_saveIdentity))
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
    if (std::string why = backups::keep(m_savePath, m_realSavePath, m_openedAt, m_backup); !why.empty())
        return why;
    backups::prune(m_savePath);
    return {};
}

SaveOutcome Workspace::writeBack()
{
    if (!m_open)
        return {false, saveNotWritten(m_savePath, "no save game is open")};

    // The locked file is the save as opened or as last written; the checks tell whether the path still names it.
    BinaryFile& save = m_lock.file();
    BinaryFile::Identity now;
    if (!save.identity(now))
        return {false, saveNotWritten(m_savePath, save.lastError())};
    // The user's own way of protecting a save: renaming over it would need only the folder's permission.
    if ((now.mode & 0200) == 0)
        return {false, ReadOnlySaveMessage};
    if (std::string why = checkSaveUnchanged(save); !why.empty())
        return {false, saveNotWritten(m_savePath, why)};

    if (m_backup.empty()) {
        if (std::string why = keepBackup(); !why.empty())
            return {false, saveNotWritten(m_savePath, "no backup of it could be kept: " + why)};
    }

    if (m_reading || m_inMemory)
        return writeFromSave(save);

    // The new save: the save's bytes with the whole records of the written entries over their ranges, each byte
    // moved once and inside the system.
    struct Range {
        std::int64_t offset, length;
        BinaryFile* records;
        std::int64_t from; // where the records lie in it
    };
    std::vector<Range> ranges; // in saving's order
    for (const WrittenRange& w : writtenRanges())
        ranges.push_back(Range{w.offset, w.length, &file(w.component).file, 0});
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
                if (!copy(*r.records, r.from, r.length, r.offset))
                    return unwritable + out.lastError();
            return std::string();
        }
        std::int64_t done = 0; // bytes of the new save written, from its start
        for (const Range& r : byOffset) {
            if (!copy(save, done, r.offset - done, done) || !copy(*r.records, r.from, r.length, r.offset))
                return unwritable + out.lastError();
            done = r.offset + r.length;
        }
        if (!copy(save, done, m_saveIdentity.length - done, done))
            return unwritable + out.lastError();
        return std::string();
    };
    return replaceSave(fill);
}

SaveOutcome Workspace::writeFromSave(BinaryFile& save)
{
    // The records not written lie in the save where saving would put them, so the new save is the save's bytes in
    // one copy inside the system, with the records written in memory over their places. No two entries share bytes
    // here: the open refuses a directory whose entries overlap.
    const std::vector<WrittenRange> ranges = writtenRanges();
    const auto fill = [&](BinaryFile& out) {
        const std::string unwritable = "the new copy could not be written: ";
        if (!out.copyFrom(save, 0, m_saveIdentity.length, 0))
            return unwritable + out.lastError();
        for (const WrittenRange& r : ranges) {
            const ComponentFile& f = file(r.component);
            const std::size_t length = std::size_t(info(r.component).recordLength);
            for (const auto& [index, at] : f.writtenAt)
                if (!out.writeAt(r.offset + index * std::int64_t(length), std::span(f.written).subspan(at, length)))
                    return unwritable + out.lastError();
        }
        return std::string();
    };
    return replaceSave(fill);
}

SaveOutcome Workspace::replaceSave(const std::function<std::string(BinaryFile&)>& fill)
{
    ReplacementFile out;
    if (!out.open(m_realSavePath, SavingTag, m_lock))
        return {false, saveNotWritten(m_savePath, out.why())};
    if (std::string why = fill(out.file()); !why.empty())
        return {false, saveNotWritten(m_savePath, why)};
    if (!out.commit(m_saveIdentity.mode, m_saveIdentity.group, m_saveIdentity))
        return {false, saveNotWritten(m_savePath, out.replaced() ? Replaced : out.why())};

    // What the next save checks against is the file just written, which the lock now holds.
    if (!m_lock.file().identity(m_saveIdentity))
        m_saveIdentity = {}; // the next save then refuses, rather than guess
    return {true, {}};
}

} // namespace velmora
