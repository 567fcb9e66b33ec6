// What the real main window does with what a user types and clicks: the boxes' typing rules, "&Update", the
// quick-set buttons, the squad listing, a preference, the Player Functions menu, the scout opened from the window and
// the club search with the club window. Expected bytes are worked out here from the component files at the offsets
// of the save format, never through the editor's own records.
#include "build_settings.h"
#include "club/club_window.h"
#include "sample/sample_world.h"
#include "scout/scout_window.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"
#include "ui/window_frame.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace gui_test;
using velmora::shell::MainWindow;

namespace {

// Keys as a user presses them: characters, and <Name> for a key that types none of its own, sent with the text X11
// gives it (Delete is "\x7f", Ctrl+A "\x01").
void pressKeys(QWidget* w, const QString& keys)
{
    // One key press: the key code, the modifiers held and the text the event carries. The text
    // matters because a typing rule that looks at it sees a control character for Delete or
    // Ctrl+A.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // Looked up by the name between the angle brackets. QHash::value gives an empty Key for a name
    // that is not here, so a misspelt name is not reported at this point.
    static const QHash<QString, Key> named = {
        {"BS", {Qt::Key_Backspace, Qt::NoModifier, "\b"}}, {"Del", {Qt::Key_Delete, Qt::NoModifier, "\x7f"}},
        {"Left", {Qt::Key_Left, Qt::NoModifier, ""}},       {"Home", {Qt::Key_Home, Qt::NoModifier, ""}},
        {"End", {Qt::Key_End, Qt::NoModifier, ""}},         {"Enter", {Qt::Key_Return, Qt::NoModifier, "\r"}},
        {"CtrlA", {Qt::Key_A, Qt::ControlModifier, "\x01"}}, {"CtrlC", {Qt::Key_C, Qt::ControlModifier, "\x03"}},
        {"CtrlX", {Qt::Key_X, Qt::ControlModifier, "\x18"}}, {"CtrlV", {Qt::Key_V, Qt::ControlModifier, "\x16"}},
    };
    // Each '<' must have its '>', and a literal '<' cannot be typed. In "12<Left><Del>" the '<' is
    // at 2 and the '>' at 7, so mid(3, 4) yields "Left"; i then becomes 7 and the loop goes on at
    // 8 with the next name.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] == QLatin1Char('<')) {
            const qsizetype close = keys.indexOf(QLatin1Char('>'), i);
            const Key key = named.value(keys.mid(i + 1, close - i - 1));
            QTest::sendKeyEvent(QTest::Click, w, key.key, key.text, key.modifiers);
            i = close;
        } else if (keys[i].unicode() > 0x7f) {
            // Characters beyond ASCII go as an event built by hand, with the character's own code
            // as the key, because QTest::keyClicks is meant for plain ASCII text.
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(keys[i].unicode()), QString(keys[i]), Qt::NoModifier);
        } else {
            QTest::keyClicks(w, QString(keys[i]));
        }
    }
}

// Builds the object name of a member of a control group: indexed("txtMental", 3) gives
// "txtMental(3)".
QString indexed(const char* group, int k) { return QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(k); }

} // namespace

// Qt Test runs all the slots on one object and calls init() and cleanup() around each test
// function and each data row. So every test gets a new save, directory and editor, while m_player
// and m_club stay as the first init() found them. That works because each init() makes the sample
// with the same settings, and hence the same people at the same indexes.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Editors are closed and opened between tests while event loops keep being run. With Qt's
    // default, closing the last window would ask the application to quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void boxesTakeKeysByTheirRules_data();
    void boxesTakeKeysByTheirRules();
    void theBoxMenusPasteAsTheKeyDoes();
    void updateWritesWhatWasTyped();
    void quickSetFillsBoxesAndMentalTwentyCommits();
    void squadListingSelectsTheShownPerson();
    void preferenceChosenThroughASearch();
    void anEmptyPreferenceRowOffersNoEarlierChoice();
    void playerFunctionsRunOverTheSquad();
    void scoutOpenedFromTheMainWindow();
    void clubSearchedEditedCommittedAndClosed();
    void clubWindowOkReadsTheSquadAgain();
    void undoAndRedoTakeAnUpdateBackAndForth();
    void eachWindowAsksForItsOwnDecorations();

private:
    // Finds a control of the main window by its object name, whichever tab is current. Reading it
    // or calling setText() or click() needs no more; for mouse clicks and keys on a tab's box use
    // boxOnItsTab().
    template <class T>
    T* mainControl(const QString& name) const
    {
        return control<T>(m_main, name);
    }
    QLineEdit* box(const QString& name) const { return mainControl<QLineEdit>(name); }
    // The tab that holds the widget, made the current one, as a user must before clicking into it.
    QLineEdit* boxOnItsTab(const QString& name) const { return onItsTab<QLineEdit>(m_main, name); }
    // Searches for the staff index and clicks the one row, as a user would.
    void showPerson(int staff);
    // Makes a new Records from the component file at each call. A copy taken before an action
    // therefore keeps the old bytes, and the tests set the expected edits in it and compare it
    // with a second call made afterwards.
    Records file(Entry e) const { return Records(m_path, e); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // The save as it was before the editor opened it, including the goals set in init(). Edits
    // made by a test do not show here, so it supplies the original values.
    std::unique_ptr<SaveBytes> m_save;
    // A player with a club and preferences, in the club's squad after at least one other member.
    int m_player = -1;
    // The club of m_player, found together with it.
    int m_club = -1;
    // Declared before m_shell so that it is destroyed after the shell that uses it.
    velmora::ui::ScriptedUi m_ui;
    std::unique_ptr<velmora::shell::Shell> m_shell;
    // Set by openInEditor() and stale once cleanup() has reset the shell; do not keep it across
    // tests.
    MainWindow* m_main = nullptr;
};

