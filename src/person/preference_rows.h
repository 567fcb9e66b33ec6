#pragma once

#include "forms/controls.h"
#include "records/text_rows.h"
#include "workspace/workspace.h"

#include <cstdint>
#include <string>
#include <string_view>

// The preference lists of the person editor and of the club window show slots through the main window's reference
// lists (row k = record k) and find a list row's club or person in a selector by its text.
namespace velmora {

// "Empty" for a negative slot; row `slot` of the list when it has that row; "(unknown N)" for a slot that names no
// row, N the stored value (the game stores valid indexes or -1).
std::string preferenceRowText(std::int32_t slot, TextRows rows);
// The same for a slot of people, making only the names shown rather than every name.
std::string preferenceRowText(std::int32_t slot, const FullNameCache& people);

// The selector row whose text equals `text` apart from letter case, searched from row 1 to the last and then row
// 0, the way the selectors find a row; -1 when none does.
int findRowFromRowOne(TextRows rows, std::string_view text);

// A preference update of the person editor and of the club window: the selected row of a list and its slot in
// the record (read afresh by the caller) take the selector's row, -1 ("Empty") for none or a row beyond the list.
// The record is written whole, as read when no list row is selected; the list row shows the choice only once the
// file holds it. False when the write fails.
template <class R>
bool updatePreferenceSlot(Workspace& workspace, std::int64_t index, R& record, const Field& slots, ListBox& list,
                          int chosen, TextRows rows)
{
    const bool onRow = list.row >= 0 && list.row < slots.count && std::size_t(list.row) < list.rows.size();
    const int choice = chosen >= 0 && std::size_t(chosen) < rows.size() ? chosen : -1;
    if (onRow)
        record.set(slots, choice, list.row);
    if (!workspace.write(index, record))
        return false;
    if (onRow)
        list.rows[std::size_t(list.row)] = preferenceRowText(choice, rows);
    return true;
}

} // namespace velmora
