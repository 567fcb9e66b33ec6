#include "workspace/journal.h"

#include "workspace/workspace.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace velmora {

JournalStep::JournalStep(StepStorage storage, std::size_t nameLength, int stepTag, std::span<const Write> stepWrites,
                         std::size_t byteCount) noexcept
    : tag(stepTag), m_storage(std::move(storage.bytes)), m_storageSize(storage.size),
      m_writeCount(stepWrites.size()), m_byteCount(byteCount), m_nameLength(nameLength)
{
    static_assert(std::is_trivially_copyable_v<Write> && alignof(Write) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    Write* table = std::uninitialized_default_construct_n(writeTable(), m_writeCount) - m_writeCount;
    std::memcpy(table, stepWrites.data(), stepWrites.size_bytes());
}

JournalStep::Write* JournalStep::writeTable() const
{
    return std::launder(reinterpret_cast<Write*>(m_storage.get() + tableAt(m_nameLength + m_byteCount)));
}

bool JournalStep::writesComponent(Component c) const
{
    return std::ranges::any_of(writes(), [c](const Write& w) { return w.component == c; });
}

namespace {

// An open step's buffers bigger than this are let go once it ends, so that one large action does not keep its room
// for the rest of the run.
constexpr std::size_t KeptRoom = std::size_t(1) << 20;

// Storage for a step of `size` bytes: large enough, and not much larger, so that what the caps count stays what the
// steps hold.
bool fitsStep(std::size_t room, std::size_t size)
{
    return room >= size && room - size <= size / 8;
}

} // namespace

void Journal::beginStep(std::string name, int tag)
{
    beginStep(std::string_view(name), std::string_view(), tag);
}

void Journal::beginStep(std::string_view prefix, std::string_view subject, int tag)
{
    if (m_depth++ > 0)
        return;
    m_openTag = tag;
    m_openWriteCount = 0;
    m_roomLength = 0;
    m_noted = 0;
    // The name goes first into the bytes the step keeps.
    const std::size_t length = prefix.size() + subject.size();
    m_openSize = 0;
    if (!m_openBytes || m_openCapacity < length)
        enlarge(length);
    std::uint8_t* const bytes = m_openBytes.get();
    if (!prefix.empty())
        std::memcpy(bytes, prefix.data(), prefix.size());
    if (!subject.empty())
        std::memcpy(bytes + prefix.size(), subject.data(), subject.size());
    m_openSize = m_openNameLength = length;
    // Mostly a dropped step's storage, last touched 100 steps ago, as is the oldest step, which this one drops in a
    // full journal: the processor fetches them while the action runs (a fetch past the end is harmless).
    constexpr std::size_t Line = 64;
    [bytes]<std::size_t... k>(std::index_sequence<k...>) {
        (__builtin_prefetch(bytes + k * Line, 1), ...);
    }(std::make_index_sequence<8>());
    if (m_undo.size() >= MaxSteps) {
        const auto* oldest = reinterpret_cast<const std::uint8_t*>(&m_undo.front());
        __builtin_prefetch(oldest, 1);
        __builtin_prefetch(oldest + sizeof(JournalStep) - 1, 1);
    }
}

void Journal::endStep()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    // Writes outside a step are not seen here, so what was read may not stay what the file holds.
    m_noted = 0;
    m_roomLength = 0;
    if (m_openWriteCount > 0) {
        const std::span<const JournalStep::Write> open(m_openWrites.get(), m_openWriteCount);
        // Only the rooms of the writes, in write order, none of the records read and not written.
        std::size_t total = 0;
        for (const JournalStep::Write& w : open)
            total += 2 * w.length;
        const std::size_t named = m_openNameLength;
        // The rooms never overlap, so where they add up to all the open bytes after the name they fill them without
        // a gap, in whatever order they were written: the step takes the bytes and the table of writes as they
        // stand.
        const bool whole = named + total == m_openSize;
        const std::size_t size = JournalStep::storageSize(openName(), open.size(), total);
        const auto fits = [size](std::size_t room) { return fitsStep(room, size); };
        // The step this one replaces in a full journal leaves storage mostly of its size, as actions repeat.
        const bool full = m_undo.size() >= MaxSteps;
        StepStorage freed;
        if (full) {
            JournalStep& oldest = m_undo.front();
            m_keptBytes -= oldest.keptBytes();
            freed = oldest.releaseStorage();
        }
        StepStorage storage;
        if (whole && fits(m_openCapacity)) {
            storage = {std::move(m_openBytes), std::exchange(m_openCapacity, 0)};
            // The next step's bytes, taken at this one's size.
            if (fits(freed.size)) {
                m_openBytes = std::move(freed.bytes);
                m_openCapacity = freed.size;
            }
        } else {
            if (fits(freed.size))
                storage = std::exchange(freed, {});
            else if (StepStorage* spare = fittingSpare(size))
                storage = std::exchange(*spare, {});
            else
                storage = {std::make_unique_for_overwrite<std::uint8_t[]>(size), size};
            if (whole) {
                std::memcpy(storage.bytes.get(), m_openBytes.get(), named + total);
            } else {
                std::memcpy(storage.bytes.get(), m_openBytes.get(), named);
                std::size_t at = named;
                for (JournalStep::Write& w : std::span(m_openWrites.get(), m_openWriteCount)) {
                    std::memcpy(storage.bytes.get() + at, m_openBytes.get() + w.offset, 2 * w.length);
                    w.offset = at;
                    at += 2 * w.length;
                }
            }
            // Of another size than the step: the next step's bytes are taken at this one's size instead.
            if (!fits(m_openCapacity))
                keepSpare({std::move(m_openBytes), std::exchange(m_openCapacity, 0)});
        }
        if (freed.bytes)
            keepSpare(std::move(freed));
        m_lastStepSize = size;
        JournalStep& step = full ? m_undo.replaceOldest(std::move(storage), named, m_openTag, open, total)
                                 : m_undo.emplace_back(std::move(storage), named, m_openTag, open, total);
        step.serial = ++m_stepsMade;
        m_keptBytes += total;
    }
    m_openWriteCount = 0;
    m_openSize = m_openNameLength = 0;
    if (m_openCapacity > KeptRoom) {
        m_openBytes.reset();
        m_openCapacity = 0;
    }
    if (m_openWriteRoom * sizeof(JournalStep::Write) > KeptRoom) {
        m_openWrites.reset();
        m_openWriteRoom = 0;
    }
    if (m_keptBytes > MaxBytes)
        applyCaps();
}

