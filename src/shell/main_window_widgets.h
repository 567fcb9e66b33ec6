#pragma once

// Widgets that the main window's two source files both build.

#include "ui/named_controls.h"

#include <QComboBox>
#include <QPushButton>

namespace velmora::shell::detail {

inline constexpr const char* ScoutButtonCaption = "Extended Player Search (Scout)";
// The right column keeps its width whatever club "Edit ..." names, so the fixed window never changes size; it is at
// least as wide as its widest fixed caption, with room to spare.
inline constexpr int ClubColumnChars = 30;

inline QPushButton* button(const char* caption, const char* name, QWidget* parent)
{
    auto* b = ui::named<QPushButton>(name, caption, parent);
    // A button becomes the default only while a search text is typed or a club result is chosen.
    b->setAutoDefault(false);
    return b;
}

// A search box that is typed into: the search keeps the history itself, and inline completion would search for a
// text that was not typed.
inline QComboBox* searchBox(const char* name, QWidget* parent)
{
    auto* box = ui::named<QComboBox>(name, parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

} // namespace velmora::shell::detail
