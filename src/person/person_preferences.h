#pragma once

#include "workspace/messages.h"

#include <string_view>

// Changing a shown person's favourite and disliked clubs and people one list row, and one slot, at a time: a click
// on a row brings up a selector, a search narrows it into lstMatches, the update button writes the slot.
namespace velmora {

class PersonForm;

// Each followed by the support e-mail address.
inline constexpr const char* ClubSearchErrorMessage = "Error searching for club. Please report bugs to ";
inline constexpr const char* PersonSearchErrorMessage = "Error searching for player. Please report bugs to ";
inline constexpr const char* ClubPreferenceErrorMessage =
    "This club does not exist in the game. For bug reports, email ";
inline constexpr const char* PersonPreferenceErrorMessage =
    "This person does not exist in the game. For bug reports, email ";

// lstFavClub, lstDisClub, lstFavStaff, lstDisStaff.
bool isPreferenceList(std::string_view control);

// The Click event of one of the four lists, with its selected row as it now is.
void clickPreferenceList(PersonForm& form, std::string_view list);
// The Click event of lstMatches: its selected row's text goes into the person selector, which selects the first
// person of that name; a row of the club search also selects the first club of that name.
void clickMatch(PersonForm& form);

// cmdSearClub and cmdSearPlayr: the selector's text searched among its rows, the matches into lstMatches.
void SearchPreferenceClubs(PersonForm& form, MessageSink& messages);
void SearchPreferencePersons(PersonForm& form, MessageSink& messages);

// cmdSet2 and cmdSet: the selected row of the list being edited, and its slot in the shown person's preferences
// record, become the selector's choice (-1, "Empty", for none). Only Preferences.dat is written, and nothing at all
// when the person or the record cannot be read.
void UpdatePersonClubPreference(PersonForm& form, MessageSink& messages);
void UpdatePersonStaffPreference(PersonForm& form, MessageSink& messages);

} // namespace velmora
