/*
 * Catches what event handlers throw and passes it to the failure handler.
 */
#include "ui/guarded_application.h"

namespace velmora::ui {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!m_handler)
            throw;
        if (!m_failed) {
            // Set before the call, because the handler's own events may re-enter notify.
            m_failed = true;
            m_handler();
        }
        return true;
    }
}

} // namespace velmora::ui
