#include "workspace/workspace.h"

#include "workspace/backups.h"
#include "workspace/replacement_file.h"
#include "workspace/signal_cleanup.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// Any failure of an opening step; the caller turns it into the general opening message.
struct OpenFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool condition, const char* what)
{
    if (!condition)
        throw OpenFailure(what);
}

// Whole 65521-byte chunks from the save into dest, from its first byte on. Chunk bytes past the end of the save
// are zero: they follow the range and are never used. No chunk starts past the end of the save, so a range that
// claims more than the file holds copies only what lies in it. The bytes move in one copy, inside the system
// where it can; a save that shrinks meanwhile fails the copy rather than give records of zeros.
void copyChunked(BinaryFile& save, std::int64_t saveSize, std::int64_t start, std::int64_t length, BinaryFile& dest)
{
    if (length <= 0 || start >= saveSize)
        return;
    const std::int64_t chunks = std::min((length + ChunkSize - 1) / ChunkSize, (saveSize - start + ChunkSize - 1) / ChunkSize);
    const std::int64_t inSave = std::min(chunks * ChunkSize, saveSize - start);
    require(dest.copyFrom(save, start, inSave), "save unreadable or component not writable");
    const std::vector<std::uint8_t> zeros(std::size_t(chunks * ChunkSize - inSave), 0);
    require(dest.writeAt(inSave, zeros), "component not writable");
}

} // namespace

OpenOutcome Workspace::UnpackSaveGame(const std::filesystem::path& savePath, OpenFor purpose)
{
    if (m_open)
        return {OpenOutcome::Status::Failed, OpenErrorMessage};
    m_reading = purpose == OpenFor::Reading;
    m_inMemory = purpose == OpenFor::EditingInMemory;
    try {
        m_savePath = savePath;
        m_realSavePath = std::filesystem::canonical(savePath);
        // The lock comes first: until it is held, the files beside the save may be another copy's.
        const SaveLock::Result lock = m_lock.take(m_realSavePath);
        if (lock == SaveLock::Result::HeldElsewhere)
            return {OpenOutcome::Status::Failed, SaveInUseMessage};
        require(lock == SaveLock::Result::Taken, "no lock");
        require(m_lock.file().identity(m_saveIdentity), "save size unknown");
        m_openedAt = backups::stampOf(std::time(nullptr));
        removeStaleCopies();
        // Read through the locked descriptor, so the copy is of the very file locked.
        unpack(m_lock.file(), m_saveIdentity.length);
    } catch (...) { // an OpenFailure, or the system out of memory: the window's event must never see it
        closeFiles();
        m_lock.release();
        return {OpenOutcome::Status::Failed, OpenErrorMessage};
    }
    if (!m_open) {
        m_lock.release();
        return {OpenOutcome::Status::Compressed, CompressedSaveMessage};
    }
    m_backup.clear();
    return {OpenOutcome::Status::Opened, {}};
}

void Workspace::removeStaleCopies()
{
    // Only a run that was killed leaves these, and no live one can be writing them while this one holds the lock.
    ReplacementFile::removeStale({m_savePath, m_realSavePath}, {SavingTag, backups::CopyTag});
}

bool Workspace::createComponent(Component c)
{
    // Named for the clean-up before it exists, so that an interrupt at any moment leaves nothing.
    const std::filesystem::path path = componentPath(c);
    signal_cleanup::add(path);
    if (file(c).file.open(path, BinaryFile::Mode::CreateOrUpdate))
        return true;
    if (std::ranges::find(m_createdFiles, path) == m_createdFiles.end())
        signal_cleanup::remove(path);
    return false;
}

