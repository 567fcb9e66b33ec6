/*
 * Searches, shows and edits clubs from the command line by driving the same form models as the
 * editor's windows. addClubCommands must run before the other two functions, which dereference the
 * subcommand pointers without a null check. clubOperation answers the two reading commands itself
 * and wraps what clubEdit returns in savedAfter for the two that change the save. The returned
 * functions hold the ClubCommands by reference, so it must outlive them.
 */
#include "club_commands.h"

#include "club/club_form.h"
#include "club/club_search.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

namespace velmora::cli {
namespace {

// As if the club's row had been chosen in the club search results: the club window finds it by its long name, so
// of two clubs with one name the lower index opens.
void openClub(ClubForm& club, const MainForm& form, std::int32_t index)
{
    const std::vector<std::string>& rows = form.clubRows();
    // Checked before the range, as rows.size() - 1 in the message below would wrap around for an
    // empty list. With 3 clubs, 0 to 2 pass.
    if (rows.empty())
        throw WrongCommandLine("the save holds no club");
    if (index < 0 || index >= static_cast<std::int32_t>(rows.size()))
        throw WrongCommandLine("CLUB must be a club index from 0 to " + std::to_string(rows.size() - 1));
    club.OpenClubEditor(rows[std::size_t(index)]);
}

json rowsOf(const ClubSearch& search)
{
    json rows = json::array();
    const std::vector<std::string>& texts = search.controls().lstClubs.rows;
    for (int r = 0; r < static_cast<int>(texts.size()); ++r) {
        // A row that stands for no club keeps its text and gets a null club.
        const auto club = search.clubAt(r);
        rows.push_back({{"text", cp1252::toUtf8(texts[std::size_t(r)])}, {"club", club ? json(*club) : json(nullptr)}});
    }
    return rows;
}

} // namespace

void addClubCommands(CLI::App& app, ClubCommands& c)
{
    c.clubs = app.add_subcommand("clubs", "Search clubs by a fragment of their long name");
    c.clubs->add_option("SAVE", c.savePath)->required();
    c.clubs->add_option("TEXT", c.text)->required();
    c.club = app.add_subcommand("club", "Show a club as the club window shows it");
    c.club->add_option("SAVE", c.savePath)->required();
    c.club->add_option("CLUB", c.clubIndex, "Club index")->required()->check(PlainInteger);
    c.clubEdit = app.add_subcommand("club-edit", "Open a club, apply CONTROL=VALUE settings, update and save");
    c.clubEdit->add_option("SAVE", c.savePath)->required();
    c.clubEdit->add_option("CLUB", c.clubIndex, "Club index")->required()->check(PlainInteger);
    c.clubEdit->add_option("SETTINGS", c.settings, "CONTROL=VALUE as typed, CONTROL:=VALUE as the editor sets it");
    c.clubPref = app.add_subcommand("club-pref", "Change one preference slot of a club and save");
    c.clubPref->add_option("SAVE", c.savePath)->required();
    c.clubPref->add_option("CLUB", c.clubIndex, "Club index")->required()->check(PlainInteger);
    c.clubPref->add_option("LIST", c.list, "The preference list")
        ->required()
        ->check(cli::oneOf({"lstRivalClub", "lstFavStaff", "lstDisStaff"}));
    c.clubPref->add_option("ROW", c.row, "The row of the list clicked")->required()->check(PlainInteger);
    c.clubPref->add_option("INDEX", c.index, "The row of the selector chosen, -1 none")
        ->required()
        ->check(PlainInteger);
}

std::optional<Operation> clubOperation(const ClubCommands& c)
{
    if (*c.clubs) {
        return Operation([&c](Workspace& ws, MessageLog& log) {
            MainForm form(ws, shell::InitialSearchText);
            startForm(form);
            ClubSearch search;
            // The rows hold Windows-1252 text, so the UTF-8 argument is converted before the
            // search, and rowsOf converts the results back.
            search.SearchClubs(cp1252::fromUtf8(c.text), form.clubRows(), log);
            return json{{"rows", rowsOf(search)}};
        });
    }
    if (*c.club) {
        return Operation([&c](Workspace& ws, MessageLog&) {
            MainForm form(ws, shell::InitialSearchText);
            startForm(form);
            ClubForm club(ws, form.clubRows(), form.nationRows());
            openClub(club, form, c.clubIndex);
            json doc = controlValues(club);
            // Tells which club really opened, which may not be CLUB when two clubs share a long
            // name.
            doc["EditedClubIndex"] = club.EditedClubIndex();
            return doc;
        });
    }
    if (const auto edit = clubEdit(c))
        return savedAfter(*edit);
    return std::nullopt;
}

std::optional<EditOperation> clubEdit(const ClubCommands& c)
{
    if (*c.clubEdit) {
        return EditOperation([&c](MainForm& form, Workspace& ws, MessageLog& log) {
            ClubForm club(ws, form.clubRows(), form.nationRows());
            openClub(club, form, c.clubIndex);
            applySettings(club, c.settings);
            // Settings are applied first, then committed as one edit; the main form is told only
            // if the commit yields one.
            if (const auto edit = club.CommitClubEdit(log))
                form.noteEdit(*edit);
            return json::object();
        });
    }
    if (*c.clubPref) {
        return EditOperation([&c](MainForm& form, Workspace& ws, MessageLog& log) {
            ClubForm club(ws, form.clubRows(), form.nationRows());
            openClub(club, form, c.clubIndex);
            // Returning a document that already holds "changes" keeps savedAfter from saving, so
            // an unreadable list leaves the save untouched.
            if (!listShown(club, c.list, log))
                return json{{"changes", json::array()}};
            // The list decides both the selector and the update. For lstFavStaff with ROW 2 and
            // INDEX 5 the settings are "lstFavStaff=2" and then "cmbPlayers=5", followed by
            // UpdateClubStaffPreference. The row must come first, as the selector's choice applies
            // to the row clicked. A setting that is refused throws before anything is noted.
            const bool rival = c.list == "lstRivalClub";
            // The click on the row, the choice in the selector it brings up, "Update List".
            applySettings(club, {c.list + "=" + std::to_string(c.row),
                                 std::string(rival ? "cmbClubs" : "cmbPlayers") + "=" + std::to_string(c.index)});
            form.noteEdit(rival ? club.UpdateRivalClub(log) : club.UpdateClubStaffPreference(log));
            return json::object();
        });
    }
    return std::nullopt;
}

} // namespace velmora::cli
