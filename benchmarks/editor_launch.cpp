// The editor as a user starts it with a save, ending by itself as soon as its main window is ready to work in, so
// that the whole launch (the process, the toolkit, the open, the window) can be timed from outside against cp.
// Usage: velmora_editor_launch [--exit-at-ready] SAVE
// --exit-at-ready ends the process the moment the window is ready, without closing it, so that a timing from outside
// ends where the user could start to work; the component files stay beside the save then, for the caller to remove.

#include "main_window_ready.h"
#include "shell/shell.h"
#include "ui/qt_ui.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-editor"));
    QStringList args = QApplication::arguments().mid(1);
    const bool exitAtReady = !args.isEmpty() && args.front() == QStringLiteral("--exit-at-ready");
    if (exitAtReady)
        args.removeFirst();
    if (args.size() != 1) {
        std::fputs("usage: velmora_editor_launch [--exit-at-ready] SAVE\n", stderr);
        return 2;
    }
    velmora::ui::QtUi ui;
    velmora::shell::Shell shell(ui);
    QObject::connect(&shell, &velmora::shell::Shell::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    int status = 1; // until the main window has been seen ready
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!mainWindowReady(shell.mainWindow()))
            return;
        ready.stop();
        if (exitAtReady)
            std::_Exit(0);
        status = 0;
        shell.mainWindow()->close(); // no edits, so it closes at once and the run ends as a user's would
    });
    ready.start(0);
    shell.start(args[0]);
    app.exec();
    return status;
}
