#include "workspace/workspace.h"

#include <algorithm>
#include <stdexcept>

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

OpenOutcome Workspace::UnpackSaveGame(const std::filesystem::path& savePath)
{
    if (m_open)
        return {OpenOutcome::Status::Failed, OpenErrorMessage};
    BinaryFile save;
    try {
        m_savePath = savePath;
        require(save.open(savePath, BinaryFile::Mode::Read), "save not readable");
        require(save.identity(m_saveIdentity), "save size unknown");
        m_realSavePath = std::filesystem::canonical(savePath);
        const ProcessLock::Result lock = m_lock.take(ProcessLock::forSave(m_realSavePath));
        if (lock == ProcessLock::Result::HeldElsewhere)
            return {OpenOutcome::Status::Failed, SaveInUseMessage};
        require(lock == ProcessLock::Result::Taken, "no lock");
        unpack(save, m_saveIdentity.length);
    } catch (...) { // an OpenFailure, or the system out of memory: the window's event must never see it
        closeFiles();
        m_lock.release();
        return {OpenOutcome::Status::Failed, OpenErrorMessage};
    }
    if (!m_open) {
        m_lock.release();
        return {OpenOutcome::Status::Compressed, CompressedSaveMessage};
    }
    m_backupKept = false;
    return {OpenOutcome::Status::Opened, {}};
}

void Workspace::unpack(BinaryFile& save, std::int64_t saveSize)
{
    // A save and what arrives beside it are untrusted: a link, a folder, a FIFO or a file with a second name under
    // a component's name fails the open before any byte is written anywhere.
    for (const ComponentInfo& c : Components)
        require(BinaryFile::isOwnFileOrAbsent(componentPath(c.id)), "a component's name is taken");
    ComponentFile& header2 = file(Component::Header2);
    require(header2.file.open(componentPath(Component::Header2), BinaryFile::Mode::CreateOrUpdate), "Header2");
    SaveHeader header;
    const std::size_t got = save.readAt(0, header.bytes);
    require(header2.file.writeAt(0, std::span(header.bytes).first(got)), "Header2 not writable");
    require(got == header.bytes.size(), "save shorter than its header");
    require(header2.file.readAt(0, header.bytes) == header.bytes.size(), "Header2 unreadable");
    header2.records = 1;

    // The directory is copied before the compression test and whatever it claims, so that a compressed save always
    // gets its own message, with both header copies left beside it.
    const std::int64_t entryCount = header.get(header_fields::EntryCount);
    ComponentFile& directory = file(Component::Header);
    require(directory.file.open(componentPath(Component::Header), BinaryFile::Mode::CreateOrUpdate), "Header");
    copyChunked(save, saveSize, DirectoryStart, entryCount * std::int64_t{SaveDirectoryEntry::Length}, directory.file);

    const std::int32_t compression = header.get(header_fields::CompressionCode);
    if (compression == CompressedSave) {
        closeFiles();
        return;
    }
    require(compression == UncompressedSave, "unknown compression code");
    record(componentPath(Component::Header2));
    record(componentPath(Component::Header));

    require(entryCount >= 0 && DirectoryStart + entryCount * std::int64_t{SaveDirectoryEntry::Length} <= saveSize,
            "directory outside the save");
    directory.records = static_cast<std::int32_t>(entryCount);
    require(entryCount >= HighestUsedEntry, "directory too short");

    // Every range and the staff limit are checked before the first entry's file is made.
    for (const ComponentInfo& c : Components) {
        if (c.entry == 0)
            continue;
        SaveDirectoryEntry& entry = file(c.id).entry;
        require(directory.file.readAt((c.entry - 1) * std::int64_t{SaveDirectoryEntry::Length}, entry.bytes)
                    == SaveDirectoryEntry::Length,
                "directory unreadable");
        const std::int64_t offset = entry.get(directory_fields::DataOffset);
        const std::int64_t size = entry.get(directory_fields::DataSize);
        require(offset >= 0 && size >= 0 && offset + size <= saveSize, "entry outside the save");
        if (c.id == Component::Staff)
            require(size / c.recordLength <= MaxStaff, "too many people");
    }
    for (const ComponentInfo& c : Components) {
        if (c.entry == 0)
            continue;
        ComponentFile& target = file(c.id);
        const std::int64_t size = target.entry.get(directory_fields::DataSize);
        require(target.file.open(componentPath(c.id), BinaryFile::Mode::CreateOrUpdate), "component not creatable");
        record(componentPath(c.id));
        copyChunked(save, saveSize, target.entry.get(directory_fields::DataOffset), size, target.file);
        target.records = c.recordLength > 0 ? static_cast<std::int32_t>(size / c.recordLength) : 0;
    }
    require(save.close(), "save not closed");

    m_gameDay = readGameDateValue(GameDayOffset);
    m_gameYear = readGameDateValue(GameYearOffset);

    m_nationCount = recordCount(Component::Nation);
    m_clubCount = recordCount(Component::Club);
    m_stadiumCount = recordCount(Component::Stadium);
    m_staffCount = recordCount(Component::Staff);

    buildFullNameCache();
    m_open = true;
}

std::int16_t Workspace::readGameDateValue(std::int64_t offset)
{
    // The entry's file holds whole chunks, so only an empty entry or a failing read lacks these bytes.
    std::uint8_t value[2] = {};
    require(file(Component::HumanManager).file.readAt(offset, value) == sizeof value, "game date unreadable");
    return loadLE<std::int16_t>(value);
}

void Workspace::buildFullNameCache()
{
    // Looked at where the copy just left them, not read into memory of our own; the staff table in parts, as it
    // is ten times the size of the name tables.
    auto look = [this](Component c, std::int64_t first, std::int64_t records) {
        ReadView v;
        require(file(c).file.view(first * info(c).recordLength, std::size_t(records) * info(c).recordLength, v),
                "component unreadable");
        return v;
    };
    const ReadView forenames = look(Component::Firstnames, 0, recordCount(Component::Firstnames));
    const ReadView surnames = look(Component::Secondnames, 0, recordCount(Component::Secondnames));
    FullNameCache::Builder names(forenames.bytes(), surnames.bytes(), std::size_t(std::max(0, m_staffCount)));
    constexpr std::int64_t Part = 8192; // records: under a megabyte
    for (std::int64_t first = 0; first < m_staffCount; first += Part)
        names.add(look(Component::Staff, first, std::min<std::int64_t>(Part, m_staffCount - first)).bytes());
    m_fullNames = names.finish();
}

} // namespace velmora
