// frmScout alone, over a sample save: typed minima and "O&k" fill the result list, a bad field keeps the window,
// the status boxes' clicks, "Reset", "Cancel" and the window's ways out. Expected rows are read from the save's
// bytes here, at the offsets of the save format.
#include "sample/sample_world.h"
#include "scout/scout_window.h"
#include "ui/scripted_ui.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using velmora::ScoutWindow;

namespace {

// Staff ids of the players, in staff order, with no negative rating and the byte at `offset` of their player
// record at least `minimum`.
std::vector<std::int32_t> playersWith(const std::vector<std::uint8_t>& save, int offset, int minimum)
{
    // Assembles the bytes from low to high by hand, so the host's byte order and alignment play no
    // part. Shifting is done unsigned because a top byte of 128 or more would reach the sign bit:
    // FF FF FF FF gives 0xFFFFFFFF, which the last cast turns into -1.
    const auto s32 = [&](std::size_t p) {
        return std::int32_t(std::uint32_t(save[p]) | std::uint32_t(save[p + 1]) << 8 | std::uint32_t(save[p + 2]) << 16
                            | std::uint32_t(save[p + 3]) << 24);
    };
    // The cast back to a signed 16-bit value is what makes the test for negative ratings work: the
    // bytes FE FF read as -2, not 65534.
    const auto s16 = [&](std::size_t p) { return std::int16_t(std::uint16_t(save[p] | save[p + 1] << 8)); };
    // Directory entries count from 1 and take 268 bytes each, the first at byte 12. Entry 17
    // therefore starts at 12 + 16 * 268 = 4300 and entry 20 at 12 + 19 * 268 = 5104.
    const auto entry = [&](int n) { return std::size_t(12 + (n - 1) * 268); };
    // The first four bytes of an entry give the position in the save where its table begins.
    const std::size_t staff = std::size_t(s32(entry(17))), players = std::size_t(s32(entry(20)));
    // The next four bytes hold the table's length in bytes, so dividing by the record size (110
    // for staff, 70 for players) gives the number of records.
    const int staffCount = s32(entry(17) + 4) / 110, playerCount = s32(entry(20) + 4) / 70;
    std::vector<std::int32_t> ids;
    // The cap of 500 counts matches, not records looked at, so scanning goes on past staff who
    // don't qualify.
    for (int i = 0; i < staffCount && ids.size() < 500; ++i) {
        const std::size_t record = staff + std::size_t(i) * 110;
        const std::int32_t p = s32(record + 97);
        // A link outside the player table means this staff member has no player record. Skipping
        // him also keeps the reads below inside that table.
        if (p < 0 || p >= playerCount)
            continue;
        const std::size_t player = players + std::size_t(p) * 70;
        bool negative = false;
        // Five signed 16-bit ratings sit at these odd offsets. One below zero is enough to leave
        // the player out, however high the byte being searched for is.
        for (int at : {5, 7, 9, 11, 13})
            negative = negative || s16(player + std::size_t(at)) < 0;
        if (!negative && save[player + std::size_t(offset)] >= minimum)
            ids.push_back(s32(record));
    }
    return ids;
}

std::vector<std::int32_t> staffOfRows(const velmora::PersonResults& results)
{
    // Keeps row order, so comparing with playersWith checks the order of the results as well as
    // their content. Rows that have no staff id add nothing.
    std::vector<std::int32_t> ids;
    for (int r = 0; r < int(results.rows().size()); ++r)
        if (const auto staff = results.staffAt(r))
            ids.push_back(*staff);
    return ids;
}

} // namespace

// One instance serves all the tests. QtTest finds the private slots by name and runs init and
// cleanup around each test function, and around each row of a data-driven one, so every case gets
// a fresh window, workspace and result list.
class ScoutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsEveryFieldLabelledAtZero();
    void fieldsTakeTypingUpToTheirLength_data();
    void fieldsTakeTypingUpToTheirLength();
    void openingSelectsTheFirstField();
    void okHidesTheWindowAndListsWhoReachesTheMinimum();
    void aBadFieldIsReportedAndTheWindowStays();
    void statusBoxClicks();
    void resetAndCancel();
    void leftOnlyThroughItsButtons();

