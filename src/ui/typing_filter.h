#pragma once

#include "shell/control_settings.h"

class QLineEdit;

namespace velmora::ui {

// Makes a box take typed characters as its rule says (shell/control_settings.h): a character the rule refuses never
// reaches the box, Backspace included in a digits-only box; keys that type nothing (arrows, Delete) and the keys
// that move the focus pass. Text the program puts into the box is never filtered or cut, which is why the box's own
// maxLength stays unset: Qt would cut that text too.
void applyTypingRule(QLineEdit* box, const TypingRule& rule);

} // namespace velmora::ui
