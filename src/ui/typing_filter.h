#pragma once

#include "forms/control_settings.h"

class QLineEdit;

namespace velmora::ui {

// Makes a box take typed characters as its rule says (forms/control_settings.h): a printable character the rule
// refuses never reaches the box, nor does Backspace in a digits-only box. Keys that edit or move without typing
// (Delete, the arrows, Home, End, Ctrl+A, Ctrl+C, Ctrl+X) and the keys that move the focus pass; a paste, by key or
// by the box's menu, goes in as far as typing it would. Text the program puts into the box is never filtered or cut,
// which is why the box's own maxLength stays unset: Qt would cut that text too.
void applyTypingRule(QLineEdit* box, const TypingRule& rule);

} // namespace velmora::ui