void Journal::takeOpenStorage(std::size_t atLeast)
{
    const std::size_t size = std::max(atLeast, m_lastStepSize);
    if (StepStorage* spare = fittingSpare(size)) {
        m_openCapacity = spare->size;
        m_openBytes = std::move(spare->bytes);
        *spare = {};
    } else {
        m_openBytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        m_openCapacity = size;
    }
}

StepStorage* Journal::fittingSpare(std::size_t size)
{
    for (StepStorage& spare : m_spares)
        if (spare.bytes && fitsStep(spare.size, size))
            return &spare;
    return nullptr;
}

void Journal::enlarge(std::size_t more)
{
    if (!m_openBytes) {
        takeOpenStorage(m_openSize + more);
        return;
    }
    const std::size_t capacity = std::max(2 * m_openCapacity, m_openSize + more);
    auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (m_openSize > 0)
        std::memcpy(larger.get(), m_openBytes.get(), m_openSize);
    m_openBytes = std::move(larger);
    m_openCapacity = capacity;
}

void Journal::enlargeWrites()
{
    const std::size_t room = std::max<std::size_t>(2 * m_openWriteRoom, 64);
    auto larger = std::make_unique_for_overwrite<JournalStep::Write[]>(room);
    if (m_openWriteCount > 0)
        std::memcpy(larger.get(), m_openWrites.get(), m_openWriteCount * sizeof(JournalStep::Write));
    m_openWrites = std::move(larger);
    m_openWriteRoom = room;
}

std::span<std::uint8_t> Journal::room(std::size_t length)
{
    return roomAt(grow(length), length);
}

std::span<std::uint8_t> Journal::roomFor(Component c, std::int64_t index, std::size_t length, bool& known)
{
    const LastRead* last = noted(c);
    known = last && last->index == index && last->length == length;
    const std::size_t at = grow(length);
    // What the step's last write of the record left: the after half of that write's room.
    if (known)
        std::memcpy(m_openBytes.get() + at, m_openBytes.get() + last->offset, length);
    return roomAt(at, length);
}

void Journal::dropRedo()
{
    for (const JournalStep& s : m_redo)
        m_keptBytes -= s.keptBytes();
    m_redo.clear();
}

void Journal::discard()
{
    if (m_roomLength == 0)
        return;
    const std::size_t end = m_roomAt + 2 * m_roomLength;
    // No note may point into bytes given back.
    for (std::size_t c = 0; c < m_lastRead.size(); ++c) {
        const LastRead& last = m_lastRead[c];
        if (last.offset < end && last.offset + last.length > m_roomAt)
            m_noted &= ~(1u << unsigned(c));
    }
    if (end == m_openSize)
        m_openSize = m_roomAt;
    m_roomLength = 0;
}

