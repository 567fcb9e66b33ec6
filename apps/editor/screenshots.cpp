// Pictures of the start window, of the main window after a search, of the three editor tabs for a player and for
// a non-player, of the preference selectors in use, of a squad listing, of the scout window, of the club search and
// of the club window for a club with both stadiums and one with none, of the unsaved changes that the club edits and
// a Player Functions item leave, of the progress box and of the About box, for looking at the layout on a real
// display server (scripts/screenshots.sh runs this under Xvfb). Every window is driven through its own controls, as
// a user drives it. The start, main, scout and club windows and the About box are also taken with the frame a window
// manager drew, and what the window manager lets the user do with each window is read back from the X server.
#include "changes/changes_window.h"
#include "club/club_window.h"
#include "records/cp1252.h"
#include "records/records.h"
#include "scout/scout_window.h"
#include "shell/recon_window.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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

// The window with its frame inside the room the screen leaves it, or why not.
bool fitsTheScreen(QWidget* w)
{
    const QRect room = w->screen()->availableGeometry();
    if (room.contains(w->frameGeometry()))
        return true;
    std::fprintf(stderr, "%s does not fit the screen: %dx%d%+d%+d in %dx%d%+d%+d\n", qPrintable(w->objectName()),
                 w->frameGeometry().width(), w->frameGeometry().height(), w->frameGeometry().x(),
                 w->frameGeometry().y(), room.width(), room.height(), room.x(), room.y());
    return false;
}

bool save(QWidget* w, const QDir& out, const char* name)
{
    const QString path = out.filePath(QString::fromLatin1(name));
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    bool ok = fitsTheScreen(w);
    // A window that scrolls on a small screen is also taken scrolled to its far corner, the rest of it.
    auto* area = w->findChild<QScrollArea*>(QStringLiteral("screenFit"), Qt::FindDirectChildrenOnly);
    if (area && (area->horizontalScrollBar()->maximum() > 0 || area->verticalScrollBar()->maximum() > 0)) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        settle();
        const QString scrolled = QString(path).replace(QLatin1String(".png"), QLatin1String("-scrolled.png"));
        if (w->grab().save(scrolled)) {
            std::printf("%s\n", qPrintable(scrolled));
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(scrolled));
            ok = false;
        }
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
    return ok;
}

