#include "changes/changes_form.h"

#include "workspace/record_tables.h"

#include <map>
#include <utility>

namespace velmora {
namespace {

std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string headingOf(const FieldChange& c)
{
    std::string heading = std::string(recordTable(c.component)->label) + " " + std::to_string(c.record);
    // A player, non-player or preferences record is one of a person's records, known by the person's number.
    if (c.component != Component::Staff && c.person >= 0)
        heading.append(" of ").append(recordTable(Component::Staff)->label).append(" " + std::to_string(c.person));
    // A person with neither forename nor surname is named by a lone blank.
    if (c.name.find_first_not_of(' ') != std::string::npos)
        heading.append(": ").append(c.name);
    return heading;
}

} // namespace

ChangesForm::ChangesForm(ChangeList changes) : m_changes(std::move(changes)) { list(); }

bool ChangesForm::refresh(Workspace& ws, MessageSink& messages)
{
    std::string why;
    std::optional<ChangeList> changes = ChangeList::of(ws, why);
    if (!changes)
        messages.show(why);
    m_listed = changes.has_value();
    m_changes = m_listed ? std::move(*changes) : ChangeList();
    list();
    return m_listed;
}

void ChangesForm::setChanges(ChangeList changes)
{
    m_changes = std::move(changes);
    m_listed = true;
    list();
}

void ChangesForm::list()
{
    m_groups.clear();
    const std::string& text = m_controls.txtFilter.text;
    // By record, in the order the list first names each: the change list keeps a record's fields together.
    std::map<std::pair<Component, std::int64_t>, std::size_t> groupOf;
    std::size_t shown = 0;
    for (const std::size_t k : m_changes.matching(text)) {
        const FieldChange& c = m_changes.changes()[k];
        const auto [at, added] = groupOf.try_emplace({c.component, c.record}, m_groups.size());
        if (added)
            m_groups.push_back({headingOf(c), {}});
        m_groups[at->second].rows.push_back({fieldLabel(c), c.before, c.after});
        ++shown;
    }

    const std::size_t all = m_changes.size();
    std::string& count = m_controls.lblCount.text;
    if (!m_listed)
        count = ChangesUnknownText;
    else if (all == 0)
        count = NoChangesText;
    else if (text.empty())
        count = counted(all, "change", "changes") + " in " + counted(m_groups.size(), "record", "records");
    else
        count = std::to_string(shown) + " of " + counted(all, "change", "changes");
}

} // namespace velmora