// Makes the save, picks the person the tests use and opens the editor on it. A failed check here
// makes Qt Test skip the test function.
void MainWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const auto made = velmora::MakeSampleSave({.staff = 400, .seed = 5, .stadiums = 40, .edgeCases = true});
    // This QByteArray constructor copies the bytes, so the save does not depend on the vector it
    // was made from.
    m_save = std::make_unique<SaveBytes>(
        QByteArray(reinterpret_cast<const char*>(made.data()), qsizetype(made.size())));
    SaveBytes& s = *m_save;
    // Starts at 100 so that the staff index has three digits when it is typed as a search. Once an
    // earlier init() has found someone, the condition on m_player skips the loop.
    for (int i = 100; i < s.count(Staff) && m_player < 0; ++i) {
        const int club = s.s32(Staff, i, ClubAt);
        // A negative player, club or preferences index means there is none. The tests follow all
        // three into other component files, so none of them may be missing.
        if (s.playerOf(i) < 0 || club < 0 || s.s32(Staff, i, PreferencesAt) < 0 || s.u8(Staff, i, JobAt) == 5)
            continue;
        const QList<int> squad = s.squadMembers(club);
        // Index 1 or later puts another member in row 0, which lets the squad test click that row
        // and see a different person. Later matches are not considered, as the loop ends once
        // m_player is set.
        if (squad.size() >= 3 && squad.indexOf(i) >= 1) {
            m_player = i;
            m_club = club;
        }
    }
    QVERIFY(m_player >= 0);
    // More international goals than its box lets a user type: the window shows them whole.
    s.set(Staff, m_player, IntGoalsAt, 1, 123);

    m_path = m_dir->filePath(QStringLiteral("league.sav"));
    // Must come after the edit of the goals above, since the editor opens the bytes passed here.
    openInEditor(m_path, s.bytes(), m_ui, m_shell, m_main);
    QVERIFY(m_main);
}

// The shell goes first so that the editor has closed before its directory is removed, and so that
// messages raised on closing are counted. The check comes last because a failing QVERIFY returns
// at once and would skip the resets.
void MainWindowTest::cleanup()
{
    m_shell.reset();
    m_dir.reset();
    QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
}

// A number typed as the search is taken as a staff index, so exactly one row is expected. A
// QCOMPARE that fails here marks the test as failed but returns from this helper alone; the
// calling test runs on.
void MainWindowTest::showPerson(int staff)
{
    mainControl<QComboBox>("cmbSearch")->setEditText(QString::number(staff));
    mainControl<QPushButton>("cmdSearch")->click();
    auto* list = mainControl<QListWidget>("lstPlayers");
    QCOMPARE(rowsOf(list), QStringList{m_save->fullName(staff)});
    clickRow(list, 0);
    QCOMPARE(mainControl<QLabel>("lblID")->text(), QString::number(staff));
}

void MainWindowTest::boxesTakeKeysByTheirRules_data()
{
    // After a click on the box, with the clipboard holding its text, the keys; <shown> is the text the box showed.
    QTest::addColumn<QString>("box");
    // An empty string here is also put on the clipboard, so that text left from an earlier row
    // cannot be pasted.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    // May contain <shown>, which the test replaces with the box's text from before the click.
    QTest::addColumn<QString>("expected");
    QTest::newRow("a click selects all, a digit replaces it") << "txtCaps" << "" << "9" << "9";
    // The 1 is taken, the a and the minus are dropped, and the 0 follows: "10".
    QTest::newRow("a letter and a minus are refused") << "txtCaps" << "" << "1a-0" << "10";
    QTest::newRow("typing stops at the length") << "txtCaps" << "" << "1234" << "123";
    // No keys at all: init() stored 123 goals, and the click must not cut that to the two digits a
    // user may type.
    QTest::newRow("the program's longer text stays") << "txtIntGoals" << "" << "" << "123";
    // The click has selected all of 123, so 4 replaces it and 5 follows; the 6 would be a third
    // digit and is refused.
    QTest::newRow("typing over it stops at the length") << "txtIntGoals" << "" << "456" << "45";
    QTest::newRow("Backspace is refused") << "txtMental(0)" << "" << "<BS>" << "<shown>";
    // The digits are added after the shown text, Left steps back over the 7 and Delete removes it,
    // leaving 123456 at the end. The seven digits show that this box has no typing limit.
    QTest::newRow("no limit, Delete and arrows work") << "txtAtt(5)" << "" << "<End>1234567<Left><Del>"
                                                      << "<shown>123456";
    QTest::newRow("Delete empties the selection") << "txtCaps" << "" << "<Del>" << "";
    // The box takes two characters and is full. Delete must still work, although its event carries
    // the text "\x7f", which a length rule could mistake for a third character.
    QTest::newRow("Delete in a full box") << "txtMorale" << "" << "12<Left><Del>" << "1";
    QTest::newRow("a character outside the code page counts") << "txtMorale" << "" << "12\u4e2d" << "12";
    // The 7 replaces the selected text, Home moves in front of it and the 6 goes there, hence
    // "67".
    QTest::newRow("Ctrl+A selects all, Home moves") << "txtAtt(5)" << "" << "<CtrlA>7<Home>6" << "67";
    // The cut text must come back whole behind the 9, so cutting has to fill the clipboard as well
    // as empty the box.
    QTest::newRow("cut, then pasted back") << "txtAtt(5)" << "" << "<CtrlA><CtrlX>9<CtrlV>" << "9<shown>";
    QTest::newRow("copied, then pasted after itself") << "txtAtt(5)" << "" << "<CtrlA><CtrlC><End><CtrlV>"
                                                      << "<shown><shown>";
    // Digits are picked out first and the length applied after: "4x5-67" leaves 4567, of which
    // three fit. Cutting to three characters first would leave just 45.
    QTest::newRow("a paste keeps the digits up to the length") << "txtCaps" << "4x5-67" << "<CtrlV>" << "456";
    // Letters pass in this box, so its length of two is the one rule that shortens the paste.
    QTest::newRow("a paste stops at the length") << "txtMorale" << "abc" << "<CtrlV>" << "ab";
    QTest::newRow("a paste leaves out line breaks") << "txtFirstname" << "An\nna" << "<CtrlV>" << "Anna";
    // The counterpart of the row where Backspace is refused: the rule belongs to the box, not to
    // the window.
    QTest::newRow("any character, Backspace works") << "txtMorale" << "" << "ab<BS>" << "a";
}

// Runs once for each data row, on a newly opened editor.
void MainWindowTest::boxesTakeKeysByTheirRules()
{
    QFETCH(QString, box);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    showPerson(m_player);
    QLineEdit* edit = boxOnItsTab(box);
    // Read before any key is sent, since the keys may change it and the expected text is built
    // from it.
    const QString shown = edit->text();
    QApplication::clipboard()->setText(clipboard);
    QTest::mouseClick(edit, Qt::LeftButton);
    pressKeys(edit, keys);
    // QString::replace changes the fetched copy in place. With 15 shown, "9<shown>" becomes "915".
    QCOMPARE(edit->text(), expected.replace(QLatin1String("<shown>"), shown));
}

