/*
 * Turns the subcommands edit, pref and bulk into edits that drive the editor's form the way a user
 * would. addPersonCommands binds the arguments of all three to one PersonCommands, where they
 * share the save path and the staff index. personEdit then returns the edit of the subcommand that
 * was parsed. Each edit first shows the person, because the settings, button presses and menu
 * functions after it act on what the form shows.
 */
#include "person_commands.h"
#include "cli_support.h"

#include "bulk/player_functions.h"

namespace velmora::cli {

void addPersonCommands(CLI::App& app, PersonCommands& c)
{
    c.edit = app.add_subcommand("edit", "Show a person, apply CONTROL=VALUE settings, commit and save");
    c.edit->add_option("SAVE", c.savePath)->required();
    c.edit->add_option("STAFF", c.staffIndex, "Staff index")->required()->check(PlainInteger);
    c.edit->add_option("SETTINGS", c.settings, "CONTROL=VALUE as typed, CONTROL:=VALUE as the editor sets it");
    c.pref = app.add_subcommand("pref", "Change one preference slot of a person and save");
    c.pref->add_option("SAVE", c.savePath)->required();
    c.pref->add_option("STAFF", c.staffIndex, "Staff index")->required()->check(PlainInteger);
    c.pref->add_option("LIST", c.list, "The preference list")
        ->required()
        ->check(cli::oneOf({"lstFavClub", "lstDisClub", "lstFavStaff", "lstDisStaff"}));
    c.pref->add_option("ROW", c.row, "The row of the list clicked")->required()->check(PlainInteger);
    c.pref->add_option("INDEX", c.index, "The row of the selector chosen, -1 none")->required()->check(PlainInteger);
    c.bulk = app.add_subcommand("bulk", "Show a person and run a Player Functions item over their squad");
    c.bulk->add_option("SAVE", c.savePath)->required();
    c.bulk->add_option("STAFF", c.staffIndex, "Staff index")->required()->check(PlainInteger);
    // The allowed names come from the same table that the bulk edit searches, so a name that
    // passes the check is also found there.
    std::vector<std::string> menuItems;
    for (const PlayerFunctionItem& item : PlayerFunctionItems)
        menuItems.emplace_back(item.control);
    c.bulk->add_option("MENUITEM", c.menuItem, "The item's control, e.g. mnuAb200")
        ->required()
        ->check(cli::oneOf(menuItems));
}

std::optional<EditOperation> personEdit(const PersonCommands& c)
{
    if (*c.edit) {
        // This edit and the two below hold c by reference and read it when they run, so c must
        // still be there then.
        return EditOperation([&c](MainForm& form, Workspace& ws, MessageLog& log) {
            showStaff(form, ws, c.staffIndex, log);
            applySettings(form.person(), c.settings);
            // Settings only fill the form's controls; the commit has to come after them.
            form.commitPerson(log);
            return json::object();
        });
    }
    if (*c.pref) {
        return EditOperation([&c](MainForm& form, Workspace& ws, MessageLog& log) {
            showStaff(form, ws, c.staffIndex, log);
            // When the list is not shown, the edit stops before touching a control and returns an
            // empty list of changes.
            if (!listShown(form.person(), c.list, log))
                return json{{"changes", json::array()}};
            // Club lists and staff lists have their own selector and update button. With
            // lstFavClub, row 2 and index 5, the settings are lstFavClub=2 and then cmbClubs=5,
            // and the button is cmdSet2; lstFavStaff would use cmbPlayers and cmdSet.
            const bool clubs = c.list == "lstFavClub" || c.list == "lstDisClub";
            const std::string selector = clubs ? "cmbClubs" : "cmbPlayers";
            // The click on the row, the choice in the selector it brings up, its update button.
            applySettings(form.person(),
                          {c.list + "=" + std::to_string(c.row), selector + "=" + std::to_string(c.index)});
            form.press(clubs ? "cmdSet2" : "cmdSet", log);
            return json::object();
        });
    }
    if (*c.bulk) {
        return EditOperation([&c](MainForm& form, Workspace& ws, MessageLog& log) {
            showStaff(form, ws, c.staffIndex, log);
            for (const PlayerFunctionItem& item : PlayerFunctionItems)
                if (item.control == c.menuItem)
                    form.runPlayerFunction(item.function, log);
            return json::object();
        });
    }
    return std::nullopt;
}

} // namespace velmora::cli