// What the window manager was told about the window's frame and what it lets the user do with it, read back from the
// X server while the window shows: frame-OBJECTNAME.txt, for scripts/screenshots.sh to hold against what the window
// must allow.
bool saveFrameProperties(QWidget* w, const QDir& out)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()),
                                          QStringLiteral("_MOTIF_WM_HINTS"), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    const QString path = out.filePath(QStringLiteral("frame-%1.txt").arg(w->objectName()));
    QFile file(path);
    if (!xprop.waitForFinished(10000) || xprop.exitStatus() != QProcess::NormalExit || xprop.exitCode() != 0
        || !file.open(QIODevice::WriteOnly) || file.write(xprop.readAllStandardOutput()) < 0) {
        std::fprintf(stderr, "cannot read the frame of %s into %s\n", qPrintable(w->objectName()), qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The window with the frame the window manager drew around it, as the screen shows it: which buttons its title bar
// got. Without a window manager the frame is the window itself.
bool saveFramed(QWidget* w, const QDir& out, const char* name)
{
    w->raise();
    settle();
    const QRect frame = w->frameGeometry();
    const QString path = out.filePath(QString::fromLatin1(name));
    if (!w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return saveFrameProperties(w, out);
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
    tabs->setCurrentIndex(0);
    return ok;
}

// The control of that name on the main window's tabs, not on the club or scout window.
template <class T>
T* onTabs(velmora::shell::MainWindow* main, const char* name)
{
    return main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->findChild<T*>(QLatin1String(name));
}

// A row of a preference list chosen for both selectors, and a club search into the match list.
bool takePreferenceSelectors(velmora::shell::MainWindow* main, const QDir& out)
{
    main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    onTabs<QListWidget>(main, "lstFavStaff")->setCurrentRow(1);
    onTabs<QListWidget>(main, "lstDisClub")->setCurrentRow(0);
    onTabs<QComboBox>(main, "cmbClubs")->setEditText(QStringLiteral("rovers"));
    onTabs<QPushButton>(main, "cmdSearClub")->click();
    settle();
    const bool ok = save(main, out, "preference-selectors.png");
    main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    return ok;
}

bool takeSquadListing(velmora::shell::MainWindow* main, const QDir& out)
{
    onTabs<QPushButton>(main, "cmdListSquad")->click();
    settle();
    return save(main, out, "squad-listing.png");
}

bool takeScout(velmora::shell::MainWindow* main, const QDir& out)
{
    main->findChild<QPushButton*>(QStringLiteral("cmdScout"))->click();
    velmora::ScoutWindow* scout = main->scoutWindow();
    if (!scout || !waitExposed(scout)) {
        std::fputs("the scout window did not show\n", stderr);
        return false;
    }
    settle();
    bool ok = save(scout, out, "scout-window.png");
    ok = saveFramed(scout, out, "framed-scout-window.png") && ok;
    scout->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    return ok;
}

// Finds the club by its whole name in the club search, chooses its row and presses "Edit ...".
velmora::ClubWindow* openClub(velmora::shell::MainWindow* main, const QString& name)
{
    main->findChild<QComboBox*>(QStringLiteral("cmbSearClub"))->setEditText(name);
    main->findChild<QPushButton*>(QStringLiteral("cmdFindClub"))->click();
    auto* results = main->findChild<QListWidget*>(QStringLiteral("lstClubs"));
    const QList<QListWidgetItem*> rows = results->findItems(name, Qt::MatchExactly);
    if (rows.isEmpty())
        return nullptr;
    results->setCurrentItem(rows.front());
    main->findChild<QPushButton*>(QStringLiteral("cmdEditClub"))->click();
    velmora::ClubWindow* window = main->clubWindow();
    return window && waitExposed(window) ? window : nullptr;
}

void closeClub(velmora::ClubWindow* window)
{
    window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
}

// The club search for the club of the longest name, then the club window for a club with a main and a reserve
// stadium, and for one whose stadiums the window itself unlinked, opened afresh. Nothing is saved.
bool takeClubs(velmora::shell::MainWindow* main, velmora::Workspace& ws, const QDir& out)
{
    namespace c = velmora::club_fields;
    std::optional<std::int32_t> both, reserveless;
    QString longest;
    for (std::int32_t i = 0; i < ws.ClubCount(); ++i) {
        const auto club = ws.read<velmora::ClubRecord>(i);
        if (!club)
            continue;
        const QString name = QString::fromStdString(velmora::cp1252::toUtf8(club->text(c::LongName)));
        if (name.size() > longest.size())
            longest = name;
        const bool main = club->get(c::MainStadium) >= 0, reserve = club->get(c::ReserveStadium) >= 0;
        if (main && reserve && !both)
            both = i;
        if (main && !reserve && !reserveless && i > 0)
            reserveless = i;
    }
    if (!both || !reserveless) {
        std::fputs("the save has no club with both stadiums, or none with only a main one\n", stderr);
        return false;
    }
    const auto nameOf = [&ws](std::int32_t i) {
        return QString::fromStdString(velmora::cp1252::toUtf8(ws.read<velmora::ClubRecord>(i)->text(c::LongName)));
    };

    bool ok = true;
    velmora::ClubWindow* window = openClub(main, longest);
    if (window) {
        closeClub(window);
        settle();
        ok = save(main, out, "club-search.png") && ok;
    }
    window = openClub(main, nameOf(*both));
    if (!window) {
        std::fputs("the club window did not show\n", stderr);
        return false;
    }
    settle();
    ok = save(window, out, "club-window-two-stadiums.png") && ok;
    ok = saveFramed(window, out, "framed-club-window.png") && ok;
    closeClub(window);

    window = openClub(main, nameOf(*reserveless));
    if (!window)
        return false;
    window->findChild<QLineEdit*>(QStringLiteral("txtStaLongName"))->setText(QStringLiteral("<Unknown>"));
    window->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
    closeClub(window);
    window = openClub(main, nameOf(*reserveless));
    if (!window)
        return false;
    settle();
    ok = save(window, out, "club-window-no-stadiums.png") && ok;
    closeClub(window);
    return ok;
}

// "Morale = 20" over the shown person's squad beside the club edits, then "Show &Changes..." from the "&File" menu.
bool takeChanges(velmora::shell::MainWindow* main, const QDir& out)
{
    main->findChild<QAction*>(QStringLiteral("mnuMorale"))->trigger();
    main->findChild<QAction*>(QStringLiteral("mnuShowChanges"))->trigger();
    velmora::ChangesWindow* window = main->changesWindow();
    if (!window || !waitExposed(window)) {
        std::fputs("the changes window did not show\n", stderr);
        return false;
    }
    settle();
    const bool ok = save(window, out, "changes-window.png") && saveFrameProperties(window, out);
    window->hide();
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
    ok = saveFramed(&loader, out, "framed-start-window.png") && ok;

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
    ok = saveFramed(main, out, "framed-main-window.png") && ok;

    for (const bool player : {true, false}) {
        const auto staff = firstPerson(shell.workspace(), player);
        if (!staff) {
            std::fprintf(stderr, "the save has no %s with club, second nation and preferences\n",
                         player ? "player" : "non-player");
            ok = false;
            continue;
        }
        ok = showAndTake(main, *staff, out, player ? "player" : "nonplayer") && ok;
        if (player)
            ok = takePreferenceSelectors(main, out) && takeSquadListing(main, out) && ok;
    }
    ok = takeScout(main, out) && ok;
    ok = takeClubs(main, shell.workspace(), out) && ok;
    ok = takeChanges(main, out) && ok;

    auto* recon = main->findChild<velmora::shell::ReconWindow*>(QStringLiteral("frmRecon"));
    recon->showOverOwner();
    waitExposed(recon);
    settle();
    ok = save(recon, out, "progress-window.png") && ok;
    ok = saveFrameProperties(recon, out) && ok;
    recon->hide();

    main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout") && waitExposed(w)) {
            settle();
            ok = save(w, out, "about-box.png") && ok;
            ok = saveFramed(w, out, "framed-about-box.png") && ok;
            w->close();
        }

    main->close();
    for (const QString& m : ui.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m));
    return ok ? 0 : 1;
}
