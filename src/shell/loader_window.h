#pragma once

#include "shell/loader_form.h"
#include "ui/ui_adapter.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace velmora::shell {

// frmLoader: the first window; it asks for a save and hands over to the main window once one is open.
class LoaderWindow : public QDialog {
    Q_OBJECT
public:
    LoaderWindow(Workspace& workspace, ui::UiAdapter& ui);

    // Start window load.
    void onLoad(bool anotherInstanceRunning);
    // cmdOpen and mnuOpen: the file dialog, then the chosen save.
    void openFromDialog();
    // The rest of an open once a file is chosen (or the dialog cancelled); true when the save is open.
    bool openChosen(const std::optional<QString>& path);
    void centreOnScreen();
    // The widgets, made when the window first shows: a save given at the start opens without it ever showing.
    void setVisible(bool visible) override;

signals:
    void opened();
    void closed();

protected:
    void reject() override {} // Esc must not hide the only window and leave the program running unseen
    void closeEvent(QCloseEvent* event) override;
    // A save dropped on the window opens as if chosen in the dialog.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildContent();

    bool m_built = false;
    LoaderForm m_form;
    ui::UiAdapter& m_ui;
};

} // namespace velmora::shell
