#pragma once

#include <QString>

class QWidget;

namespace velmora::ui {

// The caption of a message box: that of the window it belongs to, also while that window is not shown yet.
QString messageTitle(const QWidget* owner);

// The text of a message box, with word joiners around the punctuation inside a word, so that lines break only at
// blanks: Qt would otherwise break an e-mail or web address at a hyphen, a dot or a slash.
QString messageBoxText(const QString& text);

} // namespace velmora::ui
