// "Show &Changes..." of the real main window and the window it opens: when the item is on, what the window lists
// after edits typed into the person editor, its filter and count, and that saving and exiting stay as they were.
// Expected values are read from the save's bytes at the offsets of the save format.
#include "changes/changes_window.h"
#include "sample/sample_world.h"
#include "shell/shell.h"
#include "workspace/binary_file.h"
#include "ui/scripted_ui.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace gui_test;
using velmora::shell::MainWindow;

namespace {

// The window's list as lines: a record's heading, then "field | before | after" for each of its rows.
QStringList linesOf(const QTreeWidget* tree)
{
    QStringList lines;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* record = tree->topLevelItem(g);
        lines.append(record->text(0));
        for (int r = 0; r < record->childCount(); ++r)
            lines.append(record->child(r)->text(0) + " | " + record->child(r)->text(1) + " | "
                         + record->child(r)->text(2));
    }
    return lines;
}

} // namespace

class ChangesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void listsTheUnsavedEditsAndLeavesSavingAndExitAsTheyWere();
    void aListThatCannotBeReadIsAMessageAndNoList();

private:
    template <class T>
    T* mainControl(const QString& name) const
    {
        return control<T>(m_main, name);
    }
    // Searches for the staff index, clicks the one row, types into the box of the first tab and presses "&Update".
    void commit(int staff, const char* box, const QString& typed);
    void openChanges();
    QString heading(int staff) const { return QStringLiteral("person %1: %2").arg(staff).arg(m_save->fullName(staff)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<SaveBytes> m_save;
    // Two players whose commit rewrites nothing that was not typed.
    int m_first = -1, m_second = -1;
    velmora::ui::ScriptedUi m_ui;
    std::unique_ptr<velmora::shell::Shell> m_shell;
    MainWindow* m_main = nullptr;
};

void ChangesWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const auto made = velmora::MakeSampleSave({.staff = 400, .seed = 5, .stadiums = 40, .edgeCases = true});
    m_save = std::make_unique<SaveBytes>(
        QByteArray(reinterpret_cast<const char*>(made.data()), qsizetype(made.size())));
    const SaveBytes& s = *m_save;
    // The commit writes a registration stored as any other non-zero value as 2.
    for (int i = 100; i < s.count(Staff) && m_second < 0; ++i) {
        const int europe = s.u8(Staff, i, EuropeAt);
        if (s.playerOf(i) < 0 || (europe != 0 && europe != 2)
            || m_save->fullName(i).contains(QLatin1String("caps"), Qt::CaseInsensitive))
            continue;
        (m_first < 0 ? m_first : m_second) = i;
    }
    QVERIFY(m_second >= 0);

    m_path = m_dir->filePath(QStringLiteral("league.sav"));
    openInEditor(m_path, s.bytes(), m_ui, m_shell, m_main);
    QVERIFY(m_main);
}

void ChangesWindowTest::cleanup()
{
    m_shell.reset();
    m_dir.reset();
    QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
}

