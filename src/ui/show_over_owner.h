#pragma once

class QWidget;

namespace velmora::ui {

// Shows a tool window of the main window in front and active: the first time over the middle of its owner, later
// where the user left it.
void showOverOwner(QWidget* window);

} // namespace velmora::ui
