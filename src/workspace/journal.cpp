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
    : tag(stepTag), m_storage(std::move(storage.bytes)), m_bytes(m_storage.get()), m_storageSize(storage.size),
      m_byteCount(byteCount), m_writeCount(std::uint32_t(stepWrites.size())), m_nameLength(std::uint32_t(nameLength))
{
    placeWrites(stepWrites);
}

JournalStep::JournalStep(std::uint8_t* inRing, std::size_t size, std::size_t nameLength, int stepTag,
                         std::span<const Write> stepWrites, std::size_t byteCount) noexcept
    : tag(stepTag), m_bytes(inRing), m_storageSize(size), m_byteCount(byteCount),
      m_writeCount(std::uint32_t(stepWrites.size())), m_nameLength(std::uint32_t(nameLength))
{
    placeWrites(stepWrites);
}

JournalStep& JournalStep::operator=(JournalStep&& other) noexcept
{
    tag = std::exchange(other.tag, 0);
    serial = std::exchange(other.serial, 0);
    mixed = std::exchange(other.mixed, false);
    m_storage = std::move(other.m_storage);
    m_bytes = std::exchange(other.m_bytes, nullptr);
    m_storageSize = std::exchange(other.m_storageSize, 0);
    m_writeCount = std::exchange(other.m_writeCount, 0);
    m_byteCount = std::exchange(other.m_byteCount, 0);
    m_nameLength = std::exchange(other.m_nameLength, 0);
    return *this;
}

