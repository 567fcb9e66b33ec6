#include "changes/change_list.h"

#include "changes/display_names.h"
#include "records/cp1252.h"
#include "workspace/workspace.h"

namespace velmora {

ChangeList ChangeList::of(Workspace& ws)
{
    std::vector<FieldChange> changes;
    if (!ws.isOpen())
        return {};
    // The world as the save will hold it once saved: what the changes are, and what names them.
    WorldRecords saved([&ws](Component c) { return ws.savingWrites(c) ? ws.viewWritten(c) : ws.viewAll(c); });
    for (const Component c : Workspace::WrittenComponents)
        if (ws.savingWrites(c))
            compareRecords(*recordTable(c), ws.viewSaved(c).bytes(), saved.of(c), changes);
    DisplayNames(saved).fill(changes);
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
