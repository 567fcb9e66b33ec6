#pragma once

#include "changes/change_list.h"
#include "forms/controls.h"
#include "workspace/messages.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Workspace;

// The main window's "&File" item that opens the window.
inline constexpr const char* ShowChangesMenuCaption = "Show &Changes...";
inline constexpr const char* ChangesWindowCaption = "Unsaved Changes";
inline constexpr const char* ChangesFilterLabel = "&Filter:";
inline constexpr const char* ChangesCloseCaption = "&Close";
inline constexpr const char* ChangesColumnCaptions[] = {"Field", "Before", "After"};
inline constexpr const char* NoChangesText = "No unsaved changes";
inline constexpr const char* ChangesUnknownText = "The changes cannot be listed";

// One changed field of a record, as a row under its record.
struct ChangeRow {
    std::string field; // fieldLabel
    std::string before, after;
    friend bool operator==(const ChangeRow&, const ChangeRow&) = default;
};

// A record with its changed fields: "person 12: Marco Rossi", "stadium 7" for a record that nothing names.
struct ChangeGroup {
    std::string heading;
    std::vector<ChangeRow> rows;
    friend bool operator==(const ChangeGroup&, const ChangeGroup&) = default;
};

struct ChangesControls {
    TextBox txtFilter;
    TextBox lblCount;
    Button cmdClose{.caption = ChangesCloseCaption};
};

// The window of the unsaved changes, without widgets: a list taken at one moment, shown record by record and
// narrowed by the filter text. It only reads. Texts are Windows-1252 bytes.
class ChangesForm : public ControlListing<ChangesForm> {
public:
    ChangesForm() { list(); }
    explicit ChangesForm(ChangeList changes);

    // The changes as saving would now write them; the filter text stays as typed. When they cannot be listed the
    // form lists none, its count says so and the message why goes to `messages`; false then.
    bool refresh(Workspace& ws, MessageSink& messages);
    void setChanges(ChangeList changes);
    // txtFilter was typed into: the groups and the count follow its text.
    void filter() { list(); }

    const ChangeList& changes() const { return m_changes; }
    // The records with at least one change that the filter lets through, each with those changes only.
    const std::vector<ChangeGroup>& groups() const { return m_groups; }

    ChangesControls& controls() { return m_controls; }
    const ChangesControls& controls() const { return m_controls; }

private:
    friend ControlListing<ChangesForm>;
    template <class Controls, class F>
    static void forEachControlOf(Controls& c, F& f)
    {
        f(std::string_view("txtFilter"), c.txtFilter);
        f(std::string_view("lblCount"), c.lblCount);
        f(std::string_view("cmdClose"), c.cmdClose);
    }

    void list();

    ChangeList m_changes;
    bool m_listed = true; // false after a refresh that could not list the changes
    std::vector<ChangeGroup> m_groups;
    ChangesControls m_controls;
};

} // namespace velmora
