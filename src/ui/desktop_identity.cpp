/*
 * Builds one icon from a picture per size and sets it application-wide with the desktop name.
 */
#include "ui/desktop_identity.h"

#include "ui/pictures.h"

#include <QGuiApplication>

namespace velmora::ui {

QIcon applicationIcon()
{
    QIcon icon;
    // A size of 16 asks for icons/velmora-editor-16.png.
    for (const int size : IconSizes)
        icon.addPixmap(picture(QStringLiteral("icons/velmora-editor-%1.png").arg(size).toLatin1().constData()));
    return icon;
}

void identifyToDesktop()
{
    QGuiApplication::setApplicationName(QLatin1String(DesktopName));
    // Qt expects the desktop entry's name without its .desktop suffix.
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopName));
    QGuiApplication::setWindowIcon(applicationIcon());
}

} // namespace velmora::ui
