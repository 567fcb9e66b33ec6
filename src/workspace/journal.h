#pragma once

#include "workspace/container.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

class Workspace;

// The storage of an undo step kept in an allocation of its own, and how large it is.
struct StepStorage {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

// The records one user action wrote, in write order, with their bytes before and after: what undo writes back.
class alignas(64) JournalStep {
public:
    struct Write {
        Component component;
        std::int64_t index;
        std::size_t offset; // of its before bytes in the step's storage; its after bytes follow them
        std::size_t length;
    };
    int tag = 0; // the caller's kind of action, handed back when the step is undone or redone
    std::uint64_t serial = 0; // counts the steps of a run from 1, so that an action can tell its own step
    // A write-back failed and so did putting it right: the files hold some of the step's records before and some
    // after. Undoing (or redoing) writes every record of the step, so either still ends in a whole state.
    bool mixed = false;

    JournalStep() = default;
    // The step in storage that already holds its name (nameLength bytes) and then byteCount bytes of its writes,
    // before then after, where the writes say, so that nothing of it is copied again. The table of writes goes after
    // them (storage.size >= storageSize(...)). Storage of its own, or the journal's ring of bytes, which moves the
    // step's bytes with it (moveTo).
    JournalStep(StepStorage storage, std::size_t nameLength, int stepTag, std::span<const Write> stepWrites,
                std::size_t byteCount) noexcept;
    JournalStep(std::uint8_t* inRing, std::size_t size, std::size_t nameLength, int stepTag,
                std::span<const Write> stepWrites, std::size_t byteCount) noexcept;
    JournalStep(JournalStep&& other) noexcept { *this = std::move(other); }
    JournalStep& operator=(JournalStep&& other) noexcept;
    static std::size_t storageSize(std::string_view stepName, std::size_t writeCount, std::size_t byteCount)
    {
        return tableAt(stepName.size() + byteCount) + writeCount * sizeof(Write);
    }

    std::string_view name() const { return {reinterpret_cast<const char*>(m_bytes), m_nameLength}; }
    std::span<const Write> writes() const { return {writeTable(), m_writeCount}; }
    std::span<Write> writes() { return {writeTable(), m_writeCount}; }
    std::span<const std::uint8_t> before(const Write& w) const { return {m_bytes + w.offset, w.length}; }
    std::span<const std::uint8_t> after(const Write& w) const { return {m_bytes + w.offset + w.length, w.length}; }
    std::size_t keptBytes() const { return m_byteCount; }
    bool writesComponent(Component c) const;
    std::size_t storageSize() const { return m_storageSize; }
    // Where the step lies in the journal's ring; nullptr for a step in storage of its own, or none.
    std::uint8_t* inRing() const { return m_storage ? nullptr : m_bytes; }
    void moveTo(std::uint8_t* inRing) { m_bytes = inRing; }

private:
    static std::size_t tableAt(std::size_t end) { return (end + alignof(Write) - 1) / alignof(Write) * alignof(Write); }
    Write* writeTable() const;
    void placeWrites(std::span<const Write> stepWrites) noexcept;