void Journal::forgetRead(Component c)
{
    m_noted &= ~(1u << unsigned(c));
}

void Journal::dropOldest()
{
    keepSpare(takeOldest());
}

StepStorage Journal::takeOldest()
{
    JournalStep& oldest = m_undo.front();
    m_keptBytes -= oldest.keptBytes();
    StepStorage storage = oldest.releaseStorage();
    m_undo.pop_front();
    return storage;
}

void Journal::keepSpare(StepStorage storage)
{
    // Kept only up to the size an open step keeps, so that memory the caps do not count stays small (4 MB at most).
    if (!storage.bytes || storage.size > KeptRoom)
        return;
    // An empty place, else one of the same size, else the place filled longest ago.
    StepStorage* into = nullptr;
    for (StepStorage& spare : m_spares)
        if (!spare.bytes || spare.size == storage.size) {
            into = &spare;
            if (!spare.bytes)
                break;
        }
    if (!into) {
        into = &m_spares[m_nextSpare];
        m_nextSpare = (m_nextSpare + 1) % m_spares.size();
    }
    *into = std::move(storage);
}

void Journal::applyCaps()
{
    while (!m_undo.empty() && (m_undo.size() > MaxSteps || m_keptBytes > MaxBytes))
        dropOldest();
}

Journal::Outcome Journal::replay(Workspace& workspace, JournalStep& step, bool undoing)
{
    Outcome out{false, false, false, std::string(step.name()), step.tag,
                step.writesComponent(Component::Club) || step.writesComponent(Component::Stadium)};
    const std::span<const JournalStep::Write> writes = step.writes();
    const std::size_t n = writes.size();
    // Position k of this pass: undo goes from the last write back, redo from the first on.
    auto at = [&](std::size_t k) -> const JournalStep::Write& { return writes[undoing ? n - 1 - k : k]; };
    m_replaying = true;
    std::size_t k = 0;
    for (; k < n; ++k) {
        const JournalStep::Write& w = at(k);
        if (!workspace.writeRecord(w.component, w.index, undoing ? step.before(w) : step.after(w)))
            break;
        out.touched = true;
    }
    // What saving writes of clubs must follow them back.
    if (out.touched && out.wroteClubs)
        workspace.dirtyFlags().ClubsChanged = true;
    if (k == n) {
        m_replaying = false;
        step.mixed = false;
        out.done = true;
        return out;
    }
    // Put back what this pass wrote, the failed record first as it may hold part of its new bytes; the other way
    // round, so each record ends as the step left it.
    bool putRight = true;
    for (std::size_t j = k + 1; j-- > 0;) {
        const JournalStep::Write& w = at(j);
        if (!workspace.writeRecord(w.component, w.index, undoing ? step.after(w) : step.before(w)))
            putRight = false;
    }
    m_replaying = false;
    if (!putRight) {
        step.mixed = true;
        out.partial = true;
    }
    return out;
}

Journal::Outcome Journal::undo(Workspace& workspace)
{
    if (!canUndo())
        return {};
    Outcome out = replay(workspace, m_undo.back(), true);
    if (out.done) {
        m_redo.push_back(std::move(m_undo.back()));
        m_undo.pop_back();
    }
    return out;
}

Journal::Outcome Journal::redo(Workspace& workspace)
{
    if (!canRedo())
        return {};
    Outcome out = replay(workspace, m_redo.back(), false);
    if (out.done) {
        if (m_undo.size() >= MaxSteps)
            dropOldest();
        m_undo.push_back(std::move(m_redo.back()));
        m_redo.pop_back();
        applyCaps();
    }
    return out;
}

Journal::Outcome Journal::takeBack(Workspace& workspace, std::uint64_t since)
{
    if (m_depth > 0 || newestStep() <= since) {
        Outcome nothing;
        nothing.done = true;
        return nothing;
    }
    Outcome out = undo(workspace);
    if (out.done) {
        m_keptBytes -= m_redo.back().keptBytes();
        m_redo.pop_back();
    }
    return out;
}

void Journal::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_openNameLength = 0;
    m_openWrites.reset();
    m_openWriteCount = m_openWriteRoom = 0;
    m_openBytes.reset();
    m_openSize = m_openCapacity = 0;
    m_lastStepSize = 0;
    m_roomLength = 0;
    m_noted = 0;
    m_depth = 0;
    m_keptBytes = 0;
    m_spares = {};
}

} // namespace velmora
