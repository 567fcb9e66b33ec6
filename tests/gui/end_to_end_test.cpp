// A user's whole road through the real windows, from the start window to the way out: open a sample save, find and
// change a person, list the squad, run a Player Functions item, change a preference, find, change and commit a
// club, scout, save, exit. Then the save must be the original with exactly those edits, worked out here from the
// original bytes at the offsets of the save format; the backup must be the original; no component file may be left.
#include "sample/sample_world.h"
#include "scout/scout_window.h"
#include "club/club_window.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"
#include "window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace gui_test;

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void aUsersWholeRoad();
};

namespace {

// Into a box as a user types: a click, which selects all of a box with that rule, then the keys over what is
// selected.
void typeOver(QLineEdit* box, const char* keys)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, QLatin1String(keys));
}

void typeOver(QComboBox* box, const QString& keys)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, keys);
}

} // namespace

void EndToEndTest::aUsersWholeRoad()
{
    QTemporaryDir dir, lockDir;
    QVERIFY(dir.isValid() && lockDir.isValid());
    const auto made = velmora::MakeSampleSave({.staff = 600, .seed = 21, .stadiums = 40, .edgeCases = true});
    const QByteArray original(reinterpret_cast<const char*>(made.data()), qsizetype(made.size()));
    const QString path = dir.filePath(QStringLiteral("league.sav"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(original), original.size());
    }
    const SaveBytes save(original);
    SaveBytes expected(original);

    // The person: a player with a club and preferences, a member of the club's squad, not its manager.
    int person = -1;
    for (int i = 100; i < save.count(Staff) && person < 0; ++i) {
        const int club = save.s32(Staff, i, ClubAt);
        if (save.playerOf(i) >= 0 && club >= 0 && save.s32(Staff, i, PreferencesAt) >= 0
            && save.u8(Staff, i, JobAt) != 5 && save.squadMembers(club).contains(i))
            person = i;
    }
    QVERIFY(person >= 0);
    const int player = save.playerOf(person);
    const int club = save.s32(Staff, person, ClubAt);
    const int preferences = save.s32(Staff, person, PreferencesAt);

    velmora::ui::ScriptedUi ui;
    velmora::shell::Shell shell(ui, lockDir.filePath(QStringLiteral("editor.lock")));
    shell.start();
    QWidget* loader = &shell.loaderWindow();
    QVERIFY(QTest::qWaitForWindowActive(loader));
    ui.setNextFileName(path);
    QTest::keyClick(loader, Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(shell.mainWindow() && shell.mainWindow()->isVisible());
    velmora::shell::MainWindow* main = shell.mainWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTRY_VERIFY(main->form().listsFilled());
    // A box of the tabs, its tab made the current one, as a user must before clicking into it.
    const auto box = [main](const char* name) { return onItsTab<QLineEdit>(main, QLatin1String(name)); };
    auto* lstPlayers = control<QListWidget>(main, "lstPlayers");
    auto* lblID = control<QLabel>(main, "lblID");

    // Find the person by staff index and show them.
    auto* cmbSearch = control<QComboBox>(main, "cmbSearch");
    typeOver(cmbSearch, QString::number(person));
    QTest::keyClick(cmbSearch, Qt::Key_Return);
    QCOMPARE(rowsOf(lstPlayers), QStringList{save.fullName(person)});
    clickRow(lstPlayers, 0);
    QCOMPARE(lblID->text(), QString::number(person));

    // Caps and Stamina changed, then "&Update". The commit writes a registration as 0 or 2.
    typeOver(box("txtCaps"), "42");
    typeOver(box("txtAtt(33)"), "18");
    QTest::keyClick(main, Qt::Key_U, Qt::AltModifier);
    // A mnemonic clicks once the event loop runs.
    auto* cmdSave = control<QPushButton>(main, "cmdSave");
    QTRY_VERIFY(cmdSave->isEnabled());
    expected.set(Staff, person, CapsAt, 1, 42);
    expected.set(Staff, person, EuropeAt, 1, save.u8(Staff, person, EuropeAt) == 0 ? 0 : 2);
    expected.set(Players, player, AttributesAt + 33, 1, 18);

    // The squad listed, the person's own row chosen.
    control<QPushButton>(main, "cmdListSquad")->click();
    const QList<int> squad = save.squadMembers(club);
    QCOMPARE(lstPlayers->count(), squad.size());
    QCOMPARE(lstPlayers->currentRow(), int(squad.indexOf(person)));

    // "Morale = 20" over that squad.
    control<QAction>(main, "mnuMorale")->trigger();
    for (const int member : squad)
        if (const int p = save.playerOf(member); p >= 0)
            expected.set(Players, p, MoraleAt, 1, 20);
    QCOMPARE(box("txtMorale")->text(), QStringLiteral("20"));

    // The third disliked person becomes the one a search by staff index lists (the first of that name).
    control<QTabWidget>(main, "SSTab1")->setCurrentIndex(2);
    clickRow(control<QListWidget>(main, "lstDisStaff"), 2);
    auto* cmbPlayers = control<QComboBox>(main, "cmbPlayers");
    QCOMPARE(QApplication::focusWidget(), cmbPlayers);
    const int wanted = 150;
    QVERIFY(wanted != person && wanted < save.count(Staff));
    typeOver(cmbPlayers, QString::number(wanted));
    QTest::keyClick(cmbPlayers, Qt::Key_Return);
    auto* lstMatches = control<QListWidget>(main, "lstMatches");
    QCOMPARE(rowsOf(lstMatches), QStringList{save.fullName(wanted)});
    clickRow(lstMatches, 0);
    int chosen = 0;
    while (save.fullName(chosen).compare(save.fullName(wanted), Qt::CaseInsensitive) != 0)
        ++chosen;
    control<QPushButton>(main, "cmdSet")->click();
    expected.set(Preferences, preferences, DislikedStaffAt + 8, 4, chosen);

    // A club with a main stadium, found by the first letters of its name, opened with a double click, its average
    // attendance and its stadium's capacity changed and committed, the window closed.
    int clubToEdit = -1;
    for (int c = 1; c < save.count(Clubs) && clubToEdit < 0; ++c) {
        const QString start = save.clubName(c).left(4);
        if (save.s32(Clubs, c, MainStadiumAt) >= 0
            && std::all_of(start.begin(), start.end(), [](QChar ch) { return ch.isLetter() && ch.unicode() < 128; }))
            clubToEdit = c;
    }
    QVERIFY(clubToEdit > 0);
    const QString clubName = save.clubName(clubToEdit);
    auto* cmbSearClub = control<QComboBox>(main, "cmbSearClub");
    typeOver(cmbSearClub, clubName.left(4));
    QTest::keyClick(cmbSearClub, Qt::Key_Return);
    auto* lstClubs = control<QListWidget>(main, "lstClubs");
    const int row = int(rowsOf(lstClubs).indexOf(clubName));
    QVERIFY(row >= 0);
    // A double click: the window system's first click, then its double click.
    clickRow(lstClubs, row);
    const QPoint onRow = lstClubs->visualItemRect(lstClubs->item(row)).center();
    QTest::mouseDClick(lstClubs->viewport(), Qt::LeftButton, {}, onRow);
    velmora::ClubWindow* clubWindow = main->clubWindow();
    QVERIFY(clubWindow && QTest::qWaitForWindowExposed(clubWindow));
    int opened = 0;
    while (save.clubName(opened) != clubName)
        ++opened;
    QCOMPARE(control<QLineEdit>(clubWindow, "txtLongName")->text(), clubName);
    typeOver(control<QLineEdit>(clubWindow, "txtAvgAttendance"), "23456");
    typeOver(control<QLineEdit>(clubWindow, "txtStaCapacity"), "45000");
    QTest::keyClick(clubWindow, Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(Records(path, Clubs).s32(opened, AverageAttendanceAt), 23456);
    expected.set(Clubs, opened, AverageAttendanceAt, 4, 23456);
    expected.set(Stadiums, save.s32(Clubs, opened, MainStadiumAt), CapacityAt, 4, 45000);
    QTest::keyClick(clubWindow, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!clubWindow->isVisible());

    // The scout, which only finds: Vision at least 19, then a result shown.
    QVERIFY(QTest::qWaitForWindowActive(main));
    control<QPushButton>(main, "cmdScout")->click();
    velmora::ScoutWindow* scout = main->scoutWindow();
    QVERIFY(scout && QTest::qWaitForWindowExposed(scout));
    typeOver(control<QLineEdit>(scout, "txtVis(0)"), "19");
    QTest::keyClick(scout, Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(!scout->isVisible());
    QVERIFY(lstPlayers->count() > 1);
    clickRow(lstPlayers, 1);
    QVERIFY(lblID->text() != QString::number(person));

    // "Save to &Disk", then "&Exit".
    QTRY_VERIFY(main->isActiveWindow());
    QTest::keyClick(main, Qt::Key_D, Qt::AltModifier);
    auto* cmdExit = control<QPushButton>(main, "cmdExit");
    QTRY_COMPARE(cmdExit->text(), QStringLiteral("&Exit"));
    cmdExit->click();
    QTRY_VERIFY(shell.finished());

    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(left.size(), 2);
    QCOMPARE(left[0], QStringLiteral("league.sav"));
    QVERIFY2(QRegularExpression(QStringLiteral("^league\\.sav\\.\\d{8}-\\d{6}\\.bak$")).match(left[1]).hasMatch(),
             qPrintable(left[1]));
    QVERIFY(readAll(dir.filePath(left[1])) == original);
    const QByteArray saved = readAll(path);
    QCOMPARE(saved.size(), original.size());
    // Where it differs, if it does: the first byte, for a message that can be read.
    const auto differs = std::mismatch(saved.begin(), saved.end(), expected.bytes().begin());
    QVERIFY2(differs.first == saved.end(),
             qPrintable(QStringLiteral("first difference at byte %1").arg(differs.first - saved.begin())));
}

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