    std::unique_ptr<std::uint8_t[]> m_storage; // its own, or none in the ring
    std::uint8_t* m_bytes = nullptr;
    std::size_t m_storageSize = 0;
    std::size_t m_byteCount = 0;
    // A step's table of writes and its name fit in memory, so far below these limits.
    std::uint32_t m_writeCount = 0;
    std::uint32_t m_nameLength = 0;
};
// One cache line a step, as opening a step looks at the oldest one and ending it replaces it.
static_assert(sizeof(JournalStep) == 64);

// The undo steps, oldest first, in a ring of fixed room: adding a step and dropping the oldest move nothing and,
// after the first, allocate nothing, and a step stays at its address until it leaves.
class StepRing {
public:
    explicit StepRing(std::size_t room) : m_room(room) {}
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    JournalStep& operator[](std::size_t k) { return m_slots[slot(k)]; }
    const JournalStep& operator[](std::size_t k) const { return m_slots[slot(k)]; }
    JournalStep& front() { return (*this)[0]; }
    JournalStep& back() { return (*this)[m_count - 1]; }
    const JournalStep& back() const { return (*this)[m_count - 1]; }
    // Only while there is room: size() < room.
    void push_back(JournalStep&& step) { emplace_back(std::move(step)); }
    // Makes the new step in its place rather than moving it there.
    template <class... Args>
    JournalStep& emplace_back(Args&&... args)
    {
        static_assert(std::is_nothrow_constructible_v<JournalStep, Args...>); // the place is never left empty
        if (!m_slots)
            m_slots = std::make_unique<JournalStep[]>(m_room);
        JournalStep& at = m_slots[slot(m_count)];
        std::destroy_at(&at);
        std::construct_at(&at, std::forward<Args>(args)...);
        ++m_count;
        return at;
    }
    // In a full ring: drops the oldest and makes the new step in its place.
    template <class... Args>
    JournalStep& replaceOldest(Args&&... args)
    {
        static_assert(std::is_nothrow_constructible_v<JournalStep, Args...>);
        JournalStep& at = m_slots[m_first];
        std::destroy_at(&at);
        std::construct_at(&at, std::forward<Args>(args)...);
        m_first = slot(1);
        return at;
    }
    void pop_front()
    {
        m_slots[m_first] = JournalStep();
        m_first = slot(1);
        --m_count;
    }
    void pop_back()
    {
        back() = JournalStep();
        --m_count;
    }
    void clear()
    {
        m_slots.reset();
        m_first = m_count = 0;
    }

private:
    std::size_t slot(std::size_t k) const
    {
        const std::size_t at = m_first + k;
        return at < m_room ? at : at - m_room;
    }

    std::unique_ptr<JournalStep[]> m_slots;
    std::size_t m_room;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};

// The undo and redo steps of a run. Workspace::writeRecord hands it every write while a step is open; undo and redo
// write back through writeRecord too, without being recorded.
class Journal {
public:
    static constexpr std::size_t MaxSteps = 100;
    static constexpr std::size_t MaxBytes = std::size_t(64) << 20;

    // Opens a step for one action; nested calls belong to the outer step and its name. A step that wrote nothing is
    // forgotten at its end; a step that wrote something drops the redo steps.
    void beginStep(std::string name, int tag = 0);
    // The same, the name given in two parts, written straight into the bytes the step keeps: naming a step builds
    // no string.
    void beginStep(std::string_view prefix, std::string_view subject, int tag = 0);
    void endStep();
    bool recording() const { return m_recording; }
    // Room for one write of an open step, 2 * length bytes: what the record holds before, then after. The room
    // lasts until the next call here; record() keeps it as a write of the step, discard() gives it back.
    std::span<std::uint8_t> room(std::size_t length);
    // The same for record index of c. Where the step already holds what the record holds now, read or written
    // earlier in the step, the before bytes come filled in and known is set; else the writer reads them.
    // Inline, as every recorded write passes here: the writer's own read just before is the usual case.
    std::span<std::uint8_t> room(Component c, std::int64_t index, std::size_t length, bool& known)
    {
        LastRead& last = m_lastRead[std::size_t(c)];
        if (!(isNoted(c) && last.pending && last.index == index && last.length == length)) [[unlikely]]
            return roomFor(c, index, length, known);
        known = true;
        last.pending = false; // the write's now: a read before it is recorded takes a room of its own
        return roomAt(last.offset, length);
    }
    // The room handed out and not yet recorded or given back, where it lies now: a record read meanwhile (as
    // storing a write may) can move the open step's bytes.
    std::span<std::uint8_t> heldRoom() { return {m_openBytes + m_roomAt, 2 * m_roomLength}; }
    void record(Component c, std::int64_t index)
    {
        if (recording() && m_roomLength > 0)
            recordHeld(c, index);
    }
    // record() for a writer that holds a room while recording, as Workspace::writeRecord does: every recorded write
    // passes here, right after its system call, so it branches as little as it can.
    void recordHeld(Component c, std::int64_t index)
    {
        if (m_openWriteCount == m_openWriteRoom) [[unlikely]]
            enlargeWrites();
        m_openWrites[m_openWriteCount++] = {c, index, m_roomAt, m_roomLength};
        m_openKept += 2 * m_roomLength;
        // What the record holds now is the write's after bytes.
        m_lastRead[std::size_t(c)] = {index, m_roomAt + m_roomLength, m_roomLength, false};
        m_noted |= 1u << unsigned(c);
        m_roomLength = 0;
    }
    void discard();

