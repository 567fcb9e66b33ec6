#pragma once

#include "workspace/container.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class Workspace;

// The records one user action wrote, in write order, with their bytes before and after: what undo writes back.
struct JournalStep {
    struct Write {
        Component component;
        std::int64_t index;
        std::size_t offset; // of its before bytes in the step's bytes; its after bytes follow them
        std::size_t length;
    };
    std::string name;
    int tag = 0; // the caller's kind of action, handed back when the step is undone or redone
    std::vector<Write> writes;
    // Every write's bytes, before then after, one after the other: one buffer a step, not one a record.
    std::vector<std::uint8_t> bytes;
    // A write-back failed and so did putting it right: the files hold some of the step's records before and some
    // after. Undoing (or redoing) writes every record of the step, so either still ends in a whole state.
    bool mixed = false;

    std::span<const std::uint8_t> before(const Write& w) const { return std::span(bytes).subspan(w.offset, w.length); }
    std::span<const std::uint8_t> after(const Write& w) const
    {
        return std::span(bytes).subspan(w.offset + w.length, w.length);
    }
    std::size_t keptBytes() const { return bytes.size(); }
    bool writesComponent(Component c) const;
};

// The undo and redo steps of a run. Workspace::writeRecord hands it every write while a step is open; undo and redo
// write back through writeRecord too, without being recorded.
class Journal {
public:
    static constexpr std::size_t MaxSteps = 100;
    static constexpr std::size_t MaxBytes = std::size_t(64) << 20;

    // Opens a step for one action; nested calls belong to the outer step and its name. A step that wrote nothing is
    // forgotten at its end; the first write of a new step drops the redo steps.
    void beginStep(std::string name, int tag = 0);
    void endStep();
    bool recording() const { return m_depth > 0 && !m_replaying; }
    // Room for one write of an open step, 2 * length bytes: what the record holds before, then after. The room
    // lasts until the next call here; record() keeps it as a write of the step, discard() gives it back.
    std::span<std::uint8_t> room(std::size_t length);
    void record(Component c, std::int64_t index);
    void discard();

    // The last record of each component read or written during the open step, so that a writer's read just before
    // its write gives the before bytes without a second read. Kept only while a step is open: every write then
    // passes through here.
    void noteRead(Component c, std::int64_t index, std::span<const std::uint8_t> bytes);
    bool lastRead(Component c, std::int64_t index, std::span<std::uint8_t> out) const;
    void forgetRead(Component c);

    bool canUndo() const { return !m_undo.empty() && m_depth == 0; }
    bool canRedo() const { return !m_redo.empty() && m_depth == 0; }
    // The name of the step the next undo or redo takes; empty when there is none.
    std::string undoName() const { return m_undo.empty() ? std::string() : m_undo.back().name; }
    std::string redoName() const { return m_redo.empty() ? std::string() : m_redo.back().name; }
    std::size_t undoCount() const { return m_undo.size(); }
    // The k-th newest step that can be undone (0: the one the next undo takes), for telling what it wrote; nullptr
    // when there is none. A step stays where it is in memory until it is undone, dropped or cleared.
    const JournalStep* stepFromNewest(std::size_t k) const
    {
        return k < m_undo.size() ? &m_undo[m_undo.size() - 1 - k] : nullptr;
    }
    std::size_t redoCount() const { return m_redo.size(); }
    std::size_t keptBytes() const { return m_keptBytes; }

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

    // A new save or close: nothing of the old run can be taken back.
    void clear();

private:
    Outcome replay(Workspace& workspace, JournalStep& step, bool undoing);
    void applyCaps();

    std::deque<JournalStep> m_undo;
    std::vector<JournalStep> m_redo;
    JournalStep m_open;
    std::size_t m_roomLength = 0; // of the room handed out and not yet recorded or given back
    int m_depth = 0;
    bool m_replaying = false;
    std::size_t m_keptBytes = 0; // of both lists
    struct LastRead {
        std::int64_t index = -1;
        std::vector<std::uint8_t> bytes;
    };
    std::array<LastRead, ComponentCount> m_lastRead;
};

// One action's step, open for as long as the action runs, whichever way it leaves.
class JournalScope {
public:
    JournalScope(Journal& journal, std::string name, int tag = 0) : m_journal(journal)
    {
        m_journal.beginStep(std::move(name), tag);
    }
    ~JournalScope() { m_journal.endStep(); }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

private:
    Journal& m_journal;
};

} // namespace velmora
