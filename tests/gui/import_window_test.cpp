// "&Import Table..." of the real main window: the file dialog, the kind taken from the table's headers, the preview
// (or the faults instead), Apply as one undo step. Expected values are read from the component files at the
// offsets of the save format.
#include "import/import_window.h"
#include "sample/sample_world.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace gui_test;
using velmora::shell::MainWindow;

// Drives the import window from the main window's menu and checks both what it shows and what
// reaches the stadium component file. A scripted file dialog hands over first a table with a
// fault, then a good one, and the same window shows both in turn. The file's bytes are compared
// before Apply, after it and after undo, so a preview that wrote or an undo that missed a byte
// would fail. Each scripted answer must be set before the menu item is triggered.
class ImportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void importATableFromTheFileMenu();
};

void ImportWindowTest::importATableFromTheFileMenu()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto made = velmora::MakeSampleSave({.staff = 300, .seed = 5, .stadiums = 40, .edgeCases = true});
    const SaveBytes save(QByteArray(reinterpret_cast<const char*>(made.data()), qsizetype(made.size())));
    const QString path = dir.filePath(QStringLiteral("league.sav"));
    velmora::ui::ScriptedUi ui;
    std::unique_ptr<velmora::shell::Shell> shell;
    MainWindow* main = nullptr;
    openInEditor(path, save.bytes(), ui, shell, main);
    QVERIFY(main);
    const QString stadiums = path + QStringLiteral("Stadium.dat");
    const Records before(readAll(stadiums), Stadiums);
    // Picks a capacity that differs from the stored one: 45000, or 45001 where record 2 already
    // holds 45000. Otherwise the good table would change nothing and the counts below would be
    // wrong.
    const int capacity = before.s32(2, CapacityAt) == 45000 ? 45001 : 45000;

    // Writes the bytes as given, with no newline translation, and returns the path, or an empty
    // string if the file could not be written. The QFile closes as the lambda returns, so the
    // table is complete before the dialog offers it.
    const auto table = [&dir](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return file.fileName();
    };
    const QString bad = table(QStringLiteral("bad.csv"), "Index,Capacity,NearbyStadium\r\n2,lots,-1\r\n");
    const QByteArray name = textAt(readAll(stadiums), 2 * 78 + StadiumNameAt).toUtf8();
    // This table starts with a UTF-8 byte order mark and ends its lines with a bare line feed,
    // unlike the bad one. StadiumName repeats the stored name, so Capacity is the one change
    // counted. The name goes in unquoted and must hold no comma.
    const QString good = table(QStringLiteral("good.csv"), "\xEF\xBB\xBFIndex,StadiumName,Capacity\n2," + name + ","
                                                               + QByteArray::number(capacity) + "\n");

    // The item stands under "&File"; a cancelled dialog opens nothing.
    auto* item = control<QAction>(main, "mnuImportTable");
    QCOMPARE(item->text(), QStringLiteral("&Import Table..."));
    QVERIFY(control<QMenu>(main, "mnuFile")->actions().contains(item));
    ui.setNextCancel();
    item->trigger();
    QVERIFY(!main->importWindow());

    // Faults are listed in place of the changes, and nothing can be applied.
    ui.setNextFileName(bad);
    item->trigger();
    velmora::ImportWindow* window = main->importWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Import Table"));
    auto* kind = control<QComboBox>(window, "cmbKind");
    auto* list = control<QListWidget>(window, "lstPreview");
    auto* count = control<QLabel>(window, "lblCount");
    auto* apply = control<QPushButton>(window, "cmdApply");
    QCOMPARE(kind->currentText(), QStringLiteral("stadiums"));
    QCOMPARE(rowsOf(list), QStringList{QStringLiteral("Line 2, column Capacity: \"lots\" is not a whole number.")});
    QCOMPARE(count->text(), QStringLiteral("Nothing can be imported until the table is put right."));
    QVERIFY(!apply->isEnabled());

    // The good table: one change, applied as one step.
    ui.setNextFileName(good);
    item->trigger();
    // The window is reused, so the control pointers fetched above stay valid for the second table.
    QCOMPARE(main->importWindow(), window);
    QCOMPARE(kind->currentText(), QStringLiteral("stadiums"));
    QCOMPARE(rowsOf(list), QStringList{QStringLiteral("%1: Capacity %2 -> %3")
                                           .arg(textAt(readAll(stadiums), 2 * 78 + StadiumNameAt))
                                           .arg(before.s32(2, CapacityAt))
                                           .arg(capacity)});
    QCOMPARE(count->text(), QStringLiteral("1 change in 1 record."));
    QVERIFY(apply->isEnabled());
    QCOMPARE(readAll(stadiums), before.bytes()); // a preview writes nothing
    apply->click();
    QByteArray expected = before.bytes();
    // Record 2 starts at byte 2 * 78 = 156; just the four capacity bytes from there may differ.
    setAt(expected, 2 * 78 + CapacityAt, 4, capacity);
    QCOMPARE(readAll(stadiums), expected);
    QCOMPARE(count->text(), QStringLiteral("Import of 1 change: done."));
    QVERIFY(!apply->isEnabled());
    QVERIFY(control<QPushButton>(main, "cmdSave")->isEnabled());
    auto* undo = control<QAction>(main, "mnuUndo");
    QCOMPARE(undo->text(), QStringLiteral("&Undo Import of 1 change"));
    undo->trigger();
    QCOMPARE(readAll(stadiums), before.bytes());

    // Closing the editor first lets messages raised while it shuts down be caught by the check
    // below.
    shell.reset();
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

QTEST_MAIN(ImportWindowTest)
#include "import_window_test.moc"