    // A record read during the open step goes straight into the step's bytes, so that a writer's read just before
    // its write gives the before bytes without a second read or copy. Kept only while a step is open: every write
    // then passes through here.
    void noteRead(Component c, std::int64_t index, std::span<const std::uint8_t> bytes)
    {
        LastRead& last = m_lastRead[std::size_t(c)];
        // A read room of this component no write took is used again, so reads alone leave at most one a component.
        if (!(isNoted(c) && last.pending && last.length == bytes.size()))
            last = {index, grow(bytes.size()), bytes.size(), true};
        last.index = index;
        m_noted |= 1u << unsigned(c);
        std::memcpy(m_openBytes + last.offset, bytes.data(), bytes.size());
    }
    void forgetRead(Component c);

    bool canUndo() const { return !m_undo.empty() && m_depth == 0; }
    bool canRedo() const { return !m_redo.empty() && m_depth == 0; }
    // The name of the step the next undo or redo takes; empty when there is none.
    std::string undoName() const { return m_undo.empty() ? std::string() : std::string(m_undo.back().name()); }
    std::string redoName() const { return m_redo.empty() ? std::string() : std::string(m_redo.back().name()); }
    std::size_t undoCount() const { return m_undo.size(); }
    // The k-th newest step that can be undone (0: the one the next undo takes), for telling what it wrote; nullptr
    // when there is none. A step stays where it is in memory until it is undone, dropped or cleared; its bytes may
    // move as later steps are kept, so a span of them lasts until the next step.
    const JournalStep* stepFromNewest(std::size_t k) const
    {
        return k < m_undo.size() ? &m_undo[m_undo.size() - 1 - k] : nullptr;
    }
    std::size_t redoCount() const { return m_redo.size(); }
    std::size_t keptBytes() const { return m_keptBytes; }
    // The room of the ring the steps not large enough for storage of their own are kept in.
    std::size_t ringCapacity() const { return m_ringSize; }
    // The serial of the newest step that can be undone; 0 when there is none.
    std::uint64_t newestStep() const { return m_undo.empty() ? 0 : m_undo.back().serial; }

    struct Outcome {
        bool done = false;      // the step was taken back (or forward) whole and moved to the other list
        bool touched = false;   // some record's bytes changed, so what is shown must be read again
        bool partial = false;   // a failed write-back could not be put right: the step is mixed
        std::string name;
        int tag = 0;
        bool wroteClubs = false; // the step wrote Club.dat or Stadium.dat
    };
    // Writes the newest step's before bytes back in reverse order. A write that fails puts back the after bytes of
    // what this call already wrote, so that the step stays whole where it was; when even that fails, the step stays
    // on the undo list, marked mixed, and the next undo writes all of it again.
    Outcome undo(Workspace& workspace);
    // Writes the newest undone step's after bytes in order, the same way.
    Outcome redo(Workspace& workspace);

    // For an action that failed half-way and puts back what it wrote: undoes the newest step if it is newer than
    // since (newestStep() before the action) and forgets it, so that no redo offers the half. Done when nothing of
    // the action was kept, so nothing needs putting back.
    Outcome takeBack(Workspace& workspace, std::uint64_t since);

    // A new save or close: nothing of the old run can be taken back.
    void clear();

private:
    // Where the open step's bytes hold what record index of a component holds now: the before half of a room
    // filled by a read and not yet written (pending), or the after half of the step's last write of it. A note
    // counts only while its component's bit is set, so a step forgets them all at once.
    struct LastRead {
        std::int64_t index = -1;
        std::size_t offset = 0;
        std::size_t length = 0;
        bool pending = false;
    };

