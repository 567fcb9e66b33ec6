/*
 * Reads and writes the fixed-length records of an open save's components. Reads end in
 * readComponent or a file view, which take the bytes from a component file or from the save
 * itself, with records edited in memory laid on top. Writes pass through writeRecord, which checks
 * them, keeps old and new bytes in the journal while a step is recording, and leaves the storing
 * to store. CloseWorkspace ends the work in a fixed order: close the files, delete them, release
 * the lock.
 */
#include "workspace/workspace.h"

#include "records/staff_record.h"
#include "workspace/messages.h"
#include "workspace/signal_cleanup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

namespace velmora {
namespace {

} // namespace

// Closes the files but deletes none of them; that is left to CloseWorkspace.
Workspace::~Workspace()
{
    closeFiles();
}

std::filesystem::path Workspace::componentPath(Component c) const
{
    // The component name follows the save's own name directly: league.sav -> league.savStaff.dat.
    std::filesystem::path p = m_savePath;
    p += std::string(info(c).fileName);
    return p;
}

std::int32_t Workspace::recordCount(Component c) const
{
    return file(c).records;
}

std::vector<std::uint8_t> Workspace::readAll(Component c)
{
    ComponentFile& f = file(c);
    if (!m_open || info(c).recordLength <= 0)
        return {};
    // A component of no records gives the same empty result as a failed read.
    std::vector<std::uint8_t> bytes(std::size_t(f.records) * std::size_t(info(c).recordLength));
    if (readComponent(c, 0, bytes) != bytes.size())
        return {};
    return bytes;
}

ReadView Workspace::viewAll(Component c)
{
    ComponentFile& f = file(c);
    ReadView view;
    if (!m_open || info(c).recordLength <= 0
        || !viewComponent(c, 0, std::size_t(f.records) * std::size_t(info(c).recordLength), view))
        return {};
    return view;
}

bool Workspace::readRecords(Component c, std::int64_t first, std::span<std::uint8_t> out)
{
    const std::int64_t length = info(c).recordLength;
    // The length is tested before it divides. With 100 records, first 98 and room for three, 98 +
    // 3 = 101 exceeds 100 and nothing is read.
    if (!m_open || length <= 0 || first < 0 || out.size() % std::size_t(length) != 0
        || first + std::int64_t(out.size()) / length > file(c).records)
        return false;
    return readComponent(c, first * length, out) == out.size();
}

std::size_t Workspace::readComponent(Component c, std::int64_t position, std::span<std::uint8_t> out)
{
    ComponentFile& f = file(c);
    if (!f.fromSave)
        return f.file.readAt(position, out);
    // What the copy into a file would hold: the save's bytes, then zeros to the end of the last chunk.
    if (position < 0 || position >= f.length)
        return 0;
    // With savedLength 900, length 1024, position 800 and room for 300 bytes, n is 224 and
    // fromSave is 100: 100 bytes come from the save, 124 are zeros, and the caller sees a count
    // below the 300 it asked for.
    const std::size_t n = std::size_t(std::min<std::int64_t>(std::int64_t(out.size()), f.length - position));
    const std::size_t fromSave = std::size_t(std::clamp<std::int64_t>(f.savedLength - position, 0, std::int64_t(n)));
    // A save shortened meanwhile gives a short read, never records of zeros.
    const std::size_t got = fromSave ? m_lock.file().readAt(f.inSave + position, out.first(fromSave)) : 0;
    if (got != fromSave)
        return got;
    std::fill(out.begin() + std::ptrdiff_t(fromSave), out.begin() + std::ptrdiff_t(n), std::uint8_t{0});
    // Comes last, so that edited records win over both the save's bytes and the zeros.
    layWritten(c, position, out.first(n));
    return n;
}

void Workspace::layWritten(Component c, std::int64_t position, std::span<std::uint8_t> bytes) const
{
    const ComponentFile& f = file(c);
    if (f.writtenAt.empty() || bytes.empty())
        return;
    // The range may begin or end inside a record. With records of 100 bytes, position 250 and 200
    // bytes wanted, the division rounds down to record 2, whose last 50 bytes go to the start of
    // the output; record 4 gives its first 50 bytes, at offset 150.
    const std::int64_t length = info(c).recordLength, end = position + std::int64_t(bytes.size());
    for (auto it = f.writtenAt.lower_bound(position / length); it != f.writtenAt.end() && it->first * length < end;
         ++it) {
        const std::int64_t start = it->first * length;
        const std::int64_t from = std::max(position, start), to = std::min(end, start + length);
        if (from < to)
            std::memcpy(bytes.data() + (from - position), f.written.data() + it->second + (from - start),
                        std::size_t(to - from));
    }
}

// Relies on writeRecord having checked the index and size. In memory, a record's first write
// appends its bytes to written and later ones overwrite that same place. The map holds offsets,
// not pointers, so they stay good when the vector grows and moves.
bool Workspace::store(Component c, std::int64_t index, std::span<const std::uint8_t> bytes)
{
    ComponentFile& f = file(c);
    if (!m_inMemory)
        return f.file.writeAt(index * info(c).recordLength, bytes);
    try {
        // Must come before the new bytes are stored, as reading the record afterwards would give
        // the new name.
        if (c == Component::Staff && !m_fullNames.made(std::size_t(index)) && renames(index, bytes))
            m_fullNames.keep(std::size_t(index)); // the names are those of the save as opened
        const auto [it, added] = f.writtenAt.try_emplace(index, f.written.size());
        if (!added) {
            std::memcpy(f.written.data() + it->second, bytes.data(), bytes.size());
            return true;
        }
        try {
            f.written.insert(f.written.end(), bytes.begin(), bytes.end());
        } catch (...) {
            // Left in the map, the entry would point past the end of written, and the next read of
            // this record would copy from there.
            f.writtenAt.erase(it);
            throw;
        }
        return true;
    } catch (const std::bad_alloc&) { // as a write that failed: nothing of the record changed
        return false;
    } catch (const NamesUnreadable&) {
        return false;
    }
}

// Compares the bytes from the start of the first name index to the end of the surname index, as
// one run. The current bytes come from memory if the record was already written, else from the
// save; if they cannot be read, the exception makes store return false.
bool Workspace::renames(std::int64_t staff, std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t From = staff_fields::FirstNameIndex.offset, To = staff_fields::SurnameIndex.end();
    std::array<std::uint8_t, To - From> now;
    const ComponentFile& f = file(Component::Staff);
    if (const auto written = f.writtenAt.find(staff); written != f.writtenAt.end())
        std::memcpy(now.data(), f.written.data() + written->second + From, now.size());
    else if (readComponent(Component::Staff, staff * StaffRecord::Length + std::int64_t(From), now) != now.size())
        throw NamesUnreadable();
    return !std::equal(now.begin(), now.end(), bytes.begin() + std::ptrdiff_t(From));
}

std::vector<std::int64_t> Workspace::recordsWrittenInMemory(Component c) const
{
    std::vector<std::int64_t> indices;
    indices.reserve(file(c).writtenAt.size());
    for (const auto& written : file(c).writtenAt)
        indices.push_back(written.first);
    return indices;
}

bool Workspace::viewComponent(Component c, std::int64_t position, std::size_t length, ReadView& out)
{
    ComponentFile& f = file(c);
    if (!f.fromSave)
        return f.file.view(position, length, out);
    // Read, never mapped: the save is the user's, and another program shortening it meanwhile must not end the run.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[length]);
    // The new array starts unset, so a view is handed out only when the read filled all of it.
    if (readComponent(c, position, {bytes.get(), length}) != length)
        return false;
    out = ReadView::owning(std::move(bytes), length);
    return true;
}

bool Workspace::readInto(Component c, std::int64_t index, std::span<std::uint8_t> out)
{
    ComponentFile& f = file(c);
    if (!m_open || index < 0 || index >= f.records || out.size() != std::size_t(info(c).recordLength))
        return false;
    if (readComponent(c, index * info(c).recordLength, out) != out.size())
        return false;
    // The journal can then supply these bytes as the old ones when the same record is written
    // next, sparing writeRecord a second read.
    if (m_journal.recording())
        m_journal.noteRead(c, index, out);
    return true;
}

bool Workspace::writeRecord(Component c, std::int64_t index, std::span<const std::uint8_t> bytes)
{
    ComponentFile& f = file(c);
    // A save opened for reading is refused here: fromSave is set but m_inMemory is not. Components
    // outside WrittenComponents are refused too, since saving would not carry their changes back.
    if (!m_open || (f.fromSave && !m_inMemory) || std::ranges::find(WrittenComponents, c) == WrittenComponents.end()
        || index < 0
        || index >= f.records
        || bytes.size() != std::size_t(info(c).recordLength))
        return false;
    const std::int64_t at = index * info(c).recordLength;
    if (!m_journal.recording())
        return store(c, index, bytes);
    // A record whose bytes cannot be kept could not be undone, so it is not written.
    const std::size_t n = bytes.size();
    bool known = false;
    // The room holds the record twice, old bytes in the first half and new ones in the second.
    // When known is set, the old bytes are already in place.
    const std::span<std::uint8_t> kept = m_journal.room(c, index, n, known);
    if (!known && readComponent(c, at, kept.first(n)) != n) [[unlikely]] {
        m_journal.discard();
        return false;
    }
    const bool stored = store(c, index, bytes);
    // Storing may read a record (a renamed person's name as the save held it) into the step, moving its bytes.
    const std::span<std::uint8_t> held = m_journal.heldRoom();
    const std::span before = held.first(n), after = held.last(n);
    if (stored) [[likely]] {
        // memcpy, not a ranges copy: GCC makes the latter a loop of single bytes here.
        std::memcpy(after.data(), bytes.data(), n);
        m_journal.recordHeld(c, index);
        return true;
    }
    // A write that failed may have left part of its bytes: the step keeps what the record holds now.
    const bool readBack = readComponent(c, at, after) == n;
    if (!readBack)
        std::ranges::copy(before, after.begin());
    // The step is dropped only if reading back proves the record unchanged. If it cannot be read
    // back, the old bytes stand in for the new ones and the step is still kept.
    if (!readBack || !std::ranges::equal(before, after))
        m_journal.record(c, index);
    else
        m_journal.discard();
    // Not known for sure either way, so the next write reads it afresh.
    m_journal.forgetRead(c);
    return false;
}

std::string Workspace::nameText(Component table, std::int64_t index)
{
    NameRecord rec;
    // These tables are read through one NameRecord layout, which would make no sense of another
    // component's bytes.
    if (table != Component::Firstnames && table != Component::Secondnames && table != Component::CommonNames)
        return {};
    if (!readInto(table, index, rec.bytes))
        return {};
    return rec.text(name_fields::NameText);
}

void Workspace::record(const std::filesystem::path& created)
{
    m_createdFiles.push_back(created);
    signal_cleanup::add(created);
}

// Leaves the list of created files and the lock alone, because CloseWorkspace still needs both
// after this.
void Workspace::closeFiles()
{
    for (ComponentFile& f : m_files) {
        f.file.close();
        f.records = 0;
        f.entry = {};
        f.fromSave = false;
        f.inSave = f.savedLength = f.length = 0;
        f.writtenAt.clear();
        f.written = {};
    }
    m_open = false;
    m_reading = false;
    m_inMemory = false;
    m_journal.clear();
}

std::string Workspace::CloseWorkspace()
{
    closeFiles();
    std::string left;
    for (const std::filesystem::path& p : m_createdFiles) {
        std::string why; // a file already gone is skipped
        // A path recorded twice is named once in the message.
        if (!BinaryFile::remove(p, why) && left.find(utf8(p) + " (") == std::string::npos)
            left += (left.empty() ? "" : ", ") + utf8(p) + " (" + why + ")";
        signal_cleanup::remove(p);
    }
    // Files that could not be deleted are forgotten too, so a second call does not try them again.
    m_createdFiles.clear();
    // Released after the deletions: another copy opening this save makes files of the same names,
    // and those must not be the ones deleted here.
    m_lock.release();
    m_fullNames.clear();
    m_clubCount = m_nationCount = m_stadiumCount = m_staffCount = 0;
    m_gameDay = m_gameYear = 0;
    if (left.empty())
        return {};
    return "These files of the editor beside the save game could not be deleted; delete them by hand: " + left + ".";
}

} // namespace velmora
