#include "workspace/journal.h"

#include "workspace/workspace.h"

#include <algorithm>
#include <cstring>

namespace velmora {

bool JournalStep::writesComponent(Component c) const
{
    return std::ranges::any_of(writes, [c](const Write& w) { return w.component == c; });
}

namespace {

// An open step's buffers bigger than this are let go once it ends, so that one large action does not keep its room
// for the rest of the run.
constexpr std::size_t KeptRoom = std::size_t(1) << 20;

} // namespace

void Journal::beginStep(std::string name, int tag)
{
    if (m_depth++ > 0)
        return;
    m_open.name = std::move(name);
    m_open.tag = tag;
    m_open.writes.clear();
    m_open.bytes.clear();
    m_open.mixed = false;
    m_roomLength = 0;
    forgetAllReads();
}

void Journal::endStep()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    // Writes outside a step are not seen here, so what was read may not stay what the file holds.
    forgetAllReads();
    m_roomLength = 0;
    if (!m_open.writes.empty()) {
        // Only the rooms of the writes, in write order, none of the records read and not written.
        JournalStep step{std::move(m_open.name), m_open.tag, {}, {}, m_open.mixed};
        step.writes.reserve(m_open.writes.size());
        std::size_t total = 0;
        for (const JournalStep::Write& w : m_open.writes)
            total += 2 * w.length;
        step.bytes.reserve(total);
        const auto from = m_open.bytes.begin();
        for (std::size_t k = 0; k < m_open.writes.size();) {
            // Rooms that lie one after the other go across in one copy.
            const std::size_t first = m_open.writes[k].offset;
            std::size_t end = first;
            for (; k < m_open.writes.size() && m_open.writes[k].offset == end; ++k) {
                const JournalStep::Write& w = m_open.writes[k];
                step.writes.push_back({w.component, w.index, step.bytes.size() + (end - first), w.length});
                end += 2 * w.length;
            }
            step.bytes.insert(step.bytes.end(), from + std::ptrdiff_t(first), from + std::ptrdiff_t(end));
        }
        m_keptBytes += step.keptBytes();
        m_undo.push_back(std::move(step));
    }
    m_open.writes.clear();
    m_open.bytes.clear();
    if (m_open.bytes.capacity() > KeptRoom)
        m_open.bytes = {};
    if (m_open.writes.capacity() * sizeof(JournalStep::Write) > KeptRoom)
        m_open.writes = {};
    applyCaps();
}

std::size_t Journal::grow(std::size_t length)
{
    const std::size_t at = m_open.bytes.size();
    m_open.bytes.resize(at + 2 * length);
    return at;
}

std::span<std::uint8_t> Journal::room(std::size_t length)
{
    m_roomAt = grow(length);
    m_roomLength = length;
    return std::span(m_open.bytes).subspan(m_roomAt, 2 * length);
}

std::span<std::uint8_t> Journal::room(Component c, std::int64_t index, std::size_t length, bool& known)
{
    const LastRead& last = m_lastRead[std::size_t(c)];
    known = last.index == index && last.length == length;
    if (known && last.pending) {
        // The writer's own read: its room is already there, its before bytes in place.
        m_roomAt = last.offset;
    } else {
        m_roomAt = grow(length);
        if (known)
            std::memcpy(m_open.bytes.data() + m_roomAt, m_open.bytes.data() + last.offset, length);
    }
    m_roomLength = length;
    return std::span(m_open.bytes).subspan(m_roomAt, 2 * length);
}

void Journal::record(Component c, std::int64_t index)
{
    if (!recording() || m_roomLength == 0)
        return;
    if (m_open.writes.empty() && !m_redo.empty()) {
        for (const JournalStep& s : m_redo)
            m_keptBytes -= s.keptBytes();
        m_redo.clear();
    }
    m_open.writes.push_back({c, index, m_roomAt, m_roomLength});
    // What the record holds now is the write's after bytes.
    m_lastRead[std::size_t(c)] = {index, m_roomAt + m_roomLength, m_roomLength, false};
    m_roomLength = 0;
}

void Journal::discard()
{
    if (m_roomLength == 0)
        return;
    const std::size_t end = m_roomAt + 2 * m_roomLength;
    // No note may point into bytes given back.
    for (LastRead& last : m_lastRead)
        if (last.index >= 0 && last.offset < end && last.offset + last.length > m_roomAt)
            last.index = -1;
    if (end == m_open.bytes.size())
        m_open.bytes.resize(m_roomAt);
    m_roomLength = 0;
}

void Journal::noteRead(Component c, std::int64_t index, std::span<const std::uint8_t> bytes)
{
    LastRead& last = m_lastRead[std::size_t(c)];
    // A read room of this component no write took is used again, so reads alone leave at most one a component.
    if (!(last.index >= 0 && last.pending && last.length == bytes.size()))
        last = {index, grow(bytes.size()), bytes.size(), true};
    last.index = index;
    std::memcpy(m_open.bytes.data() + last.offset, bytes.data(), bytes.size());
}

void Journal::forgetRead(Component c)
{
    m_lastRead[std::size_t(c)].index = -1;
}

void Journal::forgetAllReads()
{
    for (LastRead& last : m_lastRead)
        last.index = -1;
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
    m_roomLength = 0;
    forgetAllReads();
    m_depth = 0;
    m_keptBytes = 0;
}

} // namespace velmora
