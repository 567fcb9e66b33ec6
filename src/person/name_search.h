#pragma once

#include "person/wildcard.h"
#include "workspace/messages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the main window's two name searches, of people and of clubs, have in common.
namespace velmora {

inline constexpr const char* SearchTooShortMessage = "This specified text is too short to search.";
// Followed by the support e-mail address.
inline constexpr const char* SearchErrorMessage = "Error searching for player/satff. Report bugs to ";

// The fewest characters a search takes.
inline constexpr std::size_t ShortestSearchText = 3;

// True, after the too-short message, for a text of fewer than three characters, which is not searched.
bool tooShortToSearch(std::string_view text, MessageSink& messages);

// A staff index (0 or more) as a text a search takes and finds that person by: leading zeros make up the three
// characters without changing the number.
std::string staffSearchText(std::int32_t staff);

// The text anywhere in a name, its own wildcards kept; nothing, after the search's error message, for a pattern the
// matcher rejects.
std::optional<WildcardPattern> searchPattern(std::string_view text, MessageSink& messages);

// Earlier search texts, newest first, no two equal apart from letter case. Kept for the whole run.
class SearchHistory {
public:
    void remember(std::string_view text);
    const std::vector<std::string>& texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

} // namespace velmora
