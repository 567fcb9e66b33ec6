#include "ui/qt_ui.h"

#include "ui/message_box_text.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSettings>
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

bool QtUi::ask(QWidget* owner, const QString& question)
{
    QWidget* parent = owner && owner->isVisible() ? owner : nullptr;
    QMessageBox box(QMessageBox::Question, messageTitle(owner), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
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
    // The entries are named by their names alone: the pattern that matches any letter case is no sight for a user.
    const QString path = QFileDialog::getOpenFileName(owner, request.title, request.initialFolder, request.filter,
                                                      nullptr, QFileDialog::HideNameFilterDetails);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

namespace {

// In a file of the editor's own, in the same place on every system, rather than Windows' registry.
struct EditorSettings : QSettings {
    EditorSettings()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velmora"),
                    QStringLiteral("velmora-editor"))
    {
    }
};
const QString FolderKey = QStringLiteral("open/folder");

} // namespace

QString QtUi::rememberedFolder()
{
    return EditorSettings().value(FolderKey).toString();
}

void QtUi::rememberFolder(const QString& folder)
{
    // Writing the file waits for the disk twice (its lock, then the file): a folder already kept costs only a read.
    EditorSettings settings;
    if (settings.value(FolderKey).toString() != folder)
        settings.setValue(FolderKey, folder);
}

void QtUi::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace velmora::ui
