#include "ui/qt_ui.h"

#include "ui/message_box_text.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

namespace velmora::ui {

void QtUi::showMessage(QWidget* owner, const QString& text)
{
    // A hidden owner would centre the box on nothing useful; its caption is still the box's.
    QWidget* parent = owner && owner->isVisible() ? owner : nullptr;
    QMessageBox box(QMessageBox::NoIcon, messageTitle(owner), messageBoxText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtUi::beginBusy()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::endBusy()
{
    QGuiApplication::restoreOverrideCursor();
}

std::optional<QString> QtUi::openFileName(QWidget* owner, const FileOpenRequest& request)
{
    const QString path = QFileDialog::getOpenFileName(owner, request.title, request.initialFolder, request.filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void QtUi::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace velmora::ui
