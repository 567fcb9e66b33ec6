#pragma once

#include "shell/loader_window.h"
#include "shell/main_window.h"
#include "ui/ui_adapter.h"
#include "workspace/process_lock.h"
#include "workspace/workspace.h"

#include <QObject>

#include <memory>

namespace velmora::shell {

// One run of the editor: the workspace, the start window and, once a save is open, the main window.
class Shell : public QObject {
    Q_OBJECT
public:
    // Copies of the editor that share a lock path see each other.
    Shell(ui::UiAdapter& ui, const QString& instanceLockPath = defaultInstanceLockPath());
    ~Shell() override;

    static QString defaultInstanceLockPath();

    // The start window's load, then the start window.
    void start();
    // The start window's load, then the save opened as if chosen in its dialog; the start window shows only when
    // that fails.
    void start(const QString& savePath);

    Workspace& workspace() { return m_workspace; }
    LoaderWindow& loaderWindow() { return *m_loader; }
    MainWindow* mainWindow() { return m_main.get(); }
    bool finished() const { return m_finished; }

    // After a fault that left the windows in no state to go on: the component files are deleted, the general
    // message shown, every window closed and the run ended.
    void abandon();
    bool abandoned() const { return m_abandoned; }

signals:
    // The run is over: every window is closed.
    void ended();

private:
    void load();
    void showLoader();
    void showMainWindow();
    void mainWindowClosed();
    // The run goes on with another save: the main window closes, then the save opens as if chosen at the start.
    void openInstead(const QString& savePath);
    void finish();

    ui::UiAdapter& m_ui;
    QString m_instanceLockPath;
    ProcessLock m_instanceLock;
    Workspace m_workspace;
    std::unique_ptr<LoaderWindow> m_loader;
    std::unique_ptr<MainWindow> m_main;
    bool m_finished = false;
    bool m_abandoned = false;
    bool m_abandoning = false;
    bool m_replacing = false;
};

} // namespace velmora::shell
