#pragma once

#include "forms/controls.h"
#include "person/name_search.h"
#include "workspace/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr const char* EditClubCaption = "Edit Club";
inline constexpr const char* EditClubCaptionStart = "Edit ";
inline constexpr const char* FindClubCaption = "&Search for Club";
inline constexpr const char* ClubSearchToolTip = "Search String";
inline constexpr const char* ClubResultsToolTip = "Club Search Results";

// The main window's club search column: lstClubs and cmdEditClub, by the names the windows and the command line use.
struct ClubSearchControls {
    ListBox lstClubs;
    Button cmdEditClub{.caption = EditClubCaption, .enabled = false};
};

// The club search of the main window. It lists clubs from the main window's club list (row c = LongName of club c)
// and never reads Club.dat. Texts are Windows-1252 bytes.
class ClubSearch : public ControlListing<ClubSearch> {
public:
    // cmdFindClub: the clubs whose long name holds the text, in club index order, at most 500, or the row
    // "No Matches". The caption and state of cmdEditClub stay as they are.
    void SearchClubs(std::string_view text, const std::vector<std::string>& clubRows, MessageSink& messages);

    // A click in lstClubs on its selected row (controls().lstClubs.row): cmdEditClub names that row and is enabled.
    void clickResult();

    // The text cmdEditClub opens (the selected row's); nothing when no row is selected or the row is "No Matches",
    // which names no club.
    std::optional<std::string> clubToOpen() const;

    // The club each row lists; nothing for "No Matches" or a row that is not there. Of two clubs with one name,
    // each row names its own, though opening either opens the lower (the club window finds clubs by name).
    std::optional<std::int32_t> clubAt(int row) const;

    // Earlier search texts, newest first, no two equal apart from letter case.
    const std::vector<std::string>& history() const { return m_history.texts(); }

    ClubSearchControls& controls() { return m_controls; }
    const ClubSearchControls& controls() const { return m_controls; }

private:
    friend ControlListing<ClubSearch>;
    template <class Controls, class F>
    static void forEachControlOf(Controls& c, F& f)
    {
        f(std::string_view("lstClubs"), c.lstClubs);
        f(std::string_view("cmdEditClub"), c.cmdEditClub);
    }

    ClubSearchControls m_controls;
    std::vector<std::int32_t> m_clubs; // the club behind each listed row; shorter than the rows by "No Matches"
    SearchHistory m_history;
};

} // namespace velmora
