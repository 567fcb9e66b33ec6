/*
 * Lets the user change one favourite or disliked entry, a club or a person, with one set of
 * functions for both kinds. A Side holds the controls, slots and messages that differ, and the
 * search and update functions at the end only pick the Side. A list click notes in
 * PreferenceEditing which list is being edited and brings up the selector; a search fills
 * lstMatches, a click there sets the selector, and the update writes the selector's row to the
 * noted list's slot. The list click has to come before the update, which relies on that note.
 */
#include "person/person_preferences.h"

#include "build_settings.h"
#include "person/number_text.h"
#include "person/person_form.h"
#include "person/person_results.h"
#include "person/person_search.h"
#include "person/preference_rows.h"
#include "person/wildcard.h"
#include "records/cp1252.h"

#include <algorithm>

namespace velmora {
namespace {

using Matches = PreferenceEditing::Matches;

// The club lists and the person lists work alike, each with its own controls, slots and messages.
struct Side {
    std::string_view favouriteName, dislikedName;
    // Member pointers rather than references, so that one constant Side works with whichever
    // PersonForm is passed in.
    ListBox PersonControls::*favourite;
    ListBox PersonControls::*disliked;
    Field favouriteSlots, dislikedSlots;
    TextRows (PersonForm::*rows)() const;
    EditableSelector PersonControls::*selector;
    Button PersonControls::*search;
    Button PersonControls::*update;
    bool PreferenceEditing::*editingFavourite;
    // Copied into PreferenceEditing at each search, so that clickMatch can tell club names from
    // person names in the shared lstMatches.
    Matches matches;
    const char* searchError;
    const char* updateError;
};

const Side ClubSide{
    "lstFavClub", "lstDisClub", &PersonControls::lstFavClub, &PersonControls::lstDisClub,
    preferences_fields::FavouriteClubs, preferences_fields::DislikedClubs, &PersonForm::clubRows,
    &PersonControls::cmbClubs,
    &PersonControls::cmdSearClub, &PersonControls::cmdSet2, &PreferenceEditing::FavClub, Matches::Clubs,
    ClubSearchErrorMessage, ClubPreferenceErrorMessage,
};
// Here cmdSet is the update button for people, while cmdSet2 above is the one for clubs.
const Side PersonSide{
    "lstFavStaff", "lstDisStaff", &PersonControls::lstFavStaff, &PersonControls::lstDisStaff,
    preferences_fields::FavouriteStaff, preferences_fields::DislikedStaff, &PersonForm::personRows,
    &PersonControls::cmbPlayers,
    &PersonControls::cmdSearPlayr, &PersonControls::cmdSet, &PreferenceEditing::FavStaff, Matches::Persons,
    PersonSearchErrorMessage, PersonPreferenceErrorMessage,
};

std::string withSupportEmail(const char* text)
{
    return std::string(text) + settings::SupportEmail;
}

// The first row whose text equals text apart from letter case, as a combo box finds it; -1 for none.
int findRowFromRowZero(TextRows rows, std::string_view text)
{
    // Rows may share a text, and the lowest one wins: with equal names in rows 4 and 9 the result
    // is 4.
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (cp1252::equalsIgnoringCase(rows[k], text))
            return static_cast<int>(k);
    return -1;
}

// Selecting a row shows its text in the edit part; selecting none empties it, so that no earlier choice shows, and
// no earlier choice is taken up again by a selector that finds a row by its text.
void selectRow(EditableSelector& selector, TextRows rows, int row)
{
    selector.row = row;
    selector.text = row >= 0 ? std::string(rows[std::size_t(row)]) : std::string();
}

bool hasRow(const ListBox& list)
{
    return list.row >= 0 && std::size_t(list.row) < list.rows.size();
}

void hideEditing(PersonControls& c, const Side& side)
{
    (c.*side.update).visible = false;
    (c.*side.selector).visible = false;
    (c.*side.search).visible = false;
}

void search(PersonForm& form, const Side& side, MessageSink& messages)
{
    PersonControls& c = form.controls();
    ListBox& matches = c.lstMatches;
    matches.rows.clear();
    matches.row = -1;
    // Noted before the text is checked; a search that then fails leaves lstMatches empty, so no
    // old row can be taken for the new kind.
    form.preferenceEditing().matches = side.matches;
    const std::string& text = (c.*side.selector).text;
    if (tooShortToSearch(text, messages))
        return;
    const TextRows rows = (form.*side.rows)();
    // Only the person side reads numbers; 1860 in the club selector is matched as a name pattern.
    if (side.matches == Matches::Persons && parseNumber(text)) {
        // A number names one person by staff index; no name is matched.
        const auto index = roundedNumber(text, 0, static_cast<std::int32_t>(rows.size()) - 1);
        // The bounds are the first and last row because the index goes straight into rows; without
        // an index the list stays empty.
        if (!index) {
            messages.show(withSupportEmail(side.searchError));
            return;
        }
        matches.rows.emplace_back(rows[std::size_t(*index)]);
    } else {
        const auto pattern = WildcardPattern::containing(text);
        if (!pattern) {
            messages.show(withSupportEmail(side.searchError));
            return;
        }
        for (std::size_t r = 0; r < rows.size() && matches.rows.size() < std::size_t(MaxResultRows); ++r)
            if (pattern->matches(rows[r]))
                matches.rows.emplace_back(rows[r]);
    }
    // Failed searches have returned by now with an empty list, so this row means that the text was
    // searched and nothing matched.
    if (matches.rows.empty())
        matches.rows.emplace_back(NoMatchesRow);
}

void update(PersonForm& form, const Side& side, MessageSink& messages)
{
    PersonControls& c = form.controls();
    Workspace& workspace = form.workspace();
    (c.*side.update).visible = false;
    (c.*side.selector).visible = false;

    const auto staffIndex = form.shownStaff();
    const auto staff = staffIndex ? workspace.read<StaffRecord>(*staffIndex) : std::nullopt;
    // A missing person, an unreadable staff record and a negative index all lead to the same empty
    // preferences value, so one test below covers them.
    const std::int32_t index = staff ? staff->get(staff_fields::PreferencesIndex) : -1;
    auto preferences = index >= 0 ? workspace.read<PreferencesRecord>(index) : std::nullopt;
    if (!preferences) {
        messages.show(withSupportEmail(side.updateError));
        hideEditing(c, side);
        return;
    }
    // Which list is written follows the last click on a list row, not the rows selected now.
    const bool favourite = form.preferenceEditing().*side.editingFavourite;
    ListBox& list = c.*(favourite ? side.favourite : side.disliked);
    const Field& slots = favourite ? side.favouriteSlots : side.dislikedSlots;
    if (!updatePreferenceSlot(workspace, index, *preferences, slots, list, (c.*side.selector).row, (form.*side.rows)()))
        messages.show(withSupportEmail(side.updateError));
    hideEditing(c, side);
}

} // namespace

bool isPreferenceList(std::string_view control)
{
    return control == ClubSide.favouriteName || control == ClubSide.dislikedName
        || control == PersonSide.favouriteName || control == PersonSide.dislikedName;
}

// Expects a name that isPreferenceList accepts: the tests below would take an unknown name for
// lstDisStaff.
void clickPreferenceList(PersonForm& form, std::string_view list)
{
    const bool clubs = list == ClubSide.favouriteName || list == ClubSide.dislikedName;
    const Side& side = clubs ? ClubSide : PersonSide;
    const bool favourite = list == side.favouriteName;
    PersonControls& c = form.controls();
    ListBox& clicked = c.*(favourite ? side.favourite : side.disliked);
    EditableSelector& selector = c.*side.selector;
    if (hasRow(clicked)) {
        (c.*(favourite ? side.disliked : side.favourite)).row = -1;
        form.preferenceEditing().*side.editingFavourite = favourite;
        (c.*side.update).visible = true;
        (c.*side.search).visible = true;
        const TextRows rows = (form.*side.rows)();
        // Starts the selector at the clicked entry; when the lookup gives -1 the selector is
        // emptied, and an update would then store none.
        selectRow(selector, rows, findRowFromRowOne(rows, clicked.rows[std::size_t(clicked.row)]));
    }
    selector.visible = true;
}

void clickMatch(PersonForm& form)
{
    PersonControls& c = form.controls();
    if (!hasRow(c.lstMatches))
        return;
    const std::string text = c.lstMatches.rows[std::size_t(c.lstMatches.row)];
    if (form.preferenceEditing().matches == Matches::Clubs) {
        // A club name that is not found leaves the club selector as it was.
        if (const int row = findRowFromRowZero(form.clubRows(), text); row >= 0)
            selectRow(c.cmbClubs, form.clubRows(), row);
    }
    // Set by hand because selectRow would empty the text when no person has this name.
    c.cmbPlayers.text = text;
    c.cmbPlayers.row = findRowFromRowZero(form.personRows(), text);
}

void SearchPreferenceClubs(PersonForm& form, MessageSink& messages)
{
    search(form, ClubSide, messages);
}

void SearchPreferencePersons(PersonForm& form, MessageSink& messages)
{
    search(form, PersonSide, messages);
}

void UpdatePersonClubPreference(PersonForm& form, MessageSink& messages)
{
    update(form, ClubSide, messages);
}

void UpdatePersonStaffPreference(PersonForm& form, MessageSink& messages)
{
    update(form, PersonSide, messages);
}

} // namespace velmora
