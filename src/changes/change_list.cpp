#include "changes/change_list.h"

#include "changes/display_names.h"
#include "records/cp1252.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <algorithm>

namespace velmora {

WorldRecords::Parts recordsInParts(Workspace& ws, std::filesystem::path* unread)
{
    return {[&ws](Component c) { return std::int64_t(ws.recordCount(c)); },
            [&ws, unread](Component c, std::int64_t first, std::span<std::uint8_t> out) {
                const bool read = ws.readRecords(c, first, out);
                if (!read && unread && unread->empty())
                    *unread = ws.SavePath();
                return read;
            }};
}

std::optional<ChangeList> ChangeList::of(Workspace& ws, std::string& why)
{
    why.clear();
    std::vector<FieldChange> changes;
    if (!ws.isOpen())
        return ChangeList();
    // A view comes back short or empty when its file cannot be read; the first such file is named.
    std::filesystem::path unread;
    const auto whole = [&ws, &unread](ReadView view, Component c, const std::filesystem::path& file) {
        if (view.bytes().size() != std::size_t(ws.recordCount(c)) * std::size_t(info(c).recordLength)
            && unread.empty())
            unread = file;
        return view;
    };
    // The world as the save will hold it once saved: what the changes are, and what names them.
    const bool inMemory = ws.editsInMemory();
    const auto load = [&](Component c) {
        return whole(ws.savingWrites(c) ? ws.viewWritten(c) : ws.viewAll(c), c,
                     inMemory ? ws.SavePath() : ws.componentPath(c));
    };
    // Edits in memory are over records read from the save: those that name the changes are read a part at a time,
    // rather than whole tables held for a few names.
    WorldRecords saved(load, inMemory ? recordsInParts(ws, &unread) : WorldRecords::Parts{});
    // The save's own records a part at a time into one buffer: the tables are large and nearly all alike.
    constexpr std::size_t Part = 512 * 1024; // bytes, about
    std::vector<std::uint8_t> before;
    for (const Component c : Workspace::WrittenComponents) {
        if (!ws.savingWrites(c))
            continue;
        const std::size_t length = std::size_t(info(c).recordLength), records = std::size_t(ws.recordCount(c));
        const std::size_t perPart = std::max<std::size_t>(1, Part / length);
        if (inMemory) {
            const std::vector<std::int64_t> written = ws.recordsWrittenInMemory(c);
            // Only the records written can differ from the save's: the parts that hold them are compared.
            std::vector<std::uint8_t> now;
            for (std::size_t k = 0; k < written.size();) {
                const std::int64_t first = written[k];
                std::size_t end = k;
                while (end < written.size() && std::size_t(written[end] - first) < perPart)
                    ++end;
                before.resize(std::size_t(written[end - 1] - first + 1) * length);
                now.resize(before.size());
                if (!ws.readSaved(c, first, before) || !ws.readRecords(c, first, now)) {
                    if (unread.empty())
                        unread = ws.SavePath();
                    break;
                }
                for (; k < end; ++k) {
                    const std::size_t at = std::size_t(written[k] - first) * length;
                    compareRecords(*recordTable(c), std::span(before).subspan(at, length),
                                   std::span(now).subspan(at, length), changes, written[k]);
                }
            }
            continue;
        }
        const std::span<const std::uint8_t> after = saved.of(c);
        for (std::size_t first = 0; first < records; first += perPart) {
            before.resize(std::min(perPart, records - first) * length);
            if (!ws.readSaved(c, std::int64_t(first), before)) {
                if (unread.empty())
                    unread = ws.SavePath();
                break;
            }
            compareRecords(*recordTable(c), before, after.subspan(std::min(after.size(), first * length)), changes,
                           std::int64_t(first));
        }
    }
    DisplayNames(saved).fill(changes);
    if (!unread.empty()) {
        why = ChangesNotListedMessage + utf8(unread) + " could not be read.";
        return std::nullopt;
    }
    return ChangeList(std::move(changes));
}

std::vector<std::size_t> ChangeList::matching(std::string_view text) const
{
    const std::string wanted = cp1252::upper(text);
    const auto contains = [&wanted](std::string_view s) {
        return cp1252::upper(s).find(wanted) != std::string::npos;
    };
    std::vector<std::size_t> rows;
    for (std::size_t k = 0; k < m_changes.size(); ++k) {
        const FieldChange& c = m_changes[k];
        if (wanted.empty() || contains(c.name) || contains(recordTable(c.component)->label) || contains(fieldLabel(c))
            || contains(c.before) || contains(c.after))
            rows.push_back(k);
    }
    return rows;
}

} // namespace velmora