private:
    template <class T>
    T* child(const QString& name) const
    {
        // A missing control ends the run through qFatal. QVERIFY can't be used here because it
        // expands to a plain return, which a function returning a value doesn't allow.
        T* found = m_window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    void type(const QString& field, const QString& text)
    {
        // Selecting first makes the keys replace the old text. Real key events are sent so that
        // typing limits apply, which setText would not show. An empty text sends no keys and
        // leaves the field as it was.
        auto* edit = child<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QStringList fieldTexts() const
    {
        // One text per criterion, in table order, so a whole form can be compared in one step.
        QStringList texts;
        for (const velmora::ScoutCriterion& c : velmora::ScoutCriteriaTable)
            texts.append(child<QLineEdit>(QString::fromStdString(velmora::ScoutForm::controlName(c)))->text());
        return texts;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::uint8_t> m_save;
    velmora::ui::ScriptedUi m_ui;
    std::unique_ptr<velmora::Workspace> m_workspace;
    velmora::PersonResults m_results;
    velmora::PersonControls m_person;
    std::unique_ptr<QWidget> m_owner;
    // Owned by m_owner as its Qt parent. It dangles between cleanup and the next init, so only
    // test bodies may use it.
    ScoutWindow* m_window = nullptr;
};

void ScoutWindowTest::initTestCase()
{
    // Tests hide and destroy windows all the time. With the default setting, closing the last one
    // could make the application quit in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void ScoutWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_save = velmora::MakeSampleSave({.staff = 400, .seed = 3, .edgeCases = true});
    const QString path = m_dir->filePath(QStringLiteral("league.sav"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(reinterpret_cast<const char*>(m_save.data()), qint64(m_save.size())), qint64(m_save.size()));
    // Closing flushes the buffered bytes to disk before the workspace opens the same path.
    f.close();
    m_workspace = std::make_unique<velmora::Workspace>();
    QVERIFY(m_workspace->UnpackSaveGame(path.toStdString()).opened());
    // These members outlive each window, so messages, rows and control states from the previous
    // test must be wiped before a new window is given them.
    m_ui = {};
    m_results = {};
    m_person = {};
    m_owner = std::make_unique<QWidget>();
    m_owner->setObjectName(QStringLiteral("frmMain"));
    m_owner->resize(800, 600);
    m_owner->show();
    // The search callback writes into m_results, which is where the tests look for its effect.
    m_window = new ScoutWindow([this](const velmora::ScoutForm& scout) { scout.search(*m_workspace, m_results); },
                               m_person, m_ui, m_owner.get());
    m_window->showScout();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void ScoutWindowTest::cleanup()
{
    // The window goes first because its search callback uses the workspace. The save's folder is
    // removed last, once the workspace is closed.
    m_owner.reset(); // and the scout window it owns
    m_workspace->CloseWorkspace();
    m_dir.reset();
}

void ScoutWindowTest::showsEveryFieldLabelledAtZero()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Scout For Players/Staff"));
    QStringList frames;
    for (const QGroupBox* frame : m_window->findChildren<QGroupBox*>())
        frames.append(frame->title());
    // findChildren returns creation order, which doesn't matter here, so the titles are compared
    // alphabetically.
    frames.sort();
    QCOMPARE(frames, (QStringList{"Ability/Reputation", "Attributes", "Mental Attributes", "Position", "Status"}));

    const QList<QLabel*> labels = m_window->findChildren<QLabel*>();
    for (const velmora::ScoutCriterion& c : velmora::ScoutCriteriaTable) {
        const QString name = QString::fromStdString(velmora::ScoutForm::controlName(c));
        auto* field = child<QLineEdit>(name);
        QCOMPARE(field->text(), QStringLiteral("0"));
        QVERIFY2(field->isVisible(), qPrintable(name));
        // The label is found through its buddy link, not its position, so a label that merely sits
        // beside the field doesn't count.
        const auto label = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == field; });
        QVERIFY2(label != labels.end(), qPrintable(name));
        QCOMPARE((*label)->text(), QString::fromLatin1(c.label.data(), qsizetype(c.label.size())));
        const bool attribute = c.group == velmora::ScoutGroup::Attribute;
        QCOMPARE((*label)->toolTip(), attribute ? QStringLiteral("How good he is at recognising players in good "
                                                                 "positions.")
                                                : QString());
        // Every field lies wholly inside the window: nothing is clipped.
        QVERIFY2(m_window->rect().contains(QRect(field->mapTo(m_window, QPoint(0, 0)), field->size())),
                 qPrintable(name));
    }
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == QLatin1String("0-200 "); }));
    QCOMPARE(child<QCheckBox>("chkFreeTransfer")->text(), QStringLiteral(" Free Transfer"));
    QCOMPARE(child<QCheckBox>("chkExpired")->text(), QStringLiteral("Out of Contract"));
    QCOMPARE(child<QPushButton>("cmdOk")->text(), QStringLiteral("O&k"));
    QCOMPARE(child<QPushButton>("cmdReset")->text(), QStringLiteral("Reset"));
    QCOMPARE(child<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancel"));
}

