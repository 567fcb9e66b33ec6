#pragma once

#include <cstdint>

class QWidget;

namespace velmora::ui {

// What a window's frame offers the user. Qt's window flags say only which buttons to draw, and an X11 window manager
// such as openbox keeps moving and every title-bar button unless the Motif hints forbid them.
struct WindowFrame {
    bool border = true;   // drawn by the window manager; false for a window that draws its own
    bool titleBar = true;
    bool movable = false;
    bool resizable = false;
    bool closeBox = false;
    bool minimiseBox = false;
    bool maximiseBox = false;
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// The _MOTIF_WM_HINTS property of a window with that frame: flags, functions, decorations, input mode, status.
struct MotifWmHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::int32_t inputMode = 0;
    std::uint32_t status = 0;
    friend bool operator==(const MotifWmHints&, const MotifWmHints&) = default;
};
MotifWmHints motifWmHints(const WindowFrame& frame);

// Gives the top-level window that frame each time it is shown, before the window manager sees it: Qt writes the
// hints anew whenever the window's flags change, and a change of flags hides the window. Only X11 has the hints;
// elsewhere the window's flags alone decide.
void keepFrame(QWidget* window, const WindowFrame& frame);

// The frame keepFrame gave the window, if any.
const WindowFrame* frameOf(const QWidget* window);

} // namespace velmora::ui
