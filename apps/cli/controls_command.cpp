/*
 * Answers a question about a window without opening a save: which controls it has, and how typing
 * works in its text boxes. addControlsCommand registers the subcommand and ties its argument to a
 * ControlsCommand. Once the line is parsed, controlsListing builds the chosen form on an empty
 * workspace, and listing walks that form's controls into a JSON array. kindOf names each control
 * from its static type, so a new control type has to be handled there before this compiles.
 */
#include "controls_command.h"
#include "cli_support.h"

#include "club/club_form.h"
#include "forms/control_settings.h"
#include "person/person_form.h"
#include "scout/scout_settings.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora::cli {
namespace {

using nlohmann::json;

constexpr const char* ControlsFooter =
    "Prints {\"window\":...,\"controls\":[...],\"messages\":[]}: every control of the window in the order the "
    "window lists them, an element of a group by its own name (txtAtt(5)). Each has name and kind (text, selector, "
    "editable-selector, check, list, button or panel); a text box also has max_length (the length typing stops at, "
    "null for none), digits_only and selects_all_on_click. frmMain is the person editor that edit sets, frmClub the "
    "club window of club-edit, frmScout the scout of scout.";

// The comparison is of exact types at compile time, so the order of the branches does not matter
// and a class derived from a listed control would not pass as its base.
template <class Control>
constexpr const char* kindOf()
{
    if constexpr (std::is_same_v<Control, TextBox>)
        return "text";
    else if constexpr (std::is_same_v<Control, EditableSelector>)
        return "editable-selector";
    else if constexpr (std::is_same_v<Control, Selector>)
        return "selector";
    else if constexpr (std::is_same_v<Control, CheckBox>)
        return "check";
    else if constexpr (std::is_same_v<Control, ListBox>)
        return "list";
    else if constexpr (std::is_same_v<Control, Button>)
        return "button";
    else {
        static_assert(std::is_same_v<Control, Panel>, "a new kind of control needs a name here");
        return "panel";
    }
}

// Only the form's own listing and its own typing rules: what `edit` and the windows apply is what is shown.
template <class Form>
json listing(Form& form)
{
    json controls = json::array();
    // The generic lambda is instantiated once per control type, which lets kindOf and the text box
    // branch below be decided at compile time.
    form.forEachControl([&](std::string_view name, auto& control) {
        using Control = std::remove_cvref_t<decltype(control)>;
        json entry{{"name", std::string(name)}, {"kind", kindOf<Control>()}};
        if constexpr (std::is_same_v<Control, TextBox>) {
            const TypingRule rule = form.typingRule(name);
            // A maxLength of 0 means no limit and is printed as null; 20 is printed as 20.
            entry["max_length"] = rule.maxLength ? json(rule.maxLength) : json(nullptr);
            entry["digits_only"] = rule.digitsOnly;
            entry["selects_all_on_click"] = rule.selectsAllOnClick;
        }
        controls.push_back(std::move(entry));
    });
    return controls;
}

} // namespace

void addControlsCommand(CLI::App& app, ControlsCommand& c)
{
    c.controls = app.add_subcommand("controls", "List the controls of a window with their kinds and typing rules");
    c.controls->add_option("WINDOW", c.window, "frmMain (edit), frmClub (club-edit) or frmScout (scout)")
        ->required()
        ->check(cli::oneOf({"frmMain", "frmClub", "frmScout"}));
    c.controls->footer(ControlsFooter);
}

std::optional<json> controlsListing(const ControlsCommand& c)
{
    // A CLI::App converts to true once the parsed line has used it. The pointer is set by
    // addControlsCommand, which must have run before.
    if (!*c.controls)
        return std::nullopt;
    // The forms as a run makes them before a save fills them; their controls and rules do not depend on one.
    Workspace ws;
    const std::vector<std::string> noRows;
    json controls;
    if (c.window == "frmMain") {
        PersonForm person(ws, noRows, noRows);
        controls = listing(person);
    } else if (c.window == "frmClub") {
        ClubForm club(ws, noRows, noRows);
        controls = listing(club);
    } else {
        // The option's check leaves only frmScout for this branch. The settings are built on the
        // two objects before them, so these are declared first and destroyed last.
        ScoutForm scout;
        PersonControls person;
        ScoutSettings settings(scout, person);
        controls = listing(settings);
    }
    return json{{"window", c.window}, {"controls", std::move(controls)}};
}

} // namespace velmora::cli
