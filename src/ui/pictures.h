#pragma once

#include <QPixmap>

namespace velmora::ui {

// One of the editor's own pictures (resources/): "logo.png", "start-picture.png", "icons/velmora-editor-16.png"
// and the icon's other sizes.
QPixmap picture(const char* name);

// The sizes the icon is drawn at, in pixels; the desktop's icon theme takes each of them.
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace velmora::ui
