// The person editor in the real main window: a click on a search result shows what the save holds, the reference
// lists hold one row per record, "No Matches" shows nobody, and the tab built after the others stands and acts as if
// built with them. Expected values are read from the save's bytes here, at the offsets of the save format, not
// through the editor's own records.
#include "person/person_tabs.h"
#include "sample/sample_world.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

using velmora::shell::MainWindow;
using velmora::shell::Shell;

using namespace gui_test;

namespace {

// Every state a user could see on the editor's tabs, for telling whether anything changed.
QStringList stateOf(QWidget* tabs)
{
    QStringList state;
    for (QWidget* w : tabs->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString s = QStringLiteral("%1 hidden=%2 enabled=%3")
                        .arg(w->objectName())
                        .arg(w->isHidden())
                        .arg(w->isEnabled());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            s += QStringLiteral(" text=") + edit->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            s += QStringLiteral(" text=") + label->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            s += QStringLiteral(" row=%1 text=%2").arg(combo->currentIndex()).arg(combo->currentText());
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            s += QStringLiteral(" checked=%1").arg(check->isChecked());
        else if (auto* button = qobject_cast<QPushButton*>(w))
            s += QStringLiteral(" caption=") + button->text();
        else if (auto* list = qobject_cast<QListWidget*>(w))
            s += QStringLiteral(" rows=") + rowsOf(list).join('|');
        state.append(s);
    }
    return state;
}

// Tab by tab, each chosen in turn: the window's size, and where each named widget of the tabs that shows stands in
// the window; then the tab order of everything that takes the focus.
QStringList placesOf(QWidget* window, QTabWidget* tabs)
{
    QStringList places;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // A change of size would wait for the layouts' turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        places.append(QStringLiteral("tab %1: window %2x%3").arg(i).arg(window->width()).arg(window->height()));
        for (QWidget* w : tabs->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisible())
                continue;
            const QPoint at = w->mapTo(window, QPoint());
            places.append(QStringLiteral("%1 at %2,%3 %4x%5")
                              .arg(w->objectName())
                              .arg(at.x())
                              .arg(at.y())
                              .arg(w->width())
                              .arg(w->height()));
        }
    }
    // A widget without a name (the After button, a selector's edit part) by its parent's name and its class.
    const auto nameOf = [](const QWidget* w) {
        return !w->objectName().isEmpty()
            ? w->objectName()
            : w->parentWidget()->objectName() + u'/' + QLatin1String(w->metaObject()->className());
    };
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            places.append(QStringLiteral("focus ") + nameOf(w));
    return places;
}

} // namespace

class PersonEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickShowsWhatTheSaveHolds();
    void keyboardAndRepeatedClicksShowPeople();
    void referenceListsHoldEveryRecordOnce();
    void noMatchesEnablesOnlyThePlayerMenu();
    void aTabBuiltLaterLooksAsIfBuiltFirst();
    void aTabNotChosenIsBuiltOnceTheEditorIsIdle();

private:
    // The first person from index 100 on (a search needs three characters) of the kind, with a club and
    // preferences, so that those boxes have something to show.
    int firstPerson(bool player) const;
    // Searches for the staff index and clicks the one row, as a user would.
    void clickPerson(int staff);
    void verifyShown(int staff);
    template <class T>
    T* child(const QString& name) const
    {
        return control<T>(m_main, name);
    }
    QString text(const QString& name) const { return child<QLineEdit>(name)->text(); }
    // Shown when its tab is the current one.
    bool shown(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SaveBytes> m_save;
    velmora::ui::ScriptedUi m_ui;
    std::unique_ptr<Shell> m_shell;
    MainWindow* m_main = nullptr;
};

void PersonEditorTest::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void PersonEditorTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const auto bytes = velmora::MakeSampleSave({.staff = 400, .seed = 5, .edgeCases = true});
    m_save = std::make_unique<SaveBytes>(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    openInEditor(m_dir->filePath(QStringLiteral("league.sav")), m_save->bytes(), m_ui, m_shell, m_main);
    QVERIFY(m_main);
}

