#pragma once

#include "shell/main_window.h"

#include <QWindow>

// The moment a user can work: the main window shown on screen, enabled, its reference lists filled.
inline bool mainWindowReady(velmora::shell::MainWindow* main)
{
    return main && main->isVisible() && main->isEnabled() && main->windowHandle() && main->windowHandle()->isExposed()
        && main->form().listsFilled();
}
