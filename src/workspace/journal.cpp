#include "workspace/journal.h"

#include "workspace/workspace.h"

#include <algorithm>

namespace velmora {

bool JournalStep::writesComponent(Component c) const
{
    return std::ranges::any_of(writes, [c](const Write& w) { return w.component == c; });
}

void Journal::beginStep(std::string name, int tag)
{
    if (m_depth++ > 0)
        return;
    m_open = JournalStep{std::move(name), tag, {}, {}, false};
    m_roomLength = 0;
    for (LastRead& last : m_lastRead)
        last.index = -1;
}

void Journal::endStep()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    // Writes outside a step are not seen here, so what was read may not stay what the file holds.
    for (LastRead& last : m_lastRead)
        last.index = -1;
    if (m_open.writes.empty())
        return;
    m_keptBytes += m_open.keptBytes();
    m_undo.push_back(std::move(m_open));
    m_open = {};
    applyCaps();
}

std::span<std::uint8_t> Journal::room(std::size_t length)
{
    const std::size_t at = m_open.bytes.size();
    m_open.bytes.resize(at + 2 * length);
    m_roomLength = length;
    return std::span(m_open.bytes).subspan(at, 2 * length);
}

void Journal::record(Component c, std::int64_t index)
{
    if (!recording())
        return;
    if (m_open.writes.empty() && !m_redo.empty()) {
        for (const JournalStep& s : m_redo)
            m_keptBytes -= s.keptBytes();
        m_redo.clear();
    }
    m_open.writes.push_back({c, index, m_open.bytes.size() - 2 * m_roomLength, m_roomLength});
    m_roomLength = 0;
}

void Journal::discard()
{
    m_open.bytes.resize(m_open.bytes.size() - 2 * m_roomLength);
    m_roomLength = 0;
}

void Journal::noteRead(Component c, std::int64_t index, std::span<const std::uint8_t> bytes)
{
    LastRead& last = m_lastRead[std::size_t(c)];
    last.index = index;
    last.bytes.assign(bytes.begin(), bytes.end());
}

bool Journal::lastRead(Component c, std::int64_t index, std::span<std::uint8_t> out) const
{
    const LastRead& last = m_lastRead[std::size_t(c)];
    if (last.index != index || last.bytes.size() != out.size())
        return false;
    std::ranges::copy(last.bytes, out.begin());
    return true;
}

void Journal::forgetRead(Component c)
{
    m_lastRead[std::size_t(c)].index = -1;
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
    Outcome out{false, false, false, step.name, step.tag,
                step.writesComponent(Component::Club) || step.writesComponent(Component::Stadium)};
    const std::size_t n = step.writes.size();
    // Position k of this pass: undo goes from the last write back, redo from the first on.
    auto at = [&](std::size_t k) -> const JournalStep::Write& { return step.writes[undoing ? n - 1 - k : k]; };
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
        m_undo.push_back(std::move(m_redo.back()));
        m_redo.pop_back();
        applyCaps();
    }
    return out;
}

void Journal::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = {};
    m_depth = 0;
    m_keptBytes = 0;
}

} // namespace velmora
