#pragma once

#include "changes/display_names.h"
#include "changes/field_changes.h"

#include <filesystem>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Workspace;

// The records of an open save a part at a time, for naming a few changes without whole tables. A part that cannot
// be read puts the save's path into `unread`, when given and still empty.
WorldRecords::Parts recordsInParts(Workspace& ws, std::filesystem::path* unread = nullptr);

// Followed by the file that could not be read and " could not be read.".
inline constexpr const char* ChangesNotListedMessage = "The changes cannot be listed: ";

// The unsaved changes of an open save: every field that saving now would write differently from what the save
// holds, record by record in the order saving writes the components, each record with its display name.
class ChangeList {
public:
    ChangeList() = default;
    explicit ChangeList(std::vector<FieldChange> changes) : m_changes(std::move(changes)) {}
    // Nothing when the save or a component file cannot be read whole, as the list would then miss changes or name
    // them wrongly; `why` then holds the message that says which file (UTF-8).
    static std::optional<ChangeList> of(Workspace& ws, std::string& why);

    const std::vector<FieldChange>& changes() const { return m_changes; }
    std::size_t size() const { return m_changes.size(); }
    bool empty() const { return m_changes.empty(); }

    // The changes whose record name, label of the record kind, field label or values contain text, ignoring case;
    // all of them for an empty text.
    std::vector<std::size_t> matching(std::string_view text) const;

private:
    std::vector<FieldChange> m_changes;
};

} // namespace velmora
