// Pictures of the start window, of the main window after a search and of the progress box, for looking at the
// layout on a real display server (scripts/screenshots.sh runs this under Xvfb).
#include "shell/recon_window.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

namespace {

bool waitExposed(QWidget* w)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (w->windowHandle() && w->windowHandle()->isExposed())
            return true;
    }
    return false;
}

void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool save(QWidget* w, const QDir& out, const char* name)
{
    const QString path = out.filePath(QString::fromLatin1(name));
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 2 || args.size() > 3) {
        std::fputs("usage: velmora-screenshots OUTDIR SAVE [SEARCH]\n", stderr);
        return 2;
    }
    const QDir out(args[0]);
    const QString search = args.size() == 3 ? args[2] : QStringLiteral("tor");
    QTemporaryDir lockDir;

    velmora::ui::ScriptedUi ui;
    velmora::shell::Shell shell(ui, lockDir.filePath(QStringLiteral("editor.lock")));
    shell.start();
    auto& loader = shell.loaderWindow();
    if (!waitExposed(&loader))
        return 1;
    settle();
    bool ok = save(&loader, out, "start-window.png");

    ui.setNextFileName(args[1]);
    loader.findChild<QPushButton*>(QStringLiteral("cmdOpen"))->click();
    auto* main = shell.mainWindow();
    if (!main || !waitExposed(main)) {
        std::fprintf(stderr, "the save did not open: %s\n", qPrintable(ui.messages().join(QLatin1Char('\n'))));
        return 1;
    }
    main->findChild<QComboBox*>(QStringLiteral("cmbSearch"))->setEditText(search);
    main->findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
    settle();
    ok = save(main, out, "main-window.png") && ok;

    auto* recon = main->findChild<velmora::shell::ReconWindow*>(QStringLiteral("frmRecon"));
    recon->showOverOwner();
    waitExposed(recon);
    settle();
    ok = save(recon, out, "progress-window.png") && ok;
    recon->hide();

    main->close();
    for (const QString& m : ui.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m));
    return ok ? 0 : 1;
}
