#pragma once

#include <QIcon>

namespace velmora::ui {

// The name the desktop knows the editor by: its program, its desktop entry (velmora-editor.desktop) and its icon.
inline constexpr const char* DesktopName = "velmora-editor";

// The editor's icon, drawn at each size the desktop asks for (16 to 256 pixels).
QIcon applicationIcon();

// Names the application to the desktop and gives every window the icon, so that the task bar and the window
// switcher show it with the desktop entry's name and icon. Call once the application exists.
void identifyToDesktop();

} // namespace velmora::ui