void ScoutWindowTest::fieldsTakeTypingUpToTheirLength_data()
{
    // The field's text as the program puts it there, then typed over.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("an ability takes three") << "txtRating(0)" << "0" << "1500" << "150";
    QTest::newRow("a reputation takes five") << "txtRating(3)" << "0" << "123456" << "12345";
    QTest::newRow("a position takes four") << "txtPositions(11)" << "0" << "12345" << "1234";
    // Typing is limited by length only. Whether the text is a number is judged when "O&k" is
    // pressed.
    QTest::newRow("any character") << "txtMental(2)" << "0" << "-1x" << "-1x";
    // A limit set with QLineEdit::setMaxLength would cut the text in setText too, so this row
    // needs a limit that binds typing alone.
    QTest::newRow("the program's longer text stays") << "txtVis(4)" << "12345" << "" << "12345";
}

void ScoutWindowTest::fieldsTakeTypingUpToTheirLength()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    auto* edit = child<QLineEdit>(field);
    // Stands for the program filling the field, so it bypasses the key events that type() sends.
    edit->setText(shown);
    if (!typed.isEmpty())
        type(field, typed);
    QCOMPARE(edit->text(), expected);
}

void ScoutWindowTest::openingSelectsTheFirstField()
{
    // Each opening, the first time and after "Cancel", and after "O&k" with a minimum kept.
    for (const char* close : {"cmdCancel", "cmdOk"}) {
        auto* first = child<QLineEdit>("txtRating(0)");
        // focusWidget names the window's own focus child even when the desktop hasn't made the
        // window active.
        QCOMPARE(m_window->focusWidget(), first);
        // Typed without selecting first, so it works only if opening selected the text. With the
        // caret merely after the "0", the three-character field would end up as "015".
        QTest::keyClicks(first, QStringLiteral("150"));
        QCOMPARE(first->text(), QStringLiteral("150"));
        child<QPushButton>(close)->click();
        QVERIFY(m_window->isHidden());
        m_window->showScout();
    }
    QCOMPARE(child<QLineEdit>("txtRating(0)")->selectedText(), QStringLiteral("150"));
}

void ScoutWindowTest::okHidesTheWindowAndListsWhoReachesTheMinimum()
{
    QSignalSpy searched(m_window, &ScoutWindow::searched);
    bool hiddenDuringPass = false;
    int busyDuringPass = 0;
    // The lambda runs inside the signal's emission, so it sees the state during the pass: window
    // already hidden, busy state still on. Checks after the click could not tell that order.
    connect(m_window, &ScoutWindow::searched, this, [&] {
        hiddenDuringPass = m_window->isHidden();
        busyDuringPass = m_ui.busyDepth();
    });
    // "Vision", typed; the box takes two digits only.
    type("txtVis(0)", "190");
    QCOMPARE(child<QLineEdit>("txtVis(0)")->text(), QStringLiteral("19"));

    QTest::keyClick(m_window, Qt::Key_K, Qt::AltModifier);

    // Waits on the event loop, so the test doesn't depend on the shortcut's work being finished
    // when keyClick returns.
    QTRY_COMPARE(searched.count(), 1);
    QVERIFY(m_window->isHidden());
    QVERIFY(hiddenDuringPass);
    QCOMPARE(busyDuringPass, 1);
    // The depth is back from 1 to 0, so the busy state was ended as often as it was begun.
    QCOMPARE(m_ui.busyDepth(), 0);
    // 67 is the byte of the player record that this field is matched against, and 19 is what
    // remained of the typed "190".
    const std::vector<std::int32_t> expected = playersWith(m_save, 67, 19);
    // Without a match in the sample, the next comparison would pass on two empty lists.
    QVERIFY(!expected.empty());
    QVERIFY(staffOfRows(m_results) == expected);
    QVERIFY(m_ui.messages().isEmpty());

    // The minima are still there the next time.
    m_window->showScout();
    QCOMPARE(child<QLineEdit>("txtVis(0)")->text(), QStringLiteral("19"));
}

void ScoutWindowTest::aBadFieldIsReportedAndTheWindowStays()
{
    QSignalSpy searched(m_window, &ScoutWindow::searched);
    // A row put there beforehand shows that a refused search leaves earlier results alone.
    m_results.add("Somebody", 3);
    // type() can't empty a field, so it is cleared directly. Empty text is not taken as zero.
    child<QLineEdit>("txtRating(2)")->clear();

    child<QPushButton>("cmdOk")->click();

    QCOMPARE(m_ui.messages(),
             QStringList{QStringLiteral("The minimum for \"Home Rep\" must be a whole number from -32768 to 32767.")});
    QCOMPARE(m_ui.messageOwners(), QStringList{QStringLiteral("frmScout")});
    QVERIFY(m_window->isVisible());
    QCOMPARE(searched.count(), 0);
    QCOMPARE(m_results.rows(), std::vector<std::string>{"Somebody"});
}

