#include "shell/shell.h"
#include "ui/guarded_application.h"
#include "ui/qt_ui.h"
#include "workspace/signal_cleanup.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    velmora::ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-editor"));

    // QApplication has taken its own options out; what is left is the save, if any.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && (args[0].isEmpty() || args[0].startsWith('-')))) {
        std::fputs("usage: velmora-editor [SAVE]\n", stderr);
        return 2;
    }

    velmora::signal_cleanup::install();
    velmora::ui::QtUi ui;
    velmora::shell::Shell shell(ui);
    QObject::connect(&shell, &velmora::shell::Shell::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    app.setFailureHandler([&shell] { shell.abandon(); });
    try {
        if (args.isEmpty())
            shell.start();
        else
            shell.start(args[0]);
        const int code = app.exec();
        return shell.abandoned() ? 1 : code;
    } catch (...) {
        // Opening a save given at the start runs before the event loop, outside the application's guard.
        shell.abandon();
        return 1;
    }
}
