#include "shell/shell.h"
#include "ui/desktop_identity.h"
#include "ui/guarded_application.h"
#include "ui/qt_ui.h"
#include "workspace/signal_cleanup.h"

#include "build_settings.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Usage = "usage: velmora-editor [SAVE]\n";
constexpr const char* HelpText =
    "Opens SAVE, a saved game of Velmora, in the editor; without SAVE the start window asks for one.\n"
    "\n"
    "Options:\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "velmora-cli runs the editor's operations from the command line.\n";

} // namespace

int main(int argc, char* argv[])
{
    // Answered before the application is made, so that they work without a display (help2man, scripts).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("velmora-editor %s\n", velmora::settings::Version);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: velmora-editor [SAVE]\n\n%s\n\n%s", velmora::settings::Description, HelpText);
        return 0;
    }

    velmora::ui::GuardedApplication app(argc, argv);
    velmora::ui::identifyToDesktop();

    // QApplication has taken its own options out; what is left is the save, if any.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && (args[0].isEmpty() || args[0].startsWith('-')))) {
        std::fputs(Usage, stderr);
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
