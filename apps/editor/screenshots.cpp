// Pictures of the start window, of the main window after a search, of the three editor tabs for a player and for
// a non-player, and of the progress box, for looking at the layout on a real display server
// (scripts/screenshots.sh runs this under Xvfb).
#include "records/records.h"
#include "shell/recon_window.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <optional>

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

// The first person of the kind with a club and a second nation, so that every box has something to show; from
// index 100 on, since a search text needs three characters.
std::optional<std::int32_t> firstPerson(velmora::Workspace& ws, bool player)
{
    namespace s = velmora::staff_fields;
    for (std::int32_t i = 100; i < ws.StaffCount(); ++i) {
        const auto staff = ws.read<velmora::StaffRecord>(i);
        if (staff && staff->isPlayer() == player && staff->get(s::Club) >= 0 && staff->get(s::SecondNation) >= 0
            && staff->get(s::PreferencesIndex) >= 0)
            return i;
    }
    return std::nullopt;
}

// Finds the person by staff index, as a user may, clicks the one result and takes each tab.
bool showAndTake(velmora::shell::MainWindow* main, std::int32_t staff, const QDir& out, const char* kind)
{
    main->findChild<QComboBox*>(QStringLiteral("cmbSearch"))->setEditText(QString::number(staff));
    main->findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
    auto* results = main->findChild<QListWidget*>(QStringLiteral("lstPlayers"));
    if (results->count() != 1) {
        std::fprintf(stderr, "staff index %d lists %d rows\n", staff, int(results->count()));
        return false;
    }
    results->setCurrentRow(0);
    auto* tabs = main->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    bool ok = true;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        settle();
        const QByteArray name = QStringLiteral("%1-tab-%2.png").arg(QLatin1String(kind)).arg(tab).toLatin1();
        ok = save(main, out, name.constData()) && ok;
    }
    // The preference choosers show only after a click on a preference row; their room is kept meanwhile.
    if (QLatin1String(kind) == QLatin1String("player")) {
        const char* choosers[] = {"cmbClubs", "cmdSearClub", "cmdSet2", "cmbPlayers", "cmdSearPlayr", "cmdSet"};
        for (const char* name : choosers)
            main->findChild<QWidget*>(QLatin1String(name))->show();
        settle();
        ok = save(main, out, "preference-choosers.png") && ok;
        for (const char* name : choosers)
            main->findChild<QWidget*>(QLatin1String(name))->hide();
    }
    tabs->setCurrentIndex(0);
    return ok;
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

    for (const bool player : {true, false}) {
        const auto staff = firstPerson(shell.workspace(), player);
        if (!staff) {
            std::fprintf(stderr, "the save has no %s with club, second nation and preferences\n",
                         player ? "player" : "non-player");
            ok = false;
            continue;
        }
        ok = showAndTake(main, *staff, out, player ? "player" : "nonplayer") && ok;
    }

    auto* recon = main->findChild<velmora::shell::ReconWindow*>(QStringLiteral("frmRecon"));
    recon->showOverOwner();
    waitExposed(recon);
    settle();
    ok = save(recon, out, "progress-window.png") && ok;
    recon->hide();

    main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout") && waitExposed(w)) {
            settle();
            ok = save(w, out, "about-box.png") && ok;
            w->close();
        }

    main->close();
    for (const QString& m : ui.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m));
    return ok ? 0 : 1;
}