// The directory as the save holds it, checked whole before any file is made beside the save: every used entry
// inside the save, not too many people, and no two copied entries sharing bytes.
void Workspace::checkDirectory(BinaryFile& save, std::int64_t saveSize, std::int64_t entryCount)
{
    require(entryCount >= 0 && DirectoryStart + entryCount * std::int64_t{SaveDirectoryEntry::Length} <= saveSize,
            "directory outside the save");
    require(entryCount >= HighestUsedEntry, "directory too short");
    std::vector<std::pair<std::int64_t, std::int64_t>> copied; // offset, size
    for (const ComponentInfo& c : Components) {
        if (c.entry == 0)
            continue;
        SaveDirectoryEntry& entry = file(c.id).entry;
        require(save.readAt(DirectoryStart + (c.entry - 1) * std::int64_t{SaveDirectoryEntry::Length}, entry.bytes)
                    == SaveDirectoryEntry::Length,
                "directory unreadable");
        const std::int64_t offset = entry.get(directory_fields::DataOffset);
        const std::int64_t size = entry.get(directory_fields::DataSize);
        require(offset >= 0 && size >= 0 && offset + size <= saveSize, "entry outside the save");
        if (size > 0)
            copied.emplace_back(offset, size);
        if (c.id == Component::Staff)
            require(size / c.recordLength <= MaxStaff, "too many people");
    }
    // Entries that overlap or add up to more than the save would make a crafted save copy out many times its size.
    std::ranges::sort(copied);
    std::int64_t total = 0;
    for (std::size_t k = 0; k < copied.size(); ++k) {
        require(k == 0 || copied[k - 1].first + copied[k - 1].second <= copied[k].first, "entries overlap");
        total += copied[k].second;
    }
    require(total <= saveSize, "entries larger than the save");
}

void Workspace::unpack(BinaryFile& save, std::int64_t saveSize)
{
    // A save and what arrives beside it are untrusted: a link, a folder, a FIFO or a file with a second name under
    // a component's name fails the open before any byte is written anywhere.
    for (const ComponentInfo& c : Components)
        require(BinaryFile::isOwnFileOrAbsent(componentPath(c.id)), "a component's name is taken");
    SaveHeader header;
    const std::size_t got = save.readAt(0, header.bytes);
    if (got == header.bytes.size() && header.get(header_fields::CompressionCode) == UncompressedSave)
        checkDirectory(save, saveSize, header.get(header_fields::EntryCount));
    ComponentFile& header2 = file(Component::Header2);
    require(createComponent(Component::Header2), "Header2");
    require(header2.file.writeAt(0, std::span(header.bytes).first(got)), "Header2 not writable");
    require(got == header.bytes.size(), "save shorter than its header");
    require(header2.file.readAt(0, header.bytes) == header.bytes.size(), "Header2 unreadable");
    header2.records = 1;

    // The directory is copied before the compression test and whatever it claims, so that a compressed save always
    // gets its own message, with both header copies left beside it.
    const std::int64_t entryCount = header.get(header_fields::EntryCount);
    ComponentFile& directory = file(Component::Header);
    require(createComponent(Component::Header), "Header");
    copyChunked(save, saveSize, DirectoryStart, entryCount * std::int64_t{SaveDirectoryEntry::Length}, directory.file);

    const std::int32_t compression = header.get(header_fields::CompressionCode);
    if (compression == CompressedSave) {
        closeFiles();
        // Both copies stay beside a compressed save, as the user may look at them.
        for (Component c : {Component::Header2, Component::Header})
            if (std::ranges::find(m_createdFiles, componentPath(c)) == m_createdFiles.end())
                signal_cleanup::remove(componentPath(c));
        return;
    }
    require(compression == UncompressedSave, "unknown compression code");
    record(componentPath(Component::Header2));
    record(componentPath(Component::Header));

    directory.records = static_cast<std::int32_t>(entryCount);

    for (const ComponentInfo& c : Components) {
        if (c.entry == 0)
            continue;
        ComponentFile& target = file(c.id);
        const std::int64_t size = target.entry.get(directory_fields::DataSize);
        const std::int64_t offset = target.entry.get(directory_fields::DataOffset);
        if (m_reading || m_inMemory) {
            // Named all the same, so that a file a killed run left under the name goes at the end as it would.
            record(componentPath(c.id));
            target.fromSave = true;
            target.inSave = offset;
            if (size > 0 && offset < saveSize) {
                const std::int64_t chunks =
                    std::min((size + ChunkSize - 1) / ChunkSize, (saveSize - offset + ChunkSize - 1) / ChunkSize);
                target.length = chunks * ChunkSize;
                target.savedLength = std::min(target.length, saveSize - offset);
            }
        } else {
            require(createComponent(c.id), "component not creatable");
            record(componentPath(c.id));
            copyChunked(save, saveSize, offset, size, target.file);
        }
        target.records = c.recordLength > 0 ? static_cast<std::int32_t>(size / c.recordLength) : 0;
    }

    m_gameDay = readGameDateValue(GameDayOffset);
    m_gameYear = readGameDateValue(GameYearOffset);

    m_nationCount = recordCount(Component::Nation);
    m_clubCount = recordCount(Component::Club);
    m_stadiumCount = recordCount(Component::Stadium);
    m_staffCount = recordCount(Component::Staff);

    if (m_reading || m_inMemory) {
        // A command may need no names, or a few: they are made when first asked for.
        FullNameCache::Source names;
        names.one = [this](std::size_t staff) { return currentName(std::int64_t(staff)); };
        names.all = [this](const std::map<std::size_t, std::string>& made) { return allNames(&made); };
        m_fullNames = FullNameCache::whenAsked(std::size_t(std::max(0, m_staffCount)), std::move(names));
    } else {
        m_fullNames = allNames(nullptr);
    }
    m_open = true;
}

