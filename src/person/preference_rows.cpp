#include "person/preference_rows.h"

#include "person/person_form.h"
#include "records/cp1252.h"

namespace velmora {

std::string preferenceRowText(std::int32_t slot, TextRows rows)
{
    if (slot < 0)
        return EmptyPreferenceRow;
    if (std::size_t(slot) < rows.size())
        return std::string(rows[std::size_t(slot)]);
    return "(unknown " + std::to_string(slot) + ")";
}

std::string preferenceRowText(std::int32_t slot, const FullNameCache& people)
{
    if (slot < 0)
        return EmptyPreferenceRow;
    if (std::size_t(slot) < people.stored())
        return std::string(people[std::size_t(slot)]);
    return "(unknown " + std::to_string(slot) + ")";
}

int findRowFromRowOne(TextRows rows, std::string_view text)
{
    const auto count = static_cast<int>(rows.size());
    for (int k = 1; k <= count; ++k) {
        const int row = k % count; // row 0 comes last
        if (cp1252::equalsIgnoringCase(rows[std::size_t(row)], text))
            return row;
    }
    return -1;
}

} // namespace velmora