// Pastes through the box's context menu and expects the same filtering as with Ctrl+V. The menu
// runs its own event loop while sendEvent() waits, so the choice has to be made from a timer set
// beforehand.
void MainWindowTest::theBoxMenusPasteAsTheKeyDoes()
{
    showPerson(m_player);
    QLineEdit* edit = boxOnItsTab("txtCaps");
    QApplication::clipboard()->setText(QStringLiteral("4x5-67"));
    QTest::mouseClick(edit, Qt::LeftButton); // selects all
    bool pasted = false;
    // Queued before the menu exists; it fires once the menu's event loop runs. The captured locals
    // are still alive then, because sendEvent() has not yet returned.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Compares the start of the text, since Qt may append the shortcut after the label.
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLatin1String("&Paste"))) {
                action->trigger();
                pasted = true;
            }
        // Closes the menu even if no Paste item was found; otherwise its loop would go on and the
        // test would hang instead of failing.
        menu->close();
    });
    const QPoint middle = edit->rect().center();
    // Sent as a mouse request at the middle of the box, with both the local and the screen
    // position the event needs.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, middle, edit->mapToGlobal(middle));
    QApplication::sendEvent(edit, &menuEvent);
    // Checked without waiting: sendEvent() should return after the menu has closed, with the timer
    // already run.
    QVERIFY(pasted);
    QCOMPARE(edit->text(), QStringLiteral("456"));
}

// Types into boxes on several tabs, commits them with one update and compares whole component
// files. Two files take the edits, and the other two must keep their bytes, so a stray write shows
// up as well.
void MainWindowTest::updateWritesWhatWasTyped()
{
    showPerson(m_player);
    // Staff and player records have separate indexes. m_player is the staff index; this is the
    // index of the same person's record in Players.
    const int player = m_save->playerOf(m_player);
    Records staff = file(Staff), players = file(Players);
    // Taken before the update as the expected bytes of two files that it must leave alone.
    const QByteArray nonPlayers = file(NonPlayers).bytes(), clubs = file(Clubs).bytes();
    // Each row names a box, the digits typed, and where they must land: the file, the offset
    // within the person's record and the width in bytes. Box 3 of the mental group, for example,
    // belongs at MentalAt + 3.
    const struct {
        const char* box;
        const char* typed;
        Entry entry;
        int at;
        int width;
    } edits[] = {
        {"txtCaps", "42", Staff, CapsAt, 1},
        {"txtMental(3)", "17", Staff, MentalAt + 3, 1},
        {"txtRatings(3)", "4321", Players, 13, 2}, // World Reputation
        {"txtPosition(4)", "9", Players, 16, 1},   // Sweeper
        {"txtAtt(33)", "18", Players, AttributesAt + 33, 1}, // Stamina
    };
    // Types each value and sets the same value in the expected copy. The staff file is indexed by
    // m_player and the players file by player.
    for (const auto& e : edits) {
        QLineEdit* edit = boxOnItsTab(QLatin1String(e.box));
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll(); // the boxes without a select-all click
        QTest::keyClicks(edit, QLatin1String(e.typed));
        (e.entry == Staff ? staff : players).set(e.entry == Staff ? m_player : player, e.at, e.width,
                                                 QByteArray(e.typed).toInt());
    }
    // A registration stored as any non-zero value is written as 2.
    staff.set(m_player, EuropeAt, 1, staff.u8(m_player, EuropeAt) == 0 ? 0 : 2);

    QTest::keyClick(m_main, Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(mainControl<QPushButton>("cmdSave")->isEnabled()); // a mnemonic clicks once the event loop runs

    // An empty string from differenceOf() means that the bytes agree.
    QCOMPARE(differenceOf(file(Staff).bytes(), staff.bytes()), QString());
    QCOMPARE(differenceOf(file(Players).bytes(), players.bytes()), QString());
    QCOMPARE(differenceOf(file(NonPlayers).bytes(), nonPlayers), QString());
    QCOMPARE(differenceOf(file(Clubs).bytes(), clubs), QString());
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit Without Saving"));
    QCOMPARE(box("txtCaps")->text(), QStringLiteral("42")); // the commit shows nobody again
}

// Shows that the quick-set buttons change boxes without writing, and that "Set All to 20" then
// commits everything pending along with its own values.
void MainWindowTest::quickSetFillsBoxesAndMentalTwentyCommits()
{
    showPerson(m_player);
    const int player = m_save->playerOf(m_player);
    Records staff = file(Staff), players = file(Players);
    // Buttons are pressed in this order, and cmdPlayer127 several times; pressing it again must
    // give the same boxes. It leaves attributes 10 and 18 at 1 and Morale at 20 instead of 127.
    const struct {
        const char* button;
        const char* box;
        const char* shows;
    } fills[] = {
        {"cmdPlayer127", "txtAtt(0)", "127"},     {"cmdPlayer127", "txtAtt(10)", "1"},
        {"cmdPlayer127", "txtAtt(18)", "1"},      {"cmdPlayer127", "txtAtt(41)", "127"},
        {"cmdPlayer127", "txtMorale", "20"},      {"cmdRatingsMax", "txtRatings(1)", "200"},
        {"cmdRatingsMax", "txtRatings(4)", "10000"}, {"cmdMent127", "txtMental(7)", "127"},
    };
    for (const auto& f : fills) {
        // Some of the buttons sit on other tabs, so the tab is made current before the click.
        onItsTab<QPushButton>(m_main, QLatin1String(f.button))->click();
        QCOMPARE(box(QLatin1String(f.box))->text(), QLatin1String(f.shows));
    }
    // Only boxes so far.
    QCOMPARE(differenceOf(file(Staff).bytes(), staff.bytes()), QString());
    // Together with the staff check, this shows that none of the fills reached a file before the
    // commit below.
    QCOMPARE(differenceOf(file(Players).bytes(), players.bytes()), QString());

    // The mental "Set All to 20" commits every box, those set before it too.
    mainControl<QPushButton>("cmdMent20")->click();
    // Box 7 held 127 from cmdMent127 a moment ago, so reading 20 in it shows that the later button
    // wins.
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(box(indexed("txtMental", k))->text(), QStringLiteral("20"));
        staff.set(m_player, MentalAt + k, 1, 20);
    }
    // The commit rewrites the registration too, although no box for it was touched: 0 stays 0 and
    // any other value becomes 2.
    staff.set(m_player, EuropeAt, 1, staff.u8(m_player, EuropeAt) == 0 ? 0 : 2);
    // All 42 attributes are expected as the boxes were filled: 127, except 1 at numbers 10 and 18.
    for (int n = 0; n < 42; ++n)
        players.set(player, AttributesAt + n, 1, n == 10 || n == 18 ? 1 : 127);
    players.set(player, MoraleAt, 1, 20);
    // The five ratings are two bytes wide. cmdRatingsMax gives those at 5 and 7 the value 200 and
    // those at 9, 11 and 13 the value 10000.
    players.set(player, 5, 2, 200);
    players.set(player, 7, 2, 200);
    for (int at : {9, 11, 13})
        players.set(player, at, 2, 10000);
    QCOMPARE(differenceOf(file(Staff).bytes(), staff.bytes()), QString());
    QCOMPARE(differenceOf(file(Players).bytes(), players.bytes()), QString());
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit Without Saving"));
}

