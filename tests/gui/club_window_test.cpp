// The club window alone, over a sample save: opened for a club, edited by typing and clicking, committed, closed.
// Expected bytes are read from the component files at the offsets of the save format.
#include "club/club_window.h"
#include "records/endian.h"
#include "sample/sample_world.h"
#include "shell/shell_texts.h"
#include "ui/reference_list_model.h"
#include "ui/scripted_ui.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace velmora;

namespace {

// Record lengths in bytes; a field of record n lies at n * length + offset. Club 3 starts at byte
// 1743 of Club.dat, stadium 3 at byte 234 of Stadium.dat.
constexpr int ClubLength = 581, StadiumLength = 78;
// Record numbers counted from 0. init() gives club 3 both stadium links, to stadiums 3 and 8, and
// takes both from club 5, so the tests don't depend on what the sample generator linked.
constexpr int TwoStadiums = 3, MainOf3 = 3, ReserveOf3 = 8, NoStadium = 5;

// Reads a little-endian 32-bit value. There is no range check: at + 4 must not pass the end of b.
std::int32_t s32(const QByteArray& b, qint64 at)
{
    return loadLE<std::int32_t>(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}

// Patches a field inside the whole save, before it is unpacked. The directory begins at byte 12
// with entries of 268 bytes, counted from 1, and each begins with the offset of its data. Entry 7
// is thus read at 12 + 6 * 268 = 1620, and the record is counted from the offset found there.
void setS32(std::vector<std::uint8_t>& save, int entry, int length, int record, int offset, std::int32_t value)
{
    const std::int32_t data = loadLE<std::int32_t>(save.data() + 12 + (entry - 1) * 268);
    storeLE<std::int32_t>(save.data() + data + std::int64_t{record} * length + offset, value);
}

} // namespace

// Each test gets a fresh sample save, unpacked by init() into component files, and a ClubWindow
// over it. The tests drive the window's controls by object name, then compare the component files,
// the boxes, the signals and the messages caught by m_ui. cleanup() fails a test that leaves a
// message behind, so a test that provokes one must clear it.
class ClubWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The tests close and hide windows; with Qt's default, closing the last one could ask the
    // application to quit in mid-run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void openEditCommitAndClose();
    void numericBoxesTakeDigitsOnlyAsTyped();
    void aClubWithoutStadiumsShowsThePlaceholders();
    void aCharacterASaveCannotHoldIsRefusedByName();
    void aCloseButtonOfTheWindowSystemIsOk();

private:
    // Finds a control by type and object name. A missing one ends the whole run through qFatal, so
    // callers can use the result without a null check.
    template <class T>
    T* child(const char* name) const
    {
        T* found = m_window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Clicks into the box, selects its text and types over it, key by key.
    void typeInto(const char* box, const QString& keys)
    {
        auto* edit = child<QLineEdit>(box);
        QTest::mouseClick(edit, Qt::LeftButton);
        // The click sets the cursor and drops any selection, so the text is selected after it; the
        // first key accepted then replaces the old text.
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }
    void clickRow(const char* list, int row)
    {
        auto* l = child<QListWidget>(list);
        // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the list itself.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    // The window is opened by the club's row text, not its number. The tests rely on row n
    // standing for record n of Club.dat.
    bool open(int club) { return m_window->openClub(m_main->clubRows()[std::size_t(club)]); }
    // A component's path is the save's path with the component name appended, as in
    // league.savClub.dat. The file is read anew at each call, so a copy taken earlier serves as
    // the state before a commit. A file that can't be opened gives an empty array.
    QByteArray file(const char* component) const
    {
        QFile f(m_path + QLatin1String(component));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    SampleFacts m_facts;
    ui::ScriptedUi m_ui;
    std::unique_ptr<Workspace> m_ws;
    std::unique_ptr<MainForm> m_main;
    std::unique_ptr<ClubForm> m_form;
    std::unique_ptr<QWidget> m_owner;
    // Owned by m_owner as its parent widget, so it must not be deleted here and dangles once
    // m_owner is reset.
    ClubWindow* m_window = nullptr;
};

void ClubWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    auto save = MakeSampleSave({.staff = 400, .seed = 3, .stadiums = 20, .edgeCases = true}, &m_facts);
    setS32(save, 7, ClubLength, TwoStadiums, 105, MainOf3);
    setS32(save, 7, ClubLength, TwoStadiums, 110, ReserveOf3);
    // -1 in a link field means that the club has no such stadium.
    setS32(save, 7, ClubLength, NoStadium, 105, -1);
    setS32(save, 7, ClubLength, NoStadium, 110, -1);
    m_path = m_dir->filePath(QStringLiteral("league.sav"));
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(reinterpret_cast<const char*>(save.data()), qint64(save.size())), qint64(save.size()));
    // Closing flushes the buffered bytes; the workspace opens the file by path just below and must
    // find it whole.
    f.close();

    m_ui = {};
    m_ws = std::make_unique<Workspace>();
    QVERIFY(m_ws->UnpackSaveGame(m_path.toStdString()).opened());
    m_main = std::make_unique<MainForm>(*m_ws, shell::InitialSearchText);
    MessageLog log;
    m_main->load(log);
    m_main->activate();
    // The form takes its rows from m_main, so this must come after load().
    m_form = std::make_unique<ClubForm>(*m_ws, m_main->clubRows(), m_main->nationRows());
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(900, 700);
    auto* clubs = new ui::ReferenceListModel(m_owner.get());
    auto* nations = new ui::ReferenceListModel(m_owner.get());
    auto* people = new ui::ReferenceListModel(m_owner.get());
    clubs->setRows(m_main->clubRows());
    nations->setRows(m_main->nationRows());
    people->setRows(m_main->personRows());
    m_owner->show();
    m_window = new ClubWindow(*m_form, {clubs, nations, people}, m_ui, m_owner.get());
}

void ClubWindowTest::cleanup()
{
    // Teardown runs from user to used: the window refers to the form, and the form and main form
    // to the workspace. The workspace is closed before the directory with its files goes.
    m_owner.reset(); // the window with it
    m_form.reset();
    m_main.reset();
    m_ws->CloseWorkspace();
    m_ws.reset();
    m_dir.reset();
    // Comes last because a failing QVERIFY returns at once and would skip whatever teardown
    // followed it.
    QVERIFY(m_ui.messages().isEmpty());
}

void ClubWindowTest::openEditCommitAndClose()
{
    QSignalSpy edited(m_window, &ClubWindow::edited);
    QSignalSpy closed(m_window, &ClubWindow::closedWithOk);
    QVERIFY(open(TwoStadiums));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Edit Club"));
    // Kept from before the edits, to show below that the reserve stadium's record is untouched.
    const QByteArray stadiums = file("Stadium.dat");
    QCOMPARE(child<QLineEdit>("txtStaCapacity")->text(),
             QString::number(s32(stadiums, MainOf3 * StadiumLength + 60)));
    QCOMPARE(child<QLabel>("lblStaResID")->text(), QString::number(ReserveOf3));
    QCOMPARE(child<QComboBox>("cmbPlayers")->count(), m_facts.staff);
    QCOMPARE(child<QComboBox>("cmbStaNearRes")->count(), 20);

    typeInto("txtAvgAttendance", QStringLiteral("23456"));
    typeInto("txtStaCapacity", QStringLiteral("45000"));
    typeInto("txtStaResLongname", QStringLiteral("<none>")); // unlinks the reserve stadium
    // The click flips whatever the sample held, so the expected byte is worked out from the
    // resulting state: 255 if checked, 0 if not.
    child<QCheckBox>("chkPLC")->click();
    const bool plc = child<QCheckBox>("chkPLC")->isChecked();
    QTest::mouseClick(child<QPushButton>("cmdUpdate"), Qt::LeftButton);

    const QByteArray clubs = file("Club.dat");
    const qint64 club = qint64(TwoStadiums) * ClubLength;
    QCOMPARE(s32(clubs, club + 115), 23456);
    // The cast is needed where char is signed: there the byte 255 would compare as -1.
    QCOMPARE(std::uint8_t(clubs[club + 130]), std::uint8_t(plc ? 255 : 0));
    QCOMPARE(s32(clubs, club + 105), MainOf3);
    // Unlinking changes only the club's link from 8 to -1. Stadium 8 keeps its 78 bytes, compared
    // below from byte 624.
    QCOMPARE(s32(clubs, club + 110), -1);
    QCOMPARE(s32(file("Stadium.dat"), MainOf3 * StadiumLength + 60), 45000);
    QCOMPARE(file("Stadium.dat").mid(ReserveOf3 * StadiumLength, StadiumLength),
             stadiums.mid(ReserveOf3 * StadiumLength, StadiumLength));
    QCOMPARE(child<QLineEdit>("txtStaResLongname")->text(), QStringLiteral("<None>"));
    QCOMPARE(child<QLineEdit>("txtStaResCapacity")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>("lblStaResID")->text(), QStringLiteral("N/A"));
    // One click gives one signal, though both the club and its stadium were written.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).value<Edit>(), Edit::ClubUpdate);
    QVERIFY(m_ws->dirtyFlags().ClubsChanged);

    // A disliked person: the row's selector shows, a person is chosen, "Update List" writes that slot.
    QVERIFY(!child<QComboBox>("cmbPlayers")->isVisible());
    // Taken before the selector appears, to check that showing it doesn't resize the window.
    const QSize size = m_window->size();
    clickRow("lstDisStaff", 2);
    QVERIFY(child<QComboBox>("cmbPlayers")->isVisible());
    QVERIFY(child<QPushButton>("cmdSet")->isVisible());
    QCOMPARE(m_window->size(), size);
    child<QComboBox>("cmbPlayers")->setCurrentIndex(40);
    QTest::mouseClick(child<QPushButton>("cmdSet"), Qt::LeftButton);
    // The combo index is stored as the person's number: index 40 puts 40 in the slot of row 2, at
    // byte 1743 + 175 = 1918.
    QCOMPARE(s32(file("Club.dat"), club + 175), 40);
    QCOMPARE(child<QListWidget>("lstDisStaff")->item(2)->text(), child<QComboBox>("cmbPlayers")->itemText(40));
    QVERIFY(!child<QComboBox>("cmbPlayers")->isVisible());
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.at(1).at(0).value<Edit>(), Edit::ClubListUpdate);