void ChangesWindowTest::commit(int staff, const char* box, const QString& typed)
{
    mainControl<QComboBox>("cmbSearch")->setEditText(QString::number(staff));
    mainControl<QPushButton>("cmdSearch")->click();
    auto* list = mainControl<QListWidget>("lstPlayers");
    QCOMPARE(rowsOf(list), QStringList{m_save->fullName(staff)});
    clickRow(list, 0);
    mainControl<QTabWidget>("SSTab1")->setCurrentIndex(0);
    if (!typed.isEmpty()) {
        auto* edit = mainControl<QLineEdit>(QLatin1String(box));
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    mainControl<QPushButton>("cmdUpdate")->click();
}

// Through the keys of the "&File" menu, as a user opens it; later, the item is triggered, as the offscreen platform
// leaves the tool window active once it has shown.
void ChangesWindowTest::openChanges()
{
    if (!m_main->changesWindow()) {
        auto* file = mainControl<QMenu>("mnuFile");
        QTest::keyClick(m_main, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(file->isVisible());
        QTest::keyClick(file, Qt::Key_C);
    } else {
        mainControl<QAction>("mnuShowChanges")->trigger();
    }
    QTRY_VERIFY(m_main->changesWindow() && m_main->changesWindow()->isVisible());
}

void ChangesWindowTest::listsTheUnsavedEditsAndLeavesSavingAndExitAsTheyWere()
{
    auto* item = mainControl<QAction>("mnuShowChanges");
    QCOMPARE(item->text(), QStringLiteral("Show &Changes..."));
    QStringList fileItems;
    for (const QAction* a : mainControl<QMenu>("mnuFile")->actions())
        fileItems.append(a->objectName());
    QCOMPARE(fileItems, (QStringList{"mnuSave", "mnuShowChanges", "mnuImportTable", "mnuExit"}));
    QVERIFY(!item->isEnabled());
    QVERIFY(!m_main->changesWindow());

    // A commit of what the boxes show marks the save without changing a byte: the window says so.
    commit(m_first, "txtCaps", {});
    QVERIFY(item->isEnabled());
    openChanges();
    velmora::ChangesWindow* window = m_main->changesWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("league.sav \u2014 Unsaved Changes")); // the save it belongs to
    QVERIFY(!window->isModal());
    QCOMPARE(window->parentWidget(), m_main);
    auto* tree = control<QTreeWidget>(window, "lstChanges");
    auto* count = control<QLabel>(window, "lblCount");
    auto* filter = control<QLineEdit>(window, "txtFilter");
    QCOMPARE(linesOf(tree), QStringList());
    QCOMPARE(count->text(), QStringLiteral("No unsaved changes"));

    // Opened again, it lists the edits as they are then, and only then.
    const int caps = m_save->u8(Staff, m_first, CapsAt) == 42 ? 43 : 42;
    commit(m_first, "txtCaps", QString::number(caps));
    const QString firstRow = QStringLiteral("Caps | %1 | %2").arg(m_save->u8(Staff, m_first, CapsAt)).arg(caps);
    QCOMPARE(linesOf(tree), QStringList());
    openChanges();
    QCOMPARE(m_main->changesWindow(), window);
    QCOMPARE(linesOf(tree), (QStringList{heading(m_first), firstRow}));
    QCOMPARE(count->text(), QStringLiteral("1 change in 1 record"));

    const int goals = m_save->u8(Staff, m_second, IntGoalsAt) == 7 ? 8 : 7;
    commit(m_second, "txtIntGoals", QString::number(goals));
    const QString secondRow =
        QStringLiteral("InternationalGoals | %1 | %2").arg(m_save->u8(Staff, m_second, IntGoalsAt)).arg(goals);
    QCOMPARE(linesOf(tree).size(), 2);
    openChanges();
    const QStringList both{heading(m_first), firstRow, heading(m_second), secondRow};
    QCOMPARE(linesOf(tree), both);
    QCOMPARE(count->text(), QStringLiteral("2 changes in 2 records"));

    // Read only: neither a double click nor F2 opens an editor on a value.
    const QTreeWidgetItem* value = tree->topLevelItem(0)->child(0);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(value).center());
    QTest::keyClick(tree, Qt::Key_F2);
    QVERIFY(tree->viewport()->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(linesOf(tree), both);

    // The filter, typed key by key, hides the rows it does not match; the count follows it.
    QTest::mouseClick(filter, Qt::LeftButton);
    QTest::keyClicks(filter, QStringLiteral("CAPS"));
    QCOMPARE(linesOf(tree), (QStringList{heading(m_first), firstRow}));
    QCOMPARE(count->text(), QStringLiteral("1 of 2 changes"));
    QTest::keyClicks(filter, QStringLiteral("zz"));
    QCOMPARE(linesOf(tree), QStringList());
    QCOMPARE(count->text(), QStringLiteral("0 of 2 changes"));
    filter->clear();
    QCOMPARE(linesOf(tree), both);
    QCOMPARE(count->text(), QStringLiteral("2 changes in 2 records"));

    // "&Close" hides the window; it comes back with the same list.
    auto* close = control<QPushButton>(window, "cmdClose");
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    close->click();
    QVERIFY(!window->isVisible());
    openChanges();
    QCOMPARE(linesOf(tree), both);

    // Saving writes the two edits and nothing else, turns the item off and leaves the indicators as they were.
    mainControl<QPushButton>("cmdSave")->click();
    QVERIFY(!item->isEnabled());
    QVERIFY(mainControl<QPushButton>("cmdSave")->isEnabled());
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit"));
    SaveBytes expected = *m_save;
    expected.set(Staff, m_first, CapsAt, 1, caps);
    expected.set(Staff, m_second, IntGoalsAt, 1, goals);
    QCOMPARE(differenceOf(readAll(m_path), expected.bytes()), QString());

    // Exit closes the window with the others and removes the component files.
    const auto created = m_shell->workspace().CreatedFiles();
    QVERIFY(!created.empty());
    mainControl<QPushButton>("cmdExit")->click();
    QTRY_VERIFY(m_shell->finished());
    QVERIFY(!window->isVisible());
    for (const auto& path : created)
        QVERIFY2(!QFile::exists(QString::fromStdString(path.string())), path.string().c_str());
    QCOMPARE(differenceOf(readAll(m_path), expected.bytes()), QString());
}

// Files that cannot be read for the list give a message box and an empty window that says why it is empty, never a
// short list or "No unsaved changes".
void ChangesWindowTest::aListThatCannotBeReadIsAMessageAndNoList()
{
    commit(m_first, "txtCaps", QString::number(m_save->u8(Staff, m_first, CapsAt) == 42 ? 43 : 42));
    velmora::BinaryFile::setFaultHook([](velmora::IoCall call) { return call == velmora::IoCall::Read; });
    openChanges();
    velmora::BinaryFile::setFaultHook({});
    velmora::ChangesWindow* window = m_main->changesWindow();
    QCOMPARE(linesOf(control<QTreeWidget>(window, "lstChanges")), QStringList());
    QCOMPARE(control<QLabel>(window, "lblCount")->text(), QStringLiteral("The changes cannot be listed"));
    QCOMPARE(m_ui.messages().size(), 1);
    QVERIFY2(m_ui.messages()[0].startsWith(QStringLiteral("The changes cannot be listed: ")
                                            + QDir::toNativeSeparators(m_path)),
             qPrintable(m_ui.messages()[0]));
    QVERIFY(m_ui.messages()[0].endsWith(QStringLiteral(" could not be read.")));
    m_ui.clearMessages();

    // Once the files read again, so does the list.
    openChanges();
    QCOMPARE(linesOf(control<QTreeWidget>(window, "lstChanges")).size(), 2);
}

QTEST_MAIN(ChangesWindowTest)
#include "changes_window_test.moc"