// Lists the squad while a person with an uncommitted edit is shown. The list must select that
// person's row, and showing the row reads the person from the files again, which drops the edit.
void MainWindowTest::squadListingSelectsTheShownPerson()
{
    showPerson(m_player);
    auto* listSquad = mainControl<QPushButton>("cmdListSquad");
    QCOMPARE(listSquad->text(), QStringLiteral("List %1 Squad").arg(m_save->clubName(m_club)));
    box("txtCaps")->setText(QStringLiteral("77")); // typed, not committed

    listSquad->click();

    // Taken in the order of the save's own squad list, so the row number in the window equals the
    // position here.
    const QList<int> members = m_save->squadMembers(m_club);
    QStringList names;
    for (int v : members)
        names.append(m_save->fullName(v));
    auto* list = mainControl<QListWidget>("lstPlayers");
    QCOMPARE(rowsOf(list), names);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->row(list->selectedItems().front()), int(members.indexOf(m_player)));
    // The person of that row is shown again from the files.
    QCOMPARE(mainControl<QLabel>("lblID")->text(), QString::number(m_player));
    // The typed 77 must be gone; finding it here would mean that the old boxes were kept.
    QCOMPARE(box("txtCaps")->text(), QString::number(m_save->u8(Staff, m_player, CapsAt)));

    // Every row shows its own member.
    clickRow(list, 0);
    // init() chose m_player so that the first member is someone else, so this click must change
    // the person shown.
    QCOMPARE(mainControl<QLabel>("lblID")->text(), QString::number(members.front()));
}

// Follows a single preference from the click on its row, through a search and the choice of a
// match, to the four bytes written. It also checks which controls appear for the choosing and
// which clicks put them away.
void MainWindowTest::preferenceChosenThroughASearch()
{
    showPerson(m_player);
    // The index of the person's record in the preferences file, which is separate from the staff
    // index.
    const int preferences = m_save->s32(Staff, m_player, PreferencesAt);
    mainControl<QTabWidget>("SSTab1")->setCurrentIndex(2);
    auto* cmbClubs = mainControl<QComboBox>("cmbClubs");
    auto* cmdSearClub = mainControl<QPushButton>("cmdSearClub");
    auto* cmdSet2 = mainControl<QPushButton>("cmdSet2");
    QCOMPARE(cmbClubs->currentText(), QString::fromLatin1(velmora::settings::ClubSelectorText));
    QVERIFY(!cmbClubs->isVisible());

    auto* lstFavClub = mainControl<QListWidget>("lstFavClub");
    clickRow(lstFavClub, 1);
    QVERIFY(cmbClubs->isVisible() && cmdSearClub->isVisible() && cmdSet2->isVisible());
    QCOMPARE(QApplication::focusWidget(), cmbClubs);
    // A slot takes four bytes, so row 1 of the list is stored at FavouriteClubsAt + 4.
    const int slot = m_save->s32(Preferences, preferences, FavouriteClubsAt + 4);
    // A negative slot means no club, and the selector then has no row. Club names may repeat, so
    // the expected row is the first one with that name.
    QCOMPARE(cmbClubs->currentIndex(), slot < 0 ? -1 : int(rowsOf(cmbClubs).indexOf(m_save->clubName(slot))));

    // Typed into, the selector makes Enter its search: for the commonest last word of the club names.
    QHash<QString, int> words;
    // Counts the last word of each club name, in lower case, to find a search that gives several
    // matches. "East Rovers" and "West Rovers", say, would count rovers twice.
    for (int c = 1; c < m_save->count(Clubs); ++c)
        if (const QString w = m_save->clubName(c).section(QLatin1Char(' '), -1).toLower();
            std::all_of(w.begin(), w.end(), [](QChar ch) { return ch.unicode() < 128; }))
            ++words[w]; // what QTest can type
    // When words tie, any of them will do, because the expected matches are worked out from the
    // word chosen.
    const QString word = std::max_element(words.keyValueBegin(), words.keyValueEnd(), [](auto a, auto b) {
                             return a.second < b.second;
                         })->first;
    cmbClubs->lineEdit()->selectAll();
    QTest::keyClicks(cmbClubs, word);
    // Enter presses the default button, so typing must already have made the club search the
    // default.
    QVERIFY(cmdSearClub->isDefault());
    QTest::keyClick(cmbClubs, Qt::Key_Return);
    // The search is expected to find the word anywhere in a name, ignoring case, and to list the
    // matches in club order.
    QStringList matches;
    for (int c = 0; c < m_save->count(Clubs); ++c)
        if (m_save->clubName(c).contains(word, Qt::CaseInsensitive))
            matches.append(m_save->clubName(c));
    // The second match is clicked below, so one match would not be enough.
    QVERIFY2(matches.size() >= 2, qPrintable(word));
    auto* lstMatches = mainControl<QListWidget>("lstMatches");
    QCOMPARE(rowsOf(lstMatches), matches);

    // A match chosen becomes the selector's club, the first of that name; the update writes that slot only.
    clickRow(lstMatches, 1);
    // The stored value is the position of the first club with that name, which can be another club
    // than the one the match came from.
    const int chosen = int(rowsOf(cmbClubs).indexOf(matches[1]));
    QCOMPARE(cmbClubs->currentIndex(), chosen);
    // A copy from before the click. Four bytes of one slot are changed in it, so a write to a
    // neighbouring slot or another record would be caught.
    Records expected = file(Preferences);
    expected.set(preferences, FavouriteClubsAt + 4, 4, chosen);
    cmdSet2->click();
    QCOMPARE(differenceOf(file(Preferences).bytes(), expected.bytes()), QString());
    QCOMPARE(lstFavClub->item(1)->text(), matches[1]);
    QVERIFY(!cmbClubs->isVisible() && !cmdSearClub->isVisible() && !cmdSet2->isVisible());
    QVERIFY(mainControl<QPushButton>("cmdSave")->isEnabled());
    // A preference update enables saving but leaves this caption as it was, unlike "&Update",
    // after which it reads "&Exit Without Saving".
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit"));

    // A click on a ratings box puts the choosing away, a mental box its "Search" too.
    clickRow(mainControl<QListWidget>("lstDisStaff"), 0);
    // The selector, search and set controls for a disliked person, the counterparts of the three
    // club controls above.
    const char* staffEditing[] = {"cmbPlayers", "cmdSearPlayr", "cmdSet"};
    for (const char* name : staffEditing)
        QVERIFY2(mainControl<QWidget>(QLatin1String(name))->isVisible(), name);
    // This click hides the selector and the set button but leaves the search button, which goes
    // with the mental box below.
    QTest::mouseClick(box(QStringLiteral("txtRatings(0)")), Qt::LeftButton);
    QVERIFY(!mainControl<QWidget>("cmbPlayers")->isVisible());
    QVERIFY(!mainControl<QWidget>("cmdSet")->isVisible());
    QVERIFY(mainControl<QWidget>("cmdSearPlayr")->isVisible());
    QCOMPARE(box(QStringLiteral("txtRatings(0)"))->selectedText(), box(QStringLiteral("txtRatings(0)"))->text());
    QTest::mouseClick(box(QStringLiteral("txtMental(0)")), Qt::LeftButton);
    QVERIFY(!mainControl<QWidget>("cmdSearPlayr")->isVisible());
    // Putting the choosing away must not store anything, so the file still equals the state after
    // the club update.
    QCOMPARE(differenceOf(file(Preferences).bytes(), expected.bytes()), QString());
}