    // Escape must not dismiss the window, as it would a plain QDialog; only the OK click below
    // does.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(closed.count(), 1);
}

void ClubWindowTest::numericBoxesTakeDigitsOnlyAsTyped()
{
    QVERIFY(open(TwoStadiums));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    typeInto("txtAvgAttendance", QStringLiteral("12a-3"));
    // Typing has already dropped "a" and "-", leaving "123". Backspace is expected to change
    // nothing, while Delete, after a step left, removes the 3.
    QTest::keyClick(child<QLineEdit>("txtAvgAttendance"), Qt::Key_Backspace);
    QCOMPARE(child<QLineEdit>("txtAvgAttendance")->text(), QStringLiteral("123"));
    QTest::keyClick(child<QLineEdit>("txtAvgAttendance"), Qt::Key_Left);
    QTest::keyClick(child<QLineEdit>("txtAvgAttendance"), Qt::Key_Delete);
    QCOMPARE(child<QLineEdit>("txtAvgAttendance")->text(), QStringLiteral("12"));
    // Ctrl+A and Delete as X11 sends them, with a text of their own, empty the box.
    QTest::sendKeyEvent(QTest::Click, child<QLineEdit>("txtAvgAttendance"), Qt::Key_A, QStringLiteral("\x01"),
                        Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, child<QLineEdit>("txtAvgAttendance"), Qt::Key_Delete, QStringLiteral("\x7f"),
                        Qt::NoModifier);
    QCOMPARE(child<QLineEdit>("txtAvgAttendance")->text(), QString());
    // The limit holds for typing only.
    typeInto("txtEuroSeeding", QStringLiteral("2555"));
    // The fourth key is dropped, so 2555 stays at 255.
    QCOMPARE(child<QLineEdit>("txtEuroSeeding")->text(), QStringLiteral("255"));
    typeInto("txtEuroFlg", QStringLiteral("x-1"));
    QCOMPARE(child<QLineEdit>("txtEuroFlg")->text(), QStringLiteral("x-1"));
    typeInto("txtStaResCapacity", QStringLiteral("9k"));
    QCOMPARE(child<QLineEdit>("txtStaResCapacity")->text(), QStringLiteral("9k"));

    // The two boxes without a filter reach the commit as typed, which refuses them and writes nothing.
    const QByteArray clubs = file("Club.dat"), stadiums = file("Stadium.dat");
    QTest::mouseClick(child<QPushButton>("cmdUpdate"), Qt::LeftButton);
    // Both bad boxes are named in a single message.
    QCOMPARE(m_ui.messages().size(), 1);
    QVERIFY(m_ui.messages().front().contains(QLatin1String("Euro Flag")));
    QVERIFY(m_ui.messages().front().contains(QLatin1String("Reserve Stadium Capacity")));
    QCOMPARE(file("Club.dat"), clubs);
    QCOMPARE(file("Stadium.dat"), stadiums);
    m_ui.clearMessages();
}

