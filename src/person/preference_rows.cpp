/*
 * Turns a preference slot into the text of its row, and a text back into a row. Both
 * preferenceRowText overloads go through one template, so a slot is treated alike for plain rows
 * and for the name cache.
 */
#include "person/preference_rows.h"

#include "person/person_form.h"
#include "records/cp1252.h"

namespace velmora {

namespace {

// Row `slot` of rows that hold `count` of them.
template <class Rows>
std::string rowText(std::int32_t slot, std::size_t count, const Rows& rows)
{
    if (slot < 0)
        return EmptyPreferenceRow;
    if (std::size_t(slot) < count)
        return std::string(rows[std::size_t(slot)]);
    return "(unknown " + std::to_string(slot) + ")";
}

} // namespace

std::string preferenceRowText(std::int32_t slot, TextRows rows)
{
    return rowText(slot, rows.size(), rows);
}

std::string preferenceRowText(std::int32_t slot, const FullNameCache& people)
{
    return rowText(slot, people.stored(), people);
}

int findRowFromRowOne(TextRows rows, std::string_view text)
{
    const auto count = static_cast<int>(rows.size());
    for (int k = 1; k <= count; ++k) {
        // With 3 rows the order is 1, 2, 0; an empty list skips the loop, so nothing divides by 0.
        const int row = k % count; // row 0 comes last
        if (cp1252::equalsIgnoringCase(rows[std::size_t(row)], text))
            return row;
    }
    return -1;
}

} // namespace velmora
