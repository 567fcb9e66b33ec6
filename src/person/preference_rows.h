#pragma once

#include "records/text_rows.h"

#include <cstdint>
#include <string>
#include <string_view>

// The preference lists of the person editor and of the club window show slots through the main window's reference
// lists (row k = record k) and find a list row's club or person in a selector by its text.
namespace velmora {

// "Empty" for a negative slot; row `slot` of the list when it has that row; "(unknown N)" for a slot that names no
// row, N the stored value (the game stores valid indexes or -1).
std::string preferenceRowText(std::int32_t slot, TextRows rows);

// The selector row whose text equals `text` apart from letter case, searched from row 1 to the last and then row
// 0, the way the selectors find a row; -1 when none does.
int findRowByText(TextRows rows, std::string_view text);

} // namespace velmora