// An "Empty" row clicked after a row with a club shows no club in the selector, and its update, clicked with the
// mouse so that the selector loses the focus, stores none.
void MainWindowTest::anEmptyPreferenceRowOffersNoEarlierChoice()
{
    // Looks for someone whose first favourite club is set and whose first disliked club is -1. The
    // first fills the selector, and the second then shows whether the old choice is cleared.
    int person = -1;
    for (int i = 100; i < m_save->count(Staff) && person < 0; ++i) { // three digits to search for
        const int p = m_save->s32(Staff, i, PreferencesAt);
        if (p >= 0 && m_save->s32(Preferences, p, FavouriteClubsAt) >= 0
            && m_save->s32(Preferences, p, DislikedClubsAt) == -1) {
            person = i;
        }
    }
    QVERIFY(person >= 0);
    showPerson(person);
    mainControl<QTabWidget>("SSTab1")->setCurrentIndex(2);
    auto* cmbClubs = mainControl<QComboBox>("cmbClubs");
    clickRow(mainControl<QListWidget>("lstFavClub"), 0);
    // Confirms that the selector really holds a club before the empty row is clicked; without this
    // the next check could pass for no reason.
    QVERIFY(cmbClubs->currentIndex() >= 0);
    auto* lstDisClub = mainControl<QListWidget>("lstDisClub");
    clickRow(lstDisClub, 0);
    QCOMPARE(cmbClubs->currentText(), QString());
    // The slot already holds -1, so storing no club must leave the file exactly as it is. A club
    // left over from the first row would change it.
    const QByteArray before = file(Preferences).bytes();
    QTest::mouseClick(mainControl<QPushButton>("cmdSet2"), Qt::LeftButton);
    QCOMPARE(differenceOf(file(Preferences).bytes(), before), QString());
    QCOMPARE(lstDisClub->item(0)->text(), QStringLiteral("Empty"));
}

// Checks the menu's items and when it is enabled, then runs two functions over the whole squad
// while one member is shown.
void MainWindowTest::playerFunctionsRunOverTheSquad()
{
    auto* menu = mainControl<QMenu>("mnuPlayer");
    QStringList items;
    for (const QAction* a : menu->actions())
        items.append(a->objectName() + QLatin1Char(' ') + a->text());
    // Each entry is the object name, a space and the text, in menu order. The entry that is just a
    // space is the separator, which has neither a name nor a text.
    QCOMPARE(items, (QStringList{"mnuAb200 Abilities to 200", "mnuCons Consistency = 20",
                                 "mnuEqAb Equalize &Abilities", "mnuAll20 Everything to 20",
                                 "mnuInj Injury Proneness = 1", "mnuTrain Make All Players Train Willing",
                                 "mnuMorale Morale = 20", "mnuEurope Register Whole Team For Europe",
                                 "mnuAtt127 Set Attributes to 127", "mnuRep Set Reputations To 10000",
                                 " ", "mnuBatchEdit &Batch Edit..."}));
    // The menu and its menuAction() are checked separately, because the action is what stands in
    // the menu bar.
    QVERIFY(!menu->isEnabled());
    QVERIFY(!menu->menuAction()->isEnabled());

    showPerson(m_player);
    QVERIFY(menu->menuAction()->isEnabled());
    const QByteArray staff = file(Staff).bytes();
    Records players = file(Players);
    box("txtCaps")->setText(QStringLiteral("77")); // typed, not committed
    mainControl<QAction>("mnuAtt127")->trigger();
    // Members without a player record are passed over. The run reaches as far as Morale, which
    // becomes 127 here although the cmdPlayer127 button gives it 20; the bytes at 37 and 45 become
    // 1.
    for (const int member : m_save->squadMembers(m_club))
        if (const int p = m_save->playerOf(member); p >= 0)
            for (int at = AttributesAt; at <= MoraleAt; ++at)
                players.set(p, at, 1, at == 37 || at == 45 ? 1 : 127);
    QCOMPARE(differenceOf(file(Players).bytes(), players.bytes()), QString());
    // The run must not commit what was typed, so the staff file stays untouched and the 77 is gone
    // once the person is shown again.
    QCOMPARE(differenceOf(file(Staff).bytes(), staff), QString());
    // The person is shown again, as the files now have them.
    QCOMPARE(boxOnItsTab("txtAtt(0)")->text(), QStringLiteral("127"));
    QCOMPARE(box("txtCaps")->text(), QString::number(m_save->u8(Staff, m_player, CapsAt)));
    QVERIFY(mainControl<QPushButton>("cmdSave")->isEnabled());
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit"));

    mainControl<QAction>("mnuMorale")->trigger();
    // The two functions differ here: after mnuAtt127 the caption still read "&Exit", and mnuMorale
    // changes it.
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit Without Saving"));
    QCOMPARE(box("txtMorale")->text(), QStringLiteral("20"));
}