void JournalStep::placeWrites(std::span<const Write> stepWrites) noexcept
{
    static_assert(std::is_trivially_copyable_v<Write> && alignof(Write) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    Write* table = std::uninitialized_default_construct_n(writeTable(), m_writeCount) - m_writeCount;
    std::memcpy(table, stepWrites.data(), stepWrites.size_bytes());
}

JournalStep::Write* JournalStep::writeTable() const
{
    return std::launder(reinterpret_cast<Write*>(m_bytes + tableAt(m_nameLength + m_byteCount)));
}

bool JournalStep::writesComponent(Component c) const
{
    return std::ranges::any_of(writes(), [c](const Write& w) { return w.component == c; });
}

namespace {

// A step larger than this is recorded in a buffer of its own, let go when it ends, so that one large action does not
// leave the ring its size for the rest of the run.
constexpr std::size_t KeptRoom = std::size_t(1) << 20;
constexpr std::size_t FirstRing = std::size_t(64) << 10;
// A ring larger than this that holds less than a quarter of it is made smaller once its steps are dropped.
constexpr std::size_t LargeRing = std::size_t(4) << 20;

} // namespace

void Journal::beginStep(std::string name, int tag)
{
    beginStep(std::string_view(name), std::string_view(), tag);
}

void Journal::beginStep(std::string_view prefix, std::string_view subject, int tag)
{
    if (m_depth++ > 0) [[unlikely]]
        return;
    m_recording = true;
    m_openTag = tag;
    m_openWriteCount = 0;
    m_openKept = 0;
    m_roomLength = 0;
    m_noted = 0;
    // The name goes first into the bytes the step keeps.
    const std::size_t length = prefix.size() + subject.size();
    m_openSize = 0;
    openInRing(std::max(length, m_lastStepSize));
    if (m_openCapacity < length) [[unlikely]]
        enlarge(length);
    std::uint8_t* const bytes = m_openBytes;
    if (!prefix.empty())
        std::memcpy(bytes, prefix.data(), prefix.size());
    if (!subject.empty())
        std::memcpy(bytes + prefix.size(), subject.data(), subject.size());
    m_openSize = m_openNameLength = length;
}

void Journal::endStep()
{
    if (m_depth == 0 || --m_depth > 0) [[unlikely]]
        return;
    m_recording = false;
    // Writes outside a step are not seen here, so what was read may not stay what the file holds.
    m_noted = 0;
    m_roomLength = 0;
    if (m_openWriteCount > 0) [[likely]] {
        // Once a step has written, what was undone before it can no longer be redone.
        if (!m_redo.empty()) [[unlikely]]
            dropRedo();
        const std::span<const JournalStep::Write> open(m_openWrites.get(), m_openWriteCount);
        // Only the rooms of the writes, in write order, none of the records read and not written.
        const std::size_t total = m_openKept;
        const std::size_t named = m_openNameLength;
        // The rooms never overlap, so where they add up to all the open bytes after the name they fill them without
        // a gap, in whatever order they were written: the step keeps the bytes as they stand, its table of writes
        // after them.
        const bool whole = named + total == m_openSize;
        const std::size_t size = JournalStep::storageSize(openName(), open.size(), total);
        if (whole && m_openCapacity < size) [[unlikely]]
            enlarge(size - m_openSize);
        // A full journal drops its oldest step for this one; in the ring, that leaves room for the next.
        const bool full = m_undo.size() >= MaxSteps;
        if (full)
            m_keptBytes -= m_undo.front().keptBytes();
        const auto keep = [&](auto&&... how) -> JournalStep& {
            return full ? m_undo.replaceOldest(std::forward<decltype(how)>(how)..., named, m_openTag, open, total)
                        : m_undo.emplace_back(std::forward<decltype(how)>(how)..., named, m_openTag, open, total);
        };
        JournalStep* step = nullptr;
        if (whole && !m_openOwn) {
            step = &keep(m_openBytes, size);
            m_ringHead = m_openAt + size;
        } else if (whole && m_openCapacity - size <= size / 8) {
            step = &keep(StepStorage{std::move(m_openOwn), m_openCapacity});
        } else {
            StepStorage storage{std::make_unique_for_overwrite<std::uint8_t[]>(size), size};
            std::memcpy(storage.bytes.get(), m_openBytes, named);
            std::size_t at = named;
            for (JournalStep::Write& w : std::span(m_openWrites.get(), m_openWriteCount)) {
                std::memcpy(storage.bytes.get() + at, m_openBytes + w.offset, 2 * w.length);
                w.offset = at;
                at += 2 * w.length;
            }
            step = &keep(std::move(storage));
        }
        m_lastStepSize = size;
        step->serial = ++m_stepsMade;
        m_keptBytes += total;
        // The next step opens where the oldest one lies.
        if (full)
            __builtin_prefetch(&m_undo.front());
    }
    m_openWriteCount = 0;
    m_openSize = m_openNameLength = 0;
    m_openOwn.reset();
    m_openBytes = nullptr;
    m_openCapacity = 0;
    if (m_openWriteRoom * sizeof(JournalStep::Write) > KeptRoom) [[unlikely]] {
        m_openWrites.reset();
        m_openWriteRoom = 0;
    }
    if (m_keptBytes > MaxBytes) [[unlikely]]
        applyCaps();
    if (m_ringSize > LargeRing) [[unlikely]]
        if (const std::size_t kept = keptInRing(); 4 * kept < m_ringSize)
            moveRing(std::max(FirstRing, 2 * kept));
}

template <class F>
void Journal::forEachInRing(F&& f)
{
    // The ring holds the steps in the order they were made: the undo list's, then the redo list's from its newest
    // undone, which was made first.
    for (std::size_t k = 0; k < m_undo.size(); ++k)
        if (m_undo[k].inRing())
            f(m_undo[k]);
    for (auto it = m_redo.rbegin(); it != m_redo.rend(); ++it)
        if (it->inRing())
            f(*it);
}

std::ptrdiff_t Journal::ringTail() const
{
    for (std::size_t k = 0; k < m_undo.size(); ++k)
        if (const std::uint8_t* at = m_undo[k].inRing())
            return at - m_ring.get();
    for (auto it = m_redo.rbegin(); it != m_redo.rend(); ++it)
        if (const std::uint8_t* at = it->inRing())
            return at - m_ring.get();
    return -1;
}

void Journal::openInRing(std::size_t expected)
{
    const std::ptrdiff_t tail = ringTail();
    if (tail < 0)
        m_ringHead = 0;
    std::size_t at = m_ringHead;
    std::size_t room = 0;
    if (tail < 0 || std::size_t(tail) < at) {
        room = m_ringSize - at;
        // Past the ring's end, the step begins again at its start, before the oldest step, when it fits there.
        if (room < expected && tail > 0 && std::size_t(tail) >= expected) {
            at = 0;
            room = std::size_t(tail);
        }
    } else {
        room = std::size_t(tail) - at;
    }
    m_openAt = at;
    m_openBytes = m_ring.get() + at;
    m_openCapacity = room;
}

void Journal::enlarge(std::size_t more)
{
    const std::size_t needed = m_openSize + more;
    if (m_openOwn || needed > KeptRoom) {
        // Too large a step for the ring: one buffer of its own, which is let go when the step ends. What the ring
        // had free is no measure of it.
        const std::size_t capacity = std::max(2 * (m_openOwn ? m_openCapacity : m_openSize), needed);
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        if (m_openSize > 0)
            std::memcpy(larger.get(), m_openBytes, m_openSize);
        m_openOwn = std::move(larger);
        m_openBytes = m_openOwn.get();
        m_openCapacity = capacity;
        return;
    }
    const std::ptrdiff_t tail = ringTail();
    if (tail > 0 && std::size_t(tail) < m_openAt && std::size_t(tail) >= needed) {
        std::memmove(m_ring.get(), m_openBytes, m_openSize);
        m_openAt = 0;
        m_openBytes = m_ring.get();
        m_openCapacity = std::size_t(tail);
        return;
    }
    enlargeRing(needed);
}

std::size_t Journal::keptInRing()
{
    std::size_t kept = 0;
    forEachInRing([&kept](const JournalStep& step) { kept += step.storageSize(); });
    return kept;
}

void Journal::enlargeRing(std::size_t room)
{
    // Twice what it must hold, so that it is outgrown rarely; no smaller than it was, as it was outgrown.
    moveRing(std::max({FirstRing, m_ringSize, 2 * (keptInRing() + room)}));
}

void Journal::moveRing(std::size_t size)
{
    auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    std::size_t at = 0;
    forEachInRing([&](JournalStep& step) {
        std::memcpy(larger.get() + at, step.inRing(), step.storageSize());
        step.moveTo(larger.get() + at);
        at += step.storageSize();
    });
    if (m_openSize > 0)
        std::memcpy(larger.get() + at, m_openBytes, m_openSize);
    m_ring = std::move(larger);
    m_ringSize = size;
    m_ringHead = m_openAt = at;
    m_openBytes = m_ring.get() + at;
    m_openCapacity = size - at;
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
        std::memcpy(m_openBytes + at, m_openBytes + last->offset, length);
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

void Journal::applyCaps()
{
    while (!m_undo.empty() && (m_undo.size() > MaxSteps || m_keptBytes > MaxBytes)) {
        m_keptBytes -= m_undo.front().keptBytes();
        m_undo.pop_front();
    }
}

Journal::Outcome Journal::replay(Workspace& workspace, JournalStep& step, bool undoing)
{
    Outcome out{false, false, false, std::string(step.name()), step.tag,
                step.writesComponent(Component::Club) || step.writesComponent(Component::Stadium)};
    const std::span<const JournalStep::Write> writes = step.writes();
    const std::size_t n = writes.size();
    // Position k of this pass: undo goes from the last write back, redo from the first on.
    auto at = [&](std::size_t k) -> const JournalStep::Write& { return writes[undoing ? n - 1 - k : k]; };
    // Undo and redo write through Workspace::writeRecord too, and are not recorded.
    const bool recording = std::exchange(m_recording, false);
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
        m_recording = recording;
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
    m_recording = recording;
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
        if (m_undo.size() >= MaxSteps) {
            m_keptBytes -= m_undo.front().keptBytes();
            m_undo.pop_front();
        }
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
    m_openKept = 0;
    m_openOwn.reset();
    m_openBytes = nullptr;
    m_openSize = m_openCapacity = m_openAt = 0;
    m_ring.reset();
    m_ringSize = m_ringHead = 0;
    m_lastStepSize = 0;
    m_roomLength = 0;
    m_noted = 0;
    m_depth = 0;
    m_recording = false;
    m_keptBytes = 0;
}

} // namespace velmora
