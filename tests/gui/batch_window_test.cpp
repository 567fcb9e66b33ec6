// "&Batch Edit..." of the real main window and the window it opens, driven as a user drives them: errors shown as
// they are typed, the preview, Apply as one undo step with the main window's marks, and the person list's "Batch
// Edit These...". Expected values are read from the component files at the offsets of the save format.
#include "batch/batch_window.h"
#include "sample/sample_world.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace gui_test;
using velmora::shell::MainWindow;

class BatchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void driveTheWindowFromFilterToUndo();

private:
    template <class T>
    T* mainControl(const QString& name) const
    {
        return control<T>(m_main, name);
    }
    QByteArray staffFile() const { return readAll(m_path + QStringLiteral("Staff.dat")); }

    QString m_path;
    velmora::ui::ScriptedUi m_ui;
    std::unique_ptr<velmora::shell::Shell> m_shell;
    MainWindow* m_main = nullptr;
};

void BatchWindowTest::driveTheWindowFromFilterToUndo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto made = velmora::MakeSampleSave({.staff = 400, .seed = 5, .stadiums = 40, .edgeCases = true});
    const SaveBytes save(QByteArray(reinterpret_cast<const char*>(made.data()), qsizetype(made.size())));
    m_path = dir.filePath(QStringLiteral("league.sav"));
    openInEditor(m_path, save.bytes(), m_ui, m_shell, m_main);
    QVERIFY(m_main);

    // The players with fewer than 250 caps, each to get 5 more.
    QList<int> players;
    const Records before(staffFile(), Staff);
    for (int i = 0; i < save.count(Staff); ++i)
        if (save.playerOf(i) >= 0 && before.u8(i, CapsAt) < 250)
            players.append(i);
    QVERIFY(players.size() > 10);

    // The Player Functions menu holds the item after a separator, once a person is shown.
    // A search by staff index takes three digits.
    mainControl<QComboBox>("cmbSearch")->setEditText(QString::number(players.back()));
    mainControl<QPushButton>("cmdSearch")->click();
    clickRow(mainControl<QListWidget>("lstPlayers"), 0);
    const QList<QAction*> items = mainControl<QMenu>("mnuPlayer")->actions();
    QCOMPARE(items.size(), 12);
    QVERIFY(items[10]->isSeparator());
    QCOMPARE(items[11]->objectName(), QStringLiteral("mnuBatchEdit"));
    QCOMPARE(items[11]->text(), QStringLiteral("&Batch Edit..."));
    QVERIFY(!m_main->batchWindow());
    items[11]->trigger();
    velmora::BatchWindow* window = m_main->batchWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Batch Edit"));
    QVERIFY(!window->isModal());

    auto* filter = control<QLineEdit>(window, "txtFilter");
    auto* problem = control<QLabel>(window, "lblProblem");
    auto* count = control<QLabel>(window, "lblCount");
    auto* list = control<QListWidget>(window, "lstPreview");
    auto* apply = control<QPushButton>(window, "cmdApply");
    // A mistake shows on the window as it is typed, never as a message box, and goes once mended.
    clickAndType(filter, QStringLiteral("Player and Caps <"));
    QCOMPARE(problem->text(),
             QStringLiteral("Column 18: expected a whole number after <, found the end of the filter."));
    QTest::keyClicks(filter, QStringLiteral(" 250"));
    QCOMPARE(problem->text(), QString());
    clickAndType(control<QLineEdit>(window, "txtSet(0)"), QStringLiteral("Club=3"));
    QCOMPARE(problem->text(), QStringLiteral("Club links records: move people with the person editor."));
    auto* set = control<QLineEdit>(window, "txtSet(0)");
    set->selectAll();
    QTest::keyClicks(set, QStringLiteral("Caps+=5"));
    QCOMPARE(problem->text(), QString());
    QVERIFY(!apply->isEnabled());
    QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));

    control<QPushButton>(window, "cmdPreview")->click();
    QCOMPARE(list->count(), players.size());
    const int first = players[0];
    QCOMPARE(list->item(0)->text(), QStringLiteral("%1: Caps %2 -> %3")
                                        .arg(save.fullName(first))
                                        .arg(before.u8(first, CapsAt))
                                        .arg(before.u8(first, CapsAt) + 5));
    QCOMPARE(count->text(), QStringLiteral("%1 people match; %1 values change in %1 people.").arg(players.size()));
    QVERIFY(apply->isEnabled());
    QCOMPARE(staffFile(), before.bytes()); // a preview writes nothing

    apply->click();
    const Records after(staffFile(), Staff);
    for (int i = 0; i < save.count(Staff); ++i)
        QCOMPARE(after.u8(i, CapsAt), before.u8(i, CapsAt) + (players.contains(i) ? 5 : 0));
    QCOMPARE(count->text(), QStringLiteral("Batch Edit of %1 people: done.").arg(players.size()));
    QCOMPARE(list->count(), 0);
    QVERIFY(!apply->isEnabled());
    QVERIFY(mainControl<QPushButton>("cmdSave")->isEnabled());
    QCOMPARE(mainControl<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit Without Saving"));
    auto* undo = mainControl<QAction>("mnuUndo");
    QCOMPARE(undo->text(), QStringLiteral("&Undo Batch Edit of %1 people").arg(players.size()));
    undo->trigger();
    QCOMPARE(staffFile(), before.bytes());

    // The person list's rows as the filter.
    mainControl<QComboBox>("cmbSearch")->setEditText(save.fullName(first).left(4));
    mainControl<QPushButton>("cmdSearch")->click();
    const velmora::PersonResults& rows = m_main->form().results();
    QStringList indices;
    for (int r = 0; r < int(rows.rows().size()); ++r)
        if (const auto staff = rows.staffAt(r))
            indices.append(QString::number(*staff));
    QVERIFY(!indices.isEmpty());
    mainControl<QAction>("mnuBatchThese")->trigger();
    QCOMPARE(filter->text(), QStringLiteral("Index in (%1)").arg(indices.join(QStringLiteral(", "))));
    QCOMPARE(problem->text(), QString());
    control<QPushButton>(window, "cmdPreview")->click();
    QCOMPARE(count->text().section(u' ', 0, 0), QString::number(indices.size()));

    m_shell.reset();
    QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
}

QTEST_MAIN(BatchWindowTest)
#include "batch_window_test.moc"