// Opens the scout beside a person with an uncommitted edit. It checks what the scout's free
// transfer box does to the main window and then compares a search with a result worked out from
// the save's bytes.
void MainWindowTest::scoutOpenedFromTheMainWindow()
{
    QVERIFY(!m_main->scoutWindow()); // made when first shown
    showPerson(m_player);
    box("txtCaps")->setText(QStringLiteral("77"));

    mainControl<QPushButton>("cmdScout")->click();
    velmora::ScoutWindow* scout = m_main->scoutWindow();
    QVERIFY(scout);
    QVERIFY(QTest::qWaitForWindowExposed(scout));
    QVERIFY(!scout->isModal());
    // " Free Transfer" clears the shown person's club and keeps what was typed; unticked, it leaves them so.
    auto* freeTransfer = control<QCheckBox>(scout, "chkFreeTransfer");
    freeTransfer->click();
    QCOMPARE(mainControl<QComboBox>("cmbClub")->currentIndex(), -1);
    QVERIFY(!mainControl<QComboBox>("cmbClass")->isEnabled());
    QCOMPARE(box("txtCaps")->text(), QStringLiteral("77"));
    // Unticking does not bring the club back; the selector stays without a row.
    freeTransfer->click();
    QCOMPARE(mainControl<QComboBox>("cmbClub")->currentIndex(), -1);

    auto* vision = control<QLineEdit>(scout, "txtVis(0)");
    // The whole text is selected first so that 19 replaces what the box held instead of being
    // added to it.
    vision->selectAll();
    QTest::keyClicks(vision, "19");
    QTest::keyClick(scout, Qt::Key_K, Qt::AltModifier);

    QTRY_VERIFY(!scout->isVisible());
    // The players, with no negative rating, whose Vision reaches 19, in staff order.
    const SaveBytes& s = *m_save;
    // Worked out in staff order and cut off at 500 names, the most the listing is expected to
    // hold.
    QStringList expected;
    for (int i = 0; i < s.count(Staff) && expected.size() < 500; ++i) {
        const int p = s.playerOf(i);
        // The test for a player record comes first, since a negative index must not be used to
        // read the players file. The ratings below are read in the same way, and just while passes
        // still holds.
        bool passes = p >= 0 && s.u8(Players, p, AttributesAt + 40) >= 19;
        for (int at : {5, 7, 9, 11, 13})
            passes = passes && s.s16(Players, p, at) >= 0;
        if (passes)
            expected.append(s.fullName(i));
    }
    // The first name is used further down, so an empty result would make the test meaningless.
    QVERIFY(!expected.isEmpty());
    auto* list = mainControl<QListWidget>("lstPlayers");
    QCOMPARE(rowsOf(list), expected);
    QVERIFY(list->selectedItems().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // Filling the list selects no one, so the person from before the search is still the one
    // shown.
    QCOMPARE(mainControl<QLabel>("lblID")->text(), QString::number(m_player));

    clickRow(list, 0);
    // Compares names rather than staff indexes: the label's index is turned back into a name and
    // must be that of the first row.
    QCOMPARE(m_save->fullName(mainControl<QLabel>("lblID")->text().toInt()), expected.front());
}

// Takes a club from a search that finds nothing, through a good one, to an edit in the club
// window, and checks the club and stadium files. It ends with reopening the window and closing the
// main window under it.
void MainWindowTest::clubSearchedEditedCommittedAndClosed()
{
    auto* cmbSearClub = mainControl<QComboBox>("cmbSearClub");
    auto* cmdFindClub = mainControl<QPushButton>("cmdFindClub");
    auto* lstClubs = mainControl<QListWidget>("lstClubs");
    auto* cmdEditClub = mainControl<QPushButton>("cmdEditClub");
    QCOMPARE(cmbSearClub->currentText(), QString::fromLatin1(velmora::settings::ClubSearchText));
    QCOMPARE(cmbSearClub->toolTip(), QStringLiteral("Search String"));
    QCOMPARE(lstClubs->toolTip(), QStringLiteral("Club Search Results"));
    QCOMPARE(cmdFindClub->text(), QStringLiteral("&Search for Club"));
    QCOMPARE(cmdEditClub->text(), QStringLiteral("Edit Club"));
    QVERIFY(!cmdEditClub->isEnabled());

    // "No Matches" names no club: nothing opens.
    const auto search = [&](const QString& text) {
        cmbSearClub->setFocus();
        cmbSearClub->lineEdit()->selectAll();
        QTest::keyClicks(cmbSearClub, text);
        QVERIFY(cmdFindClub->isDefault());
        QTest::keyClick(cmbSearClub, Qt::Key_Return);
    };
    search(QStringLiteral("qqzzqq"));
    QCOMPARE(rowsOf(lstClubs), QStringList{"No Matches"});
    clickRow(lstClubs, 0);
    QCOMPARE(cmdEditClub->text(), QStringLiteral("Edit No Matches"));
    // Both ways of opening a club are tried on the "No Matches" row, the double click and the
    // button, and neither may create a window.
    QTest::mouseDClick(lstClubs->viewport(), Qt::LeftButton, {}, lstClubs->visualItemRect(lstClubs->item(0)).center());
    cmdEditClub->click();
    QVERIFY(!m_main->clubWindow());

    // A club with a main stadium, found by the first letters of its name.
    int club = -1;
    // The name must start with ASCII letters, which QTest can type, and the club must have a main
    // stadium, whose capacity is edited below.
    for (int c = 1; c < m_save->count(Clubs) && club < 0; ++c) {
        const QString start = m_save->clubName(c).left(4);
        if (m_save->s32(Clubs, c, MainStadiumAt) >= 0
            && std::all_of(start.begin(), start.end(), [](QChar ch) { return ch.isLetter() && ch.unicode() < 128; }))
            club = c;
    }
    QVERIFY(club > 0);
    const QString name = m_save->clubName(club);
    // In lower case, so that the search also has to ignore case to find the club.
    const QString fragment = name.left(4).toLower();
    search(fragment);
    QStringList found;
    for (int c = 0; c < m_save->count(Clubs); ++c)
        if (m_save->clubName(c).contains(fragment, Qt::CaseInsensitive))
            found.append(m_save->clubName(c));
    QCOMPARE(rowsOf(lstClubs), found);
    // The search box keeps its earlier searches, the latest first.
    QCOMPARE(rowsOf(cmbSearClub), (QStringList{fragment, "qqzzqq"}));
    lstClubs->setFocus(); // the search box losing the focus leaves the button ordinary
    QVERIFY(!cmdFindClub->isDefault());

    clickRow(lstClubs, int(found.indexOf(name)));
    QCOMPARE(cmdEditClub->text(), QStringLiteral("Edit ") + name);
    QVERIFY(cmdEditClub->isEnabled());
    QVERIFY(cmdEditClub->isDefault());
    cmdEditClub->click();
    velmora::ClubWindow* window = m_main->clubWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Opening the club must have ended whatever busy state it began.
    QCOMPARE(m_ui.busyDepth(), 0);
    QCOMPARE(control<QLineEdit>(window, "txtLongName")->text(), name);
    // The club opened is the first of that name, and the hidden cmbClubs2 holds it.
    const int opened = int(rowsOf(mainControl<QComboBox>("cmbClubs2")).indexOf(name));
    QCOMPARE(mainControl<QComboBox>("cmbClubs2")->currentIndex(), opened);

    const int stadium = m_save->s32(Clubs, opened, MainStadiumAt);
    // Copies from before the edit. The club's attendance and its stadium's capacity lie in two
    // files, and one click on the update button must write both.
    Records clubs = file(Clubs), stadiums = file(Stadiums);
    clubs.set(opened, AverageAttendanceAt, 4, 23456);
    stadiums.set(stadium, CapacityAt, 4, 45000);
    for (const auto& [box, typed] : {std::pair{"txtAvgAttendance", "23456"}, std::pair{"txtStaCapacity", "45000"}}) {
        auto* edit = control<QLineEdit>(window, QLatin1String(box));
        // Each value replaces the old text; both are stored as four-byte numbers.
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(typed));
    }
    control<QPushButton>(window, "cmdUpdate")->click();
    QCOMPARE(differenceOf(file(Clubs).bytes(), clubs.bytes()), QString());
    QCOMPARE(differenceOf(file(Stadiums).bytes(), stadiums.bytes()), QString());
    QVERIFY(mainControl<QPushButton>("cmdSave")->isEnabled());
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit"));

    // OK hides the window but does not destroy it, so the same pointer can be used when the club
    // is opened again.
    control<QPushButton>(window, "cmdOK")->click();
    QVERIFY(!window->isVisible());
    // Opened again, and then the main window closed: the club window goes with it.
    clickRow(lstClubs, int(found.indexOf(name)));
    cmdEditClub->click();
    QVERIFY(window->isVisible());
    // The value comes back from the earlier commit, which shows that the reopened window has the
    // edited club.
    QCOMPARE(control<QLineEdit>(window, "txtAvgAttendance")->text(), QStringLiteral("23456"));
    m_main->close();
    QVERIFY(!window->isVisible());
}