void ClubWindowTest::aClubWithoutStadiumsShowsThePlaceholders()
{
    // A club with stadiums is opened first, so that values left over from it would show up in the
    // checks below.
    QVERIFY(open(TwoStadiums));
    QVERIFY(open(NoStadium));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(child<QLineEdit>("txtStaLongName")->text(), QStringLiteral("<Unknown>"));
    QCOMPARE(child<QLineEdit>("txtStaResLongname")->text(), QStringLiteral("<None>"));
    for (const char* box : {"txtStaCapacity", "txtStaSeating", "txtStaExpansion", "txtStaResCapacity",
                            "txtStaResSeating", "txtStaResExpansion"})
        QCOMPARE(child<QLineEdit>(box)->text(), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>("cmbStaNear")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>("cmbStaNearRes")->currentIndex(), -1);
    QVERIFY(!child<QCheckBox>("chkRoof")->isChecked());
    QVERIFY(!child<QCheckBox>("chkHeatingRes")->isChecked());
    QVERIFY(!m_window->openClub("No club is called this"));
    // A name that isn't found makes openClub return false and leaves the club on show as it was.
    QCOMPARE(child<QLineEdit>("txtStaLongName")->text(), QStringLiteral("<Unknown>"));
}

// Typed text reaches the commit with the characters the code page lacks named, not as control characters.
void ClubWindowTest::aCharacterASaveCannotHoldIsRefusedByName()
{
    QVERIFY(open(TwoStadiums));
    const QByteArray clubs = file("Club.dat"), stadiums = file("Stadium.dat");
    // QTest types ASCII only; these keys carry their character as a keyboard of that script sends it.
    const auto typeText = [&](const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
        // Inside a lambda a failed QCOMPARE returns from the lambda only: the test is marked
        // failed but runs on.
        QCOMPARE(edit->text(), text);
    };
    typeText("txtLongName", QStringLiteral("Dr\u00e4che \u4e2d"));
    // The code page has this accented letter, so the message must not name this box; yet it isn't
    // written either, as one bad box refuses the whole update.
    typeText("txtStaLongName", QStringLiteral("\u00c9toile"));
    // Refused, the box keeps what was typed, and so a second try is refused too.
    const QString refused = QStringLiteral("Nothing was updated. These boxes hold characters a save cannot store: "
                                           "Long Name (\u4e2d).");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QTest::mouseClick(child<QPushButton>("cmdUpdate"), Qt::LeftButton);
        // The list holds the same message once per attempt: one copy after the first click, two
        // after the second.
        QCOMPARE(m_ui.messages(), QStringList(attempt, refused));
        QCOMPARE(child<QLineEdit>("txtLongName")->text(), QStringLiteral("Dr\u00e4che \u4e2d"));
        QCOMPARE(file("Club.dat"), clubs);
        QCOMPARE(file("Stadium.dat"), stadiums);
    }
    // Drops the two expected messages, which cleanup() would otherwise report.
    m_ui = {};
}

void ClubWindowTest::aCloseButtonOfTheWindowSystemIsOk()
{
    QSignalSpy closed(m_window, &ClubWindow::closedWithOk);
    QVERIFY(open(TwoStadiums));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    gui_test::closeAsTheWindowManagerDoes(m_window);
    // Polls, since the close may arrive through the event loop and not within the call above.
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(closed.count(), 1);

    // The owner closing it only hides it, and the window opens again.
    QVERIFY(open(NoStadium));
    QVERIFY(m_window->isVisible());
    m_window->close();
    QVERIFY(!m_window->isVisible());
    // Still 1 from the first close: close() called from code hides the window without emitting
    // closedWithOk.
    QCOMPARE(closed.count(), 1);
    QVERIFY(open(TwoStadiums));
    QVERIFY(m_window->isVisible());
}

QTEST_MAIN(ClubWindowTest)
#include "club_window_test.moc"
