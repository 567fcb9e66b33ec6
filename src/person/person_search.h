#pragma once

#include "person/name_search.h"
#include "person/person_results.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The main window's name search: a name fragment (Windows-1252) or a staff index fills the result list.
class PersonSearch {
public:
    void SearchPeople(std::string_view text, const FullNameCache& names, std::int32_t staffCount,
                      PersonResults& results, MessageSink& messages);

    // Earlier search texts, newest first, no two equal apart from letter case.
    const std::vector<std::string>& history() const { return m_history.texts(); }

private:
    SearchHistory m_history;
};

// The value of a text that is a number as a whole, blanks around it allowed; nothing for any other text.
std::optional<double> parseNumber(std::string_view text);

} // namespace velmora