std::int16_t Workspace::readGameDateValue(std::int64_t offset)
{
    // The entry's file holds whole chunks, so only an empty entry or a failing read lacks these bytes.
    std::uint8_t value[2] = {};
    require(readComponent(Component::HumanManager, offset, value) == sizeof value, "game date unreadable");
    return loadLE<std::int16_t>(value);
}

FullNameCache Workspace::allNames(const std::map<std::size_t, std::string>* made)
{
    // Looked at where the copy just left them, not read into memory of our own; the staff table in parts, as it
    // is ten times the size of the name tables.
    auto look = [this](Component c, std::int64_t first, std::int64_t records) {
        ReadView v;
        if (!viewComponent(c, first * info(c).recordLength, std::size_t(records) * info(c).recordLength, v))
            throw NamesUnreadable();
        return v;
    };
    const ReadView forenames = look(Component::Firstnames, 0, recordCount(Component::Firstnames));
    const ReadView surnames = look(Component::Secondnames, 0, recordCount(Component::Secondnames));
    FullNameCache::Builder names(forenames.bytes(), surnames.bytes(), std::size_t(std::max(0, m_staffCount)), made);
    if (!file(Component::Staff).fromSave) {
        constexpr std::int64_t Part = 8192; // records: under a megabyte
        for (std::int64_t first = 0; first < m_staffCount; first += Part)
            names.add(look(Component::Staff, first, std::min<std::int64_t>(Part, m_staffCount - first)).bytes());
    } else {
        // Read from the save into one small buffer, which stays in the processor's cache while its names are made.
        constexpr std::int64_t Part = 1024; // records
        std::vector<std::uint8_t> part;
        for (std::int64_t first = 0; first < m_staffCount; first += Part) {
            part.resize(std::size_t(std::min<std::int64_t>(Part, m_staffCount - first)) * StaffRecord::Length);
            if (readComponent(Component::Staff, first * StaffRecord::Length, part) != part.size())
                throw NamesUnreadable();
            names.add(part);
        }
    }
    return names.finish();
}

std::string Workspace::currentName(std::int64_t staff)
{
    // What the cache would hold: a name index outside its table gives an empty part, a record unread none at all.
    std::array<std::uint8_t, 12> fields; // through the surname's index
    if (readComponent(Component::Staff, staff * StaffRecord::Length, fields) != fields.size())
        throw NamesUnreadable();
    const auto part = [this](Component table, std::int32_t index) {
        NameRecord rec;
        if (index < 0 || index >= recordCount(table))
            return std::string();
        if (!readInto(table, index, rec.bytes))
            throw NamesUnreadable();
        return rec.text(name_fields::NameText);
    };
    return part(Component::Firstnames, loadLE<std::int32_t>(fields.data() + staff_fields::FirstNameIndex.offset)) + " "
           + part(Component::Secondnames, loadLE<std::int32_t>(fields.data() + staff_fields::SurnameIndex.offset));
}

} // namespace velmora