// The club window's "&OK" reads the shown person's squad again, so that the listing shows what Club.dat holds
// after an edit made while the window was open.
void MainWindowTest::clubWindowOkReadsTheSquadAgain()
{
    showPerson(m_player);
    // Looks from 100 upwards for a person outside the squad, so that the listing can show the
    // change at once.
    int newcomer = 100;
    while (m_save->squadMembers(m_club).contains(newcomer) || newcomer == m_player)
        ++newcomer;
    // Writes through the shell's workspace, past both windows, so the main window cannot know of
    // the change until it reads the squad again.
    velmora::Workspace& ws = m_shell->workspace();
    auto club = ws.read<velmora::ClubRecord>(m_club);
    QVERIFY(club);
    // Place 0 gets the newcomer and place 1 the shown person; -1 empties the others. The listing
    // must then have exactly two rows in this order.
    for (int k = 0; k < SquadPlaces; ++k)
        club->set(velmora::club_fields::Squad, k == 0 ? newcomer : k == 1 ? m_player : -1, k);
    QVERIFY(ws.write(m_club, *club));

    mainControl<QComboBox>("cmbSearClub")->setEditText(m_save->clubName(m_club));
    mainControl<QPushButton>("cmdFindClub")->click();
    auto* lstClubs = mainControl<QListWidget>("lstClubs");
    clickRow(lstClubs, int(rowsOf(lstClubs).indexOf(m_save->clubName(m_club))));
    mainControl<QPushButton>("cmdEditClub")->click();
    velmora::ClubWindow* window = m_main->clubWindow();
    QVERIFY(window);
    // This click is the step under test: without a new read of the squad, the listing would still
    // have the old members.
    control<QPushButton>(window, "cmdOK")->click();
    mainControl<QPushButton>("cmdListSquad")->click();
    QCOMPARE(rowsOf(mainControl<QListWidget>("lstPlayers")),
             (QStringList{m_save->fullName(newcomer), m_save->fullName(m_player)}));
}

