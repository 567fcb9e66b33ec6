#include "shell/shell.h"

#include "ui/text_codec.h"

namespace velmora::shell {

Shell::Shell(ui::UiAdapter& ui, const QString& instanceLockPath)
    : m_ui(ui), m_instanceLockPath(instanceLockPath), m_loader(std::make_unique<LoaderWindow>(m_workspace, ui))
{
    connect(m_loader.get(), &LoaderWindow::opened, this, &Shell::showMainWindow);
    connect(m_loader.get(), &LoaderWindow::closed, this, [this] {
        if (!m_main)
            finish();
    });
}

Shell::~Shell()
{
    // A run ended by other means than the main window (a logout, the application quitting) cleans up all the same.
    if (m_main && !m_main->form().exited())
        m_main->form().exit();
}

QString Shell::defaultInstanceLockPath()
{
    return ui::fromPath(ProcessLock::folder() / "editor.lock");
}

void Shell::load()
{
    // The system lets the lock go when a copy ends, crashed or not, so only a live copy counts.
    const bool another = m_instanceLock.take(ui::toPath(m_instanceLockPath)) == ProcessLock::Result::HeldElsewhere;
    m_loader->onLoad(another);
}

void Shell::start()
{
    load();
    showLoader();
}

void Shell::showLoader()
{
    m_loader->centreOnScreen();
    m_loader->show();
    m_loader->activateWindow();
}

void Shell::start(const QString& savePath)
{
    load();
    if (!m_loader->openChosen(savePath))
        showLoader();
}

void Shell::showMainWindow()
{
    m_loader->hide();
    m_main = std::make_unique<MainWindow>(m_workspace, m_ui);
    connect(m_main.get(), &MainWindow::closed, this, &Shell::mainWindowClosed);
    // Queued: the main window goes away here, which it cannot while its own handler runs.
    connect(m_main.get(), &MainWindow::saveDropped, this, &Shell::openInstead, Qt::QueuedConnection);
    m_main->centreOnScreen();
    m_main->show();
    m_main->activateWindow();
}

void Shell::openInstead(const QString& savePath)
{
    if (!m_main || m_finished)
        return;
    m_replacing = true;
    m_main->close();
    m_replacing = false;
    m_main.reset();
    if (!m_loader->openChosen(savePath))
        showLoader();
}

void Shell::mainWindowClosed()
{
    if (m_replacing)
        return;
    m_loader->close();
    finish();
}

void Shell::abandon()
{
    if (m_abandoned)
        return;
    m_abandoned = true;
    m_abandoning = true; // the run ends once the message was seen
    // The way out "&Exit" takes, which also empties the windows' views of the workspace; then whatever that left.
    if (m_main)
        m_main->close();
    if (!m_main || !m_main->form().exited())
        m_workspace.CloseWorkspace();
    m_ui.showMessage(nullptr, QString::fromUtf8(OpenErrorMessage));
    m_loader->close();
    m_abandoning = false;
    finish();
}

void Shell::finish()
{
    if (m_finished || m_abandoning)
        return;
    m_finished = true;
    emit ended();
}

} // namespace velmora::shell