void PersonEditorTest::cleanup()
{
    m_shell.reset();
    m_dir.reset();
    QVERIFY(m_ui.messages().isEmpty());
}

int PersonEditorTest::firstPerson(bool player) const
{
    for (int i = 100; i < m_save->count(Staff); ++i) {
        const bool isPlayer = m_save->s32(Staff, i, PlayerIndexAt) >= 0;
        if (isPlayer == player && m_save->s32(Staff, i, ClubAt) >= 0 && m_save->s32(Staff, i, PreferencesAt) >= 0
            && m_save->s32(Staff, i, NationAt) >= 0)
            return i;
    }
    qFatal("the sample has no such person");
    return -1;
}

void PersonEditorTest::clickPerson(int staff)
{
    child<QComboBox>("cmbSearch")->setEditText(QString::number(staff));
    child<QPushButton>("cmdSearch")->click();
    auto* list = child<QListWidget>("lstPlayers");
    QCOMPARE(rowsOf(list), QStringList{m_save->fullName(staff)});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
}

bool PersonEditorTest::shown(const QString& name) const
{
    auto* tabs = child<QTabWidget>("SSTab1");
    QWidget* w = child<QWidget>(name);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w))
            return w->isVisibleTo(tabs->widget(i));
    return false;
}

void PersonEditorTest::verifyShown(int staff)
{
    const SaveBytes& s = *m_save;
    const auto number = [](int v) { return QString::number(v); };
    const auto indexed = [](const char* group, int k) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(k);
    };

    QCOMPARE(child<QLabel>("lblID")->text(), number(staff));
    QCOMPARE(text("txtFirstname"), s.name(Firstnames, s.s32(Staff, staff, FirstNameAt)));
    QCOMPARE(text("txtSurname"), s.name(Secondnames, s.s32(Staff, staff, SurnameAt)));
    QCOMPARE(text("txtCommon"), s.name(CommonNames, s.s32(Staff, staff, CommonNameAt)));
    QCOMPARE(text("txtCaps"), number(s.u8(Staff, staff, CapsAt)));
    QCOMPARE(text("txtIntGoals"), number(s.u8(Staff, staff, IntGoalsAt)));
    const int birthYear = s.s16(Staff, staff, BirthYearAt);
    QCOMPARE(text("txtBirthyear"), number(birthYear));
    // BirthDay counts from 1 January of the year after the birth year.
    using namespace std::chrono;
    const year_month_day born{sys_days(year(birthYear + 1) / January / 1) + days(s.s16(Staff, staff, BirthDayAt))};
    QCOMPARE(text("txtMonth"), number(int(unsigned(born.month()))));
    QCOMPARE(text("txtDay"), number(int(unsigned(born.day()))));
    for (int k = 0; k < 8; ++k)
        QCOMPARE(text(indexed("txtMental", k)), number(s.u8(Staff, staff, MentalAt + k)));

    const auto row = [&](const char* name) { return child<QComboBox>(name)->currentIndex(); };
    const int job = s.u8(Staff, staff, JobAt);
    QCOMPARE(row("cmbClass"), job < 17 ? job : -1);
    const int classification = s.u8(Staff, staff, ClassificationAt);
    QCOMPARE(row("cmbClassification"), classification < 7 ? classification : -1);
    const int squadStatus = s.u8(Staff, staff, SquadStatusAt);
    QCOMPARE(row("cmbPlaysin"), squadStatus <= 3 ? squadStatus : squadStatus <= 7 ? 3 : 4);
    for (const auto& [box, at] : {std::pair{"cmbnations", NationAt}, std::pair{"cmbnations2", SecondNationAt}}) {
        const int nation = s.s32(Staff, staff, at);
        const int expected = nation < 0 ? -1 : s.s32(Nations, nation, 0);
        QCOMPARE(row(box), expected);
        if (expected >= 0)
            QCOMPARE(child<QComboBox>(box)->currentText(), s.nationName(expected));
    }
    const int club = s.s32(Staff, staff, ClubAt);
    QCOMPARE(row("cmbClub"), club);
    QCOMPARE(child<QComboBox>("cmbClub")->currentText(), s.clubName(club));
    auto* listSquad = child<QPushButton>("cmdListSquad");
    QCOMPARE(listSquad->text(), QStringLiteral("List ") + s.clubName(club) + QStringLiteral(" Squad"));
    QVERIFY(listSquad->isEnabled());
    for (const char* fixed : {"txtFirstname", "txtSurname", "txtCommon", "cmbClass", "cmbClassification", "cmbPlaysin",
                              "cmbClub"})
        QVERIFY2(!child<QWidget>(fixed)->isEnabled(), fixed);
    for (const char* hidden : {"lblID", "txtFirstnamid", "txtsurnameid", "cmbClubs2"})
        QVERIFY2(!shown(QString::fromLatin1(hidden)), hidden);

    // The four preference lists, row k for slot k.
    const int preferences = s.s32(Staff, staff, PreferencesAt);
    const auto slotRows = [&](int first, bool clubs) {
        QStringList rows;
        for (int k = 0; k < 3; ++k) {
            const int slot = s.s32(Preferences, preferences, first + 4 * k);
            rows.append(slot < 0 ? QStringLiteral("Empty") : clubs ? s.clubName(slot) : s.fullName(slot));
        }
        return rows;
    };
    QCOMPARE(rowsOf(child<QListWidget>("lstFavClub")), slotRows(4, true));
    QCOMPARE(rowsOf(child<QListWidget>("lstDisClub")), slotRows(16, true));
    QCOMPARE(rowsOf(child<QListWidget>("lstFavStaff")), slotRows(28, false));
    QCOMPARE(rowsOf(child<QListWidget>("lstDisStaff")), slotRows(40, false));

    const int playerIndex = s.s32(Staff, staff, PlayerIndexAt);
    const bool player = playerIndex >= 0;
    // The attributes' own tab, as a user looks at them; the first time, it is built with the person shown.
    child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QCOMPARE(shown(QStringLiteral("picPlayer")), player);
    QCOMPARE(shown(QStringLiteral("PicStaffAtt")), !player);
    QCOMPARE(shown(QStringLiteral("fraPosition")), player);
    QCOMPARE(shown(QStringLiteral("chkEuroSquadFlag")), player);
    if (player) {
        QCOMPARE(child<QCheckBox>("chkEuroSquadFlag")->isChecked(), s.u8(Staff, staff, EuropeAt) != 0);
        constexpr int ratingAt[] = {5, 7, 9, 13, 11};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(text(indexed("txtRatings", k)), number(s.s16(Players, playerIndex, ratingAt[k])));
        // Box k shows the position at this offset.
        constexpr int positionAt[] = {15, 17, 19, 21, 16, 18, 20, 22, 23, 24, 25, 26};
        for (int k = 0; k < 12; ++k)
            QCOMPARE(text(indexed("txtPosition", k)), number(s.u8(Players, playerIndex, positionAt[k])));
        for (int n = 0; n < 42; ++n)
            QCOMPARE(text(indexed("txtAtt", n)), number(s.u8(Players, playerIndex, 27 + n)));
        QCOMPARE(text("txtMorale"), number(s.u8(Players, playerIndex, 69)));
    } else {
        const int nonPlayer = s.s32(Staff, staff, NonPlayerIndexAt);
        constexpr int ratingAt[] = {4, 6, 8, 12, 10};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(text(indexed("txtRatings", k)), number(s.s16(NonPlayers, nonPlayer, ratingAt[k])));
        for (int n = 0; n < 21; ++n)
            QCOMPARE(text(indexed("txtStaffAtt", n)), number(s.u8(NonPlayers, nonPlayer, 14 + n)));
        QCOMPARE(row("cmbFormation"), s.u8(NonPlayers, nonPlayer, 67));
        const int nationalTeam = s.s32(Staff, staff, NationalTeamAt);
        QCOMPARE(row("cmbNatTeam"), nationalTeam == -1 ? -1 : nationalTeam - s.count(Clubs));
        QCOMPARE(row("cmbNatJob"), s.u8(Staff, staff, NationalJobAt));
        QCOMPARE(text("txtMorale"), QStringLiteral("NA"));
    }
    QVERIFY(child<QMenu>("mnuPlayer")->isEnabled());
    QVERIFY(child<QPushButton>("cmdUpdate")->isEnabled());
}