void ScoutWindowTest::statusBoxClicks()
{
    auto* freeTransfer = child<QCheckBox>("chkFreeTransfer");
    auto* expired = child<QCheckBox>("chkExpired");
    QSignalSpy changing(m_window, &ScoutWindow::personControlsChanging);
    QSignalSpy changed(m_window, &ScoutWindow::personControlsChanged);
    // A chosen row gives the click something to undo: it must go from 2 to -1.
    m_person.cmbClub = {.row = 2, .enabled = false};
    bool clubUntouchedWhenChanging = false;
    // Records the club row at the moment of the first signal, which must come before the shared
    // controls are altered.
    connect(m_window, &ScoutWindow::personControlsChanging, this,
            [&] { clubUntouchedWhenChanging = m_person.cmbClub.row == 2; });
    type("txtMental(1)", "7"); // typed, not yet searched: clicks keep it

    freeTransfer->click();
    QVERIFY(freeTransfer->isChecked());
    QVERIFY(m_window->form().criteria().freeTransfer);
    QCOMPARE(changing.count(), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(clubUntouchedWhenChanging);
    QCOMPARE(m_person.cmbClub.row, -1);
    QVERIFY(!m_person.cmbClass.enabled);
    QCOMPARE(child<QLineEdit>("txtMental(1)")->text(), QStringLiteral("7"));

    // A different value from before, so a click that put back an older text would show up as "7".
    type("txtMental(1)", "8");
    expired->click();
    QVERIFY(expired->isChecked());
    // Ticking one box clears and disables the other, in the form's criteria as well as on screen.
    QVERIFY(!freeTransfer->isChecked());
    QVERIFY(!freeTransfer->isEnabled());
    QVERIFY(!m_window->form().criteria().freeTransfer);
    QVERIFY(m_window->form().criteria().outOfContract);

    expired->click();
    QVERIFY(!expired->isChecked());
    QVERIFY(freeTransfer->isEnabled());
    QVERIFY(!m_window->form().criteria().outOfContract);
    QCOMPARE(child<QLineEdit>("txtMental(1)")->text(), QStringLiteral("8"));
}

void ScoutWindowTest::resetAndCancel()
{
    QStringList allZero;
    // Built from the field count while fieldTexts walks the table, so the comparison also fails if
    // the two disagree.
    for (std::size_t k = 0; k < velmora::ScoutFieldCount; ++k)
        allZero.append(QStringLiteral("0"));
    type("txtRating(0)", "150");
    type("txtPositions(11)", "12");
    child<QCheckBox>("chkExpired")->click();

    child<QPushButton>("cmdReset")->click();
    QCOMPARE(fieldTexts(), allZero);
    // Reset zeroes the minima but leaves the status boxes. Only Cancel, checked below, clears
    // both.
    QVERIFY(child<QCheckBox>("chkExpired")->isChecked());
    QVERIFY(m_window->isVisible());

    // Typed again because Reset has just zeroed it, and Cancel needs a value to discard.
    type("txtRating(0)", "150");
    child<QPushButton>("cmdCancel")->click();
    QVERIFY(m_window->isHidden());
    QVERIFY(m_results.rows().empty());
    m_window->showScout();
    QCOMPARE(fieldTexts(), allZero);
    QVERIFY(!child<QCheckBox>("chkExpired")->isChecked());
    QVERIFY(!child<QCheckBox>("chkFreeTransfer")->isChecked());
    QVERIFY(child<QCheckBox>("chkFreeTransfer")->isEnabled());
    QVERIFY(!m_window->form().criteria().outOfContract);
}

void ScoutWindowTest::leftOnlyThroughItsButtons()
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    // The mask strips the hint bits, leaving the window type alone to compare.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // no taskbar entry, kept above its owner
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!m_window->isModal());
    QCOMPARE(m_window->parentWidget(), m_owner.get());

    // In a plain QDialog, Escape would reject and Return could press a default button. Here
    // neither key may hide the window or start a search.
    QTest::keyClick(child<QLineEdit>("txtVis(3)"), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QTest::keyClick(child<QLineEdit>("txtVis(3)"), Qt::Key_Return);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_results.rows().empty());

    // A close button that a window manager adds all the same is "Cancel".
    type("txtVis(3)", "12");
    // Both a minimum and a tick are set, so the checks after reopening prove that closing
    // discarded each kind of input.
    child<QCheckBox>("chkExpired")->click();
    gui_test::closeAsTheWindowManagerDoes(m_window);
    QTRY_VERIFY(m_window->isHidden());
    QVERIFY(m_results.rows().empty());
    m_window->showScout();
    QCOMPARE(child<QLineEdit>("txtVis(3)")->text(), QStringLiteral("0"));
    QVERIFY(!child<QCheckBox>("chkExpired")->isChecked());
    QVERIFY(!m_window->form().criteria().outOfContract);
}

// Supplies main with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(ScoutWindowTest)
#include "scout_window_test.moc"
