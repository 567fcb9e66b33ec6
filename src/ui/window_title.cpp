/*
 * Puts a save's file name before a window's caption and keeps the plain caption in a dynamic
 * property, so that naming the window again replaces the old file name instead of stacking both.
 */
#include "ui/window_title.h"

#include <QFileInfo>
#include <QVariant>
#include <QWidget>

namespace velmora::ui {
namespace {

constexpr const char* CaptionProperty = "velmoraCaption";

} // namespace

void nameSaveInTitle(QWidget* window, const QString& savePath)
{
    const QString caption = captionOf(window);
    window->setProperty(CaptionProperty, caption);
    window->setWindowTitle(QFileInfo(savePath).fileName() + QStringLiteral(" \u2014 ") + caption);
}

QString captionOf(const QWidget* window)
{
    const QVariant caption = window->property(CaptionProperty);
    return caption.isValid() ? caption.toString() : window->windowTitle();
}

} // namespace velmora::ui