    Outcome replay(Workspace& workspace, JournalStep& step, bool undoing);
    void applyCaps();
    // Where the next 2 * length bytes of the open step go.
    std::size_t grow(std::size_t length)
    {
        const std::size_t at = m_openSize;
        if (m_openCapacity - at < 2 * length) [[unlikely]]
            enlarge(2 * length);
        m_openSize = at + 2 * length;
        return at;
    }
    void enlarge(std::size_t more);
    // The ring's free room where the open step begins, from where the last step kept ended.
    void openInRing(std::size_t expected);
    // Where the oldest step kept in the ring begins; -1 when none is.
    std::ptrdiff_t ringTail() const;
    // A ring of at least room more bytes than the steps in it hold.
    void enlargeRing(std::size_t room);
    // A ring of size bytes: the steps in it are copied to its start, oldest first, and the open step's bytes after.
    void moveRing(std::size_t size);
    std::size_t keptInRing();
    template <class F>
    void forEachInRing(F&& f);
    void enlargeWrites();
    std::string_view openName() const { return {reinterpret_cast<const char*>(m_openBytes), m_openNameLength}; }
    std::span<std::uint8_t> roomAt(std::size_t at, std::size_t length)
    {
        m_roomAt = at;
        m_roomLength = length;
        return {m_openBytes + at, 2 * length};
    }
    std::span<std::uint8_t> roomFor(Component c, std::int64_t index, std::size_t length, bool& known);
    bool isNoted(Component c) const { return m_noted >> unsigned(c) & 1; }
    const LastRead* noted(Component c) const { return isNoted(c) ? &m_lastRead[std::size_t(c)] : nullptr; }
    void dropRedo();

    // What every recorded read and write uses comes first, together, so that a commit's few writes, between which
    // its system calls push the journal out of the processor's caches, fetch as few cache lines as they can.
    int m_depth = 0;
    bool m_recording = false; // a step is open, and no undo or redo is writing
    std::uint32_t m_noted = 0;
    std::size_t m_roomAt = 0;     // of the room handed out and not yet recorded or given back
    std::size_t m_roomLength = 0; // of that room; 0 when there is none
    // The step being recorded. Its bytes hold its name, then its writes and the last record read of each component.
    // They go into the ring of bytes where the last step kept ended, and a finished step keeps them where they are,
    // when they hold nothing else: actions follow one another into one buffer, and the oldest step leaves room for
    // the newest, with no allocation for either. A step that grows past KeptRoom goes to a buffer of its own, and one
    // with a record read and not written is copied out into storage of its own.
    std::uint8_t* m_openBytes = nullptr; // in the ring or m_openOwn
    std::size_t m_openSize = 0;
    std::size_t m_openCapacity = 0;
    std::size_t m_openAt = 0; // in the ring
    std::size_t m_lastStepSize = 0; // what the last step kept needed: about what the next one will
    std::unique_ptr<JournalStep::Write[]> m_openWrites;
    std::size_t m_openWriteCount = 0;
    std::size_t m_openKept = 0; // the bytes of the rooms of those writes
    std::size_t m_openWriteRoom = 0;
    std::vector<JournalStep> m_redo; // here, as the end of every step that wrote asks whether there is any
    std::size_t m_openNameLength = 0; // the name comes first in the open bytes
    int m_openTag = 0;
    // What opening and ending a step uses besides, next: the lists and the ring.
    StepRing m_undo{MaxSteps};
    std::uint64_t m_stepsMade = 0;
    std::size_t m_keptBytes = 0; // of both lists
    std::unique_ptr<std::uint8_t[]> m_ring;
    std::size_t m_ringSize = 0;
    std::size_t m_ringHead = 0; // where the newest step kept in the ring ends
    std::unique_ptr<std::uint8_t[]> m_openOwn;
    // Last, as a commit touches only the few of the components it reads and writes.
    std::array<LastRead, ComponentCount> m_lastRead;
    static_assert(ComponentCount <= 32);
};

// One action's step, open for as long as the action runs, whichever way it leaves.
class JournalScope {
public:
    JournalScope(Journal& journal, std::string name, int tag = 0) : m_journal(journal)
    {
        m_journal.beginStep(std::move(name), tag);
    }
    JournalScope(Journal& journal, std::string_view prefix, std::string_view subject, int tag = 0) : m_journal(journal)
    {
        m_journal.beginStep(prefix, subject, tag);
    }
    ~JournalScope() { m_journal.endStep(); }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

private:
    Journal& m_journal;
};

} // namespace velmora
