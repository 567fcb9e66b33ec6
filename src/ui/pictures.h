#pragma once

#include <QPixmap>

namespace velmora::ui {

// One of the editor's own pictures (resources/): "logo.png", "start-picture.png", "velmora-editor.png".
QPixmap picture(const char* name);

} // namespace velmora::ui