// Takes one update back and forth, before and after a save, and then adds a step from the club
// window. Keys are sent to the boxes, because a user's focus is usually there when Ctrl+Z is
// pressed.
void MainWindowTest::undoAndRedoTakeAnUpdateBackAndForth()
{
    auto* undo = mainControl<QAction>("mnuUndo");
    auto* redo = mainControl<QAction>("mnuRedo");
    QCOMPARE(mainControl<QMenu>("mnuEdit")->title(), QStringLiteral("Ed&it"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    showPerson(m_player);
    const int caps = m_save->u8(Staff, m_player, CapsAt);
    const QString old = box("txtCaps")->text();
    QCOMPARE(old, QString::number(caps));
    // Picks a number that differs from the stored one, so that the update really changes something
    // that can be undone.
    const QString typed = caps == 42 ? QStringLiteral("43") : QStringLiteral("42");
    QLineEdit* edit = boxOnItsTab(QStringLiteral("txtCaps"));
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    mainControl<QPushButton>("cmdUpdate")->click();
    QCOMPARE(file(Staff).u8(m_player, CapsAt), typed.toInt());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Update of ") + m_save->fullName(m_player));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // A plain QLineEdit uses Ctrl+Z for its own typing. With the focus in the box, the key must
    // undo the committed update instead.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // The box and the file are both checked, since an undo must write the old byte back and show
    // the person again.
    QTRY_COMPARE(box("txtCaps")->text(), old);
    QCOMPARE(file(Staff).u8(m_player, CapsAt), caps);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo Update of ") + m_save->fullName(m_player));

    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QTRY_COMPARE(box("txtCaps")->text(), typed);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    mainControl<QPushButton>("cmdSave")->click();
    // Reads the save file itself, not the component file, to show that the redone value was
    // written into it.
    QCOMPARE(SaveBytes(readAll(m_path)).u8(Staff, m_player, CapsAt), typed.toInt());
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit"));

    // Across the save: the undone change is unsaved again.
    QTRY_VERIFY(m_main->isActiveWindow());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing to redo
    // Saving must not clear the undo steps: the update from before it can still be taken back, and
    // the files then differ from the save.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(box("txtCaps")->text(), old);
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit Without Saving"));
    // Ctrl+Shift+Z redoes just as Ctrl+Y did above.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(box("txtCaps")->text(), typed);

    // The club window's commit is a step of the same menu, taken back with the same keys from the club window.
    mainControl<QComboBox>("cmbSearClub")->setEditText(m_save->clubName(m_club));
    mainControl<QPushButton>("cmdFindClub")->click();
    auto* lstClubs = mainControl<QListWidget>("lstClubs");
    clickRow(lstClubs, int(rowsOf(lstClubs).indexOf(m_save->clubName(m_club))));
    mainControl<QPushButton>("cmdEditClub")->click();
    velmora::ClubWindow* window = m_main->clubWindow();
    QVERIFY(window);
    auto* attendance = control<QLineEdit>(window, "txtAvgAttendance");
    const QString shown = attendance->text();
    // The stored number is kept beside the shown text, so that the undo can be checked in the file
    // as well as in the box.
    const int stored = file(Clubs).s32(m_club, AverageAttendanceAt);
    attendance->setFocus();
    attendance->selectAll();
    // Again a value that is not the stored one, so that there is a change to undo.
    QTest::keyClicks(attendance, stored == 23456 ? "23457" : "23456");
    control<QPushButton>(window, "cmdUpdate")->click();
    QVERIFY(file(Clubs).s32(m_club, AverageAttendanceAt) != stored);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Update of ") + m_save->clubName(m_club));
    QTRY_VERIFY(window->isActiveWindow());
    // Sent to the club window's box, yet it must take back the latest step of the shared history.
    QTest::keyClick(attendance, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(attendance->text(), shown);
    QCOMPARE(file(Clubs).s32(m_club, AverageAttendanceAt), stored);
    // With the club step undone, the person's update is the next one to undo, which shows that
    // both windows share one order of steps.
    QCOMPARE(undo->text(), QStringLiteral("&Undo Update of ") + m_save->fullName(m_player));
}

// Opens the windows and compares their Qt flags and the frame hints kept for the window manager
// with a table of what each should ask for.
void MainWindowTest::eachWindowAsksForItsOwnDecorations()
{
    // The club window, the scout and the About box opened as a user opens them.
    mainControl<QPushButton>("cmdScout")->click();
    QVERIFY(m_main->scoutWindow());
    mainControl<QComboBox>("cmbSearClub")->setEditText(m_save->clubName(m_club));
    mainControl<QPushButton>("cmdFindClub")->click();
    clickRow(mainControl<QListWidget>("lstClubs"), 0);
    mainControl<QPushButton>("cmdEditClub")->click();
    QVERIFY(m_main->clubWindow());
    m_main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    // The About box is looked up among the application's top-level windows by its object name.
    QWidget* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout"))
            about = w;
    QVERIFY(about);

    // A fixed title bar only: no minimise or maximise button anywhere, a close button on the main window alone.
    // What a window manager is told beyond the flags: only the main and the club window move.
    const Qt::WindowFlags titleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    using velmora::ui::WindowFrame;
    // The loader and frmRecon are not opened here, since flags and frame can be read without
    // showing a window. frmRecon is the exception in the table: it has neither a border nor a
    // title bar, but may be moved.
    const struct {
        QWidget* window;
        Qt::WindowFlags flags;
        WindowFrame frame;
    } windows[] = {
        {&m_shell->loaderWindow(), Qt::Dialog | titleOnly, WindowFrame{}},
        {m_main, Qt::Dialog | titleOnly | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
         WindowFrame{.movable = true, .closeBox = true}},
        {m_main->scoutWindow(), Qt::Tool | titleOnly, WindowFrame{}}, // no taskbar entry either
        {m_main->clubWindow(), Qt::Dialog | titleOnly, WindowFrame{.movable = true}},
        {about, Qt::Tool | titleOnly, WindowFrame{}},
        {m_main->findChild<QWidget*>(QStringLiteral("frmRecon")),
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint,
         WindowFrame{.border = false, .titleBar = false, .movable = true}},
    };
    for (const auto& w : windows) {
        // The flags must be equal, not just contain the expected ones, so an added button or hint
        // fails too. The message gives the actual flags in hexadecimal.
        QVERIFY2(w.window->windowFlags() == w.flags, qPrintable(QStringLiteral("%1 asks for %2")
                                                                    .arg(w.window->objectName())
                                                                    .arg(int(w.window->windowFlags()), 0, 16)));
        // A window without a recorded frame gives a null pointer here, so that is tested before
        // the comparison.
        const WindowFrame* frame = velmora::ui::frameOf(w.window);
        QVERIFY2(frame && *frame == w.frame, qPrintable(w.window->objectName()));
    }
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
