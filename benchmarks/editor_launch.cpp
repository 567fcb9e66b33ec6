// The editor as a user starts it with a save, ending by itself as soon as its main window is ready to work in, so
// that the whole launch (the process, the toolkit, the open, the window) can be timed from outside against cp.
// It starts as velmora-editor does (its application object, its desktop identity and icon, the signal clean-up),
// so that none of the editor's own start is left out of the timing.
// Usage: velmora_editor_launch [--exit-at-ready] SAVE
// --exit-at-ready ends the process the moment the window is ready, without closing it, so that a timing from outside
// ends where the user could start to work; the component files stay beside the save then, for the caller to remove.
// A save that does not open, or a window not ready within a minute, ends the run with 1.

#include "main_window_ready.h"
#include "shell/shell.h"
#include "ui/desktop_identity.h"
#include "ui/guarded_application.h"
#include "ui/qt_ui.h"
#include "workspace/signal_cleanup.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    velmora::ui::GuardedApplication app(argc, argv);
    velmora::ui::identifyToDesktop();
    QStringList args = QApplication::arguments().mid(1);
    const bool exitAtReady = !args.isEmpty() && args.front() == QStringLiteral("--exit-at-ready");
    if (exitAtReady)
        args.removeFirst();
    if (args.size() != 1) {
        std::fputs("usage: velmora_editor_launch [--exit-at-ready] SAVE\n", stderr);
        return 2;
    }
    velmora::signal_cleanup::install();
    velmora::ui::QtUi ui;
    velmora::shell::Shell shell(ui);
    QObject::connect(&shell, &velmora::shell::Shell::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    app.setFailureHandler([&shell] { shell.abandon(); });
    // Also out of a message box that the open or another copy's lock may show, which nobody will answer.
    QTimer::singleShot(60000, [] {
        std::fputs("velmora_editor_launch: the main window was not ready within a minute\n", stderr);
        std::_Exit(1);
    });
    shell.start(args[0]);
    if (!shell.mainWindow()) {
        std::fputs("velmora_editor_launch: the save did not open\n", stderr);
        return 1;
    }
    MainWindowReadiness readiness(shell.mainWindow());
    int status = 1; // until the main window has been seen ready
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!readiness.ready())
            return;
        ready.stop();
        if (exitAtReady)
            std::_Exit(0);
        status = 0;
        shell.mainWindow()->close(); // no edits, so it closes at once and the run ends as a user's would
    });
    ready.start(0);
    app.exec();
    return status;
}