void PersonEditorTest::clickShowsWhatTheSaveHolds()
{
    QVERIFY(!child<QMenu>("mnuPlayer")->isEnabled());
    QVERIFY(!child<QPushButton>("cmdUpdate")->isEnabled());
    QVERIFY(!child<QPushButton>("cmdListSquad")->isEnabled());
    // A player, then a non-player, then the player again: each shows its own panels and nothing of the one before.
    const int player = firstPerson(true);
    const int nonPlayer = firstPerson(false);
    for (const int staff : {player, nonPlayer, player}) {
        clickPerson(staff);
        verifyShown(staff);
        if (QTest::currentTestFailed())
            return;
    }
}

void PersonEditorTest::keyboardAndRepeatedClicksShowPeople()
{
    auto* cmbSearch = child<QComboBox>("cmbSearch");
    cmbSearch->setEditText(QStringLiteral("***"));
    child<QPushButton>("cmdSearch")->click();
    auto* list = child<QListWidget>("lstPlayers");
    QVERIFY(list->count() > 2);
    auto* lblID = child<QLabel>("lblID");

    // The focus reaching the list chooses nobody.
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(lblID->text(), QString());
    QVERIFY(!child<QMenu>("mnuPlayer")->isEnabled());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    const QString first = lblID->text();
    QVERIFY(!first.isEmpty());
    QTest::keyClick(list, Qt::Key_Down);
    const QString second = lblID->text();
    QVERIFY(!second.isEmpty());
    QVERIFY(second != first);
    QCOMPARE(m_save->fullName(second.toInt()), list->item(1)->text());

    // A click on the row already shown shows the person afresh: a box typed into shows the save's value again.
    auto* caps = child<QLineEdit>("txtCaps");
    const QString stored = caps->text();
    caps->setText(stored + QStringLiteral("9"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(lblID->text(), second);
    QCOMPARE(caps->text(), stored);
}

void PersonEditorTest::referenceListsHoldEveryRecordOnce()
{
    const auto rowsOfRecords = [](int count, const std::function<QString(int)>& text) {
        QStringList rows;
        for (int k = 0; k < count; ++k)
            rows.append(text(k));
        return rows;
    };
    const SaveBytes& s = *m_save;
    const QStringList clubs = rowsOfRecords(s.count(Clubs), [&](int k) { return s.clubName(k); });
    const QStringList nations = rowsOfRecords(s.count(Nations), [&](int k) { return s.nationName(k); });
    const QStringList people = rowsOfRecords(s.count(Staff), [&](int k) { return s.fullName(k); });
    QVERIFY(!clubs.isEmpty() && !nations.isEmpty());
    QCOMPARE(people.size(), 400);
    const struct {
        const char* combo;
        const QStringList& rows;
    } lists[] = {{"cmbClub", clubs}, {"cmbClubs", clubs}, {"cmbClubs2", clubs}, {"cmbPlayers", people},
                 {"cmbnations", nations}, {"cmbnations2", nations}, {"cmbNatTeam", nations}};

    child<QTabWidget>("SSTab1")->setCurrentIndex(1); // where cmbNatTeam is
    const auto verifyLists = [&] {
        for (const auto& list : lists) {
            auto* combo = child<QComboBox>(list.combo);
            QCOMPARE(rowsOf(combo), list.rows);
            QCOMPARE(combo->currentIndex(), -1);
        }
    };
    verifyLists();
    QCOMPARE(child<QComboBox>("cmbClubs")->model(), child<QComboBox>("cmbClub")->model());
    QCOMPARE(child<QComboBox>("cmbNatTeam")->model(), child<QComboBox>("cmbnations")->model());

    // Back from another window: nothing is added.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QVERIFY(m_main->isEnabled());
    verifyLists();
}

void PersonEditorTest::noMatchesEnablesOnlyThePlayerMenu()
{
    auto* cmbSearch = child<QComboBox>("cmbSearch");
    auto* list = child<QListWidget>("lstPlayers");
    auto* tabs = child<QTabWidget>("SSTab1");
    const auto clickNoMatches = [&] {
        cmbSearch->setEditText(QStringLiteral("qqqzzzqqq"));
        child<QPushButton>("cmdSearch")->click();
        QCOMPARE(rowsOf(list), QStringList{QStringLiteral("No Matches")});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    };

    // Every tab looked at once, so that every widget is there to compare; then before anyone is shown.
    for (int i = tabs->count() - 1; i >= 0; --i)
        tabs->setCurrentIndex(i);
    QStringList before = stateOf(tabs);
    clickNoMatches();
    QVERIFY(child<QMenu>("mnuPlayer")->isEnabled());
    QVERIFY(!child<QPushButton>("cmdUpdate")->isEnabled());
    QCOMPARE(stateOf(tabs), before);

    // With a person shown and a box typed into, which keeps what was typed.
    clickPerson(firstPerson(true));
    child<QLineEdit>("txtCaps")->setText(QStringLiteral("77"));
    before = stateOf(tabs);
    clickNoMatches();
    QCOMPARE(stateOf(tabs), before);
    QVERIFY(child<QPushButton>("cmdUpdate")->isEnabled());
}

void PersonEditorTest::aTabBuiltLaterLooksAsIfBuiltFirst()
{
    const SaveBytes& s = *m_save;
    QStringList clubs, nations, people;
    for (int k = 0; k < s.count(Clubs); ++k)
        clubs.append(s.clubName(k));
    for (int k = 0; k < s.count(Nations); ++k)
        nations.append(s.nationName(k));
    for (int k = 0; k < s.count(Staff); ++k)
        people.append(s.fullName(k));
    QStringListModel clubRows(clubs), nationRows(nations), personRows(people);
    // The tabs with a control after them, as the main window has its club search after them.
    const auto window = [&](velmora::PersonTabs::Pages pages) {
        auto w = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(w.get());
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* tabs = new velmora::PersonTabs(w.get(), pages);
        tabs->setRowLists(m_main->form().person(), {&clubRows, &nationRows, &personRows});
        layout->addWidget(tabs);
        layout->addWidget(new QPushButton(QStringLiteral("After"), w.get()));
        w->show();
        return std::pair{std::move(w), tabs};
    };
    const auto [first, firstTabs] = window(velmora::PersonTabs::Pages::AllAtOnce);
    const auto [later, laterTabs] = window(velmora::PersonTabs::Pages::AsNeeded);
    QVERIFY(firstTabs->pagesBuilt());
    QVERIFY(!laterTabs->pagesBuilt());
    QCOMPARE(later->size(), first->size());
    QCOMPARE(placesOf(later.get(), laterTabs), placesOf(first.get(), firstTabs));
    QVERIFY(laterTabs->pagesBuilt());

    // In the editor, the window keeps its size and everything its place.
    auto* tabs = child<velmora::PersonTabs>("SSTab1");
    QVERIFY(!tabs->pagesBuilt());
    const QSize size = m_main->size();
    const QStringList places = placesOf(m_main, tabs);
    QVERIFY(tabs->pagesBuilt());
    QCOMPARE(m_main->size(), size);
    QCOMPARE(placesOf(m_main, tabs), places);
}

void PersonEditorTest::aTabNotChosenIsBuiltOnceTheEditorIsIdle()
{
    auto* tabs = child<velmora::PersonTabs>("SSTab1");
    QCOMPARE(tabs->currentIndex(), 0);
    // The user's event loop, which waits for input when it has nothing to do.
    QEventLoop loop;
    connect(tabs, &velmora::PersonTabs::pageBuilt, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(tabs->pagesBuilt());
    QCOMPARE(tabs->currentIndex(), 0);
    // It shows the person chosen afterwards, as the other tabs do.
    clickPerson(firstPerson(true));
    auto* morale = tabs->findChild<QLineEdit*>(QStringLiteral("txtMorale"));
    QVERIFY(morale);
    QCOMPARE(morale->text(), QString::number(m_save->u8(Players, m_save->playerOf(firstPerson(true)), 69)));
}

QTEST_MAIN(PersonEditorTest)
#include "person_editor_test.moc"
