#pragma once

#include "forms/controls.h"
#include "person/person_form.h"
#include "person/person_results.h"
#include "scout/scout_criteria.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr const char* ScoutCaption = "Scout For Players/Staff";
inline constexpr const char* ScoutOkCaption = "O&k";
inline constexpr const char* ScoutResetCaption = "Reset";
inline constexpr const char* ScoutCancelCaption = "Cancel";
inline constexpr const char* ScoutStatusCaption = "Status";
inline constexpr const char* FreeTransferCaption = " Free Transfer";
inline constexpr const char* ExpiredCaption = "Out of Contract";
inline constexpr const char* ScoutFieldStartText = "0";

// The message for a minimum field that holds no number the search can use.
std::string scoutFieldMessage(std::string_view label);

// The controls of frmScout, by the names the window and the command line use.
struct ScoutControls {
    // txtRating(k), txtVis(k), txtMental(k), txtPositions(k), in the order of ScoutCriteriaTable.
    std::array<TextBox, ScoutFieldCount> fields;
    CheckBox chkFreeTransfer;
    CheckBox chkExpired;
    Button cmdOk{.caption = ScoutOkCaption};
    Button cmdReset{.caption = ScoutResetCaption};
    Button cmdCancel{.caption = ScoutCancelCaption};
};

// The scout window's state and actions, without widgets. What it changes on the main window, the result list and
// the person editor's selectors, is handed to the action that changes it.
class ScoutForm : public ControlListing<ScoutForm> {
public:
    // As the window loads: every field "0", both boxes unticked, both filters off.
    ScoutForm();

    // "O&k", in two steps so that a window can hide itself and show the busy pointer between them. First the
    // minima from the fields: a field that holds no whole number from -32768 to 32767 is reported, naming its
    // label, and false means no search is to run.
    bool readCriteria(MessageSink& messages);
    // Then the pass over every person with the minima last read and the filters as last clicked.
    void search(Workspace& workspace, PersonResults& results) const;
    // Both steps; false when a field stopped the search and the results were left as they were.
    bool ok(Workspace& workspace, PersonResults& results, MessageSink& messages);

    // "Reset": every field "0"; the boxes and filters stay as they are.
    void reset();
    // "Cancel": the window as the next opening shows it, every field "0", both boxes unticked and both filters
    // off. The person editor's selectors stay as they are.
    void cancel();

    // The boxes' Click events with the state the click leaves. A disabled box takes no click.
    void clickExpired(bool ticked);
    void clickFreeTransfer(bool ticked, PersonControls& person);

    const ScoutCriteria& criteria() const { return m_criteria; }
    ScoutControls& controls() { return m_controls; }
    const ScoutControls& controls() const { return m_controls; }
    // The field of an entry of ScoutCriteriaTable (not of a copy).
    TextBox& field(const ScoutCriterion& c) { return m_controls.fields[indexOf(c)]; }
    const TextBox& field(const ScoutCriterion& c) const { return m_controls.fields[indexOf(c)]; }

    // The field's control name: "txtVis(5)".
    static std::string controlName(const ScoutCriterion& c);

private:
    static std::size_t indexOf(const ScoutCriterion& c) { return std::size_t(&c - ScoutCriteriaTable.data()); }
    void setFreeTransfer(bool ticked);

    friend ControlListing<ScoutForm>;
    // Every control, in a fixed order: the fields in table order, the boxes, the buttons.
    template <class Controls, class F>
    static void forEachControlOf(Controls& c, F& f)
    {
        for (std::size_t k = 0; k < ScoutFieldCount; ++k)
            f(std::string_view(controlName(ScoutCriteriaTable[k])), c.fields[k]);
        f(std::string_view("chkFreeTransfer"), c.chkFreeTransfer);
        f(std::string_view("chkExpired"), c.chkExpired);
        f(std::string_view("cmdOk"), c.cmdOk);
        f(std::string_view("cmdReset"), c.cmdReset);
        f(std::string_view("cmdCancel"), c.cmdCancel);
    }

    ScoutControls m_controls;
    ScoutCriteria m_criteria;
};

} // namespace velmora
