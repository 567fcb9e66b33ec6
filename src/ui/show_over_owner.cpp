/*
 * Shows a window and brings it forward; show alone would not raise one that is already visible.
 */
#include "ui/show_over_owner.h"

#include <QWidget>

namespace velmora::ui {

void showOverOwner(QWidget* window)
{
    if (!window->isVisible())
        if (QWidget* owner = window->parentWidget())
            window->move(owner->frameGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace velmora::ui
