// The editor as a desktop program: the standard shortcuts beside the mnemonics, the names a screen reader gives the
// lists.
#include "club/club_window.h"
#include "sample/sample_world.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"
#include "window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace gui_test;
using velmora::shell::MainWindow;
using velmora::shell::Shell;

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void startWindowShortcuts();
    void mainWindowShortcuts();
    void listsHaveAccessibleNames();

private:
    QString writeSave(const QString& name);
    std::unique_ptr<Shell> makeShell() { return std::make_unique<Shell>(m_ui, m_dir->filePath("editor.lock")); }
    QStringList componentFiles() const { return QDir(m_dir->path()).entryList({"*.dat"}, QDir::Files); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_save;
    velmora::ui::ScriptedUi m_ui;
    std::unique_ptr<Shell> m_shell;
};

void DesktopTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ui = {};
    m_save = writeSave(QStringLiteral("league.sav"));
}

void DesktopTest::cleanup()
{
    m_shell.reset();
    m_dir.reset();
}

QString DesktopTest::writeSave(const QString& name)
{
    const auto bytes = velmora::MakeSampleSave({.staff = 300, .seed = 11, .edgeCases = true});
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()))
                                             != qint64(bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void DesktopTest::startWindowShortcuts()
{
    m_shell = makeShell();
    m_shell->start();
    QWidget* loader = &m_shell->loaderWindow();
    QVERIFY(QTest::qWaitForWindowActive(loader));
    m_ui.setNextCancel();
    QTest::keyClick(loader, Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(m_ui.dialogs().size(), 1);
    QVERIFY(!m_shell->mainWindow());

    QTest::keyClick(loader, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(m_shell->finished());
    QVERIFY(!loader->isVisible());
    QVERIFY(m_ui.messages().isEmpty());
}

void DesktopTest::mainWindowShortcuts()
{
    MainWindow* main = nullptr;
    openInEditor(m_save, readAll(m_save), m_ui, m_shell, main);
    QVERIFY(main);
    const QByteArray original = readAll(m_save);

    // Ctrl+F from anywhere in the window: the search box, its text chosen, so that typing replaces it.
    auto* cmbSearch = control<QComboBox>(main, "cmbSearch");
    auto* cmdExit = control<QPushButton>(main, "cmdExit");
    control<QListWidget>(main, "lstClubs")->setFocus();
    QTest::keyClick(main->focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(cmbSearch->hasFocus());
    QCOMPARE(cmbSearch->lineEdit()->selectedText(), cmbSearch->currentText());
    QTest::keyClicks(cmbSearch->lineEdit(), "12");
    QCOMPARE(cmbSearch->currentText(), QStringLiteral("12"));

    // Ctrl+S saves as "Save to &Disk" does.
    cmbSearch->setEditText(QStringLiteral("112"));
    control<QPushButton>(main, "cmdSearch")->click();
    clickRow(control<QListWidget>(main, "lstPlayers"), 0);
    QLineEdit* caps = control<QLineEdit>(main, "txtCaps");
    control<QTabWidget>(main, "SSTab1")->setCurrentIndex(0);
    const QString typed = caps->text() == QLatin1String("7") ? QStringLiteral("8") : QStringLiteral("7");
    QTest::mouseClick(caps, Qt::LeftButton);
    caps->selectAll();
    QTest::keyClicks(caps, typed);
    control<QPushButton>(main, "cmdUpdate")->click();
    QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(cmdExit->text(), QStringLiteral("&Exit Without Saving"));
    QCOMPARE(readAll(m_save), original);
    QTRY_VERIFY(main->isActiveWindow());
    QTest::keyClick(main->focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(cmdExit->text(), QStringLiteral("&Exit"));
    QVERIFY(readAll(m_save) != original);
    QCOMPARE(SaveBytes(readAll(m_save)).u8(Staff, 112, CapsAt), typed.toInt());

    // Ctrl+Q leaves as "E&xit" does: no question, every component file deleted.
    QVERIFY(!componentFiles().isEmpty());
    QTRY_VERIFY(main->isActiveWindow());
    QTest::keyClick(main->focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(m_shell->finished());
    QCOMPARE(componentFiles(), QStringList());
    QVERIFY(m_ui.messages().isEmpty());
}

void DesktopTest::listsHaveAccessibleNames()
{
    MainWindow* main = nullptr;
    openInEditor(m_save, readAll(m_save), m_ui, m_shell, main);
    QVERIFY(main);
    control<QComboBox>(main, "cmbSearClub")->setEditText(SaveBytes(readAll(m_save)).clubName(0));
    control<QPushButton>(main, "cmdFindClub")->click();
    clickRow(control<QListWidget>(main, "lstClubs"), 0);
    control<QPushButton>(main, "cmdEditClub")->click();
    QWidget* club = main->clubWindow();
    QVERIFY(club);

    const struct {
        QWidget* window;
        const char* control;
        const char* name;
    } lists[] = {
        {main, "lstPlayers", "Player/Staff Search Results"},
        {main, "lstClubs", "Club Search Results"},
        {main, "lstFavClub", "Favourite Teams"},
        {main, "lstDisClub", "Disliked Teams"},
        {main, "lstFavStaff", "Favourite Players/Staff"},
        {main, "lstDisStaff", "Disliked Players/Staff"},
        {main, "lstMatches", "Search Results"},
        {main, "cmbClubs2", "Club in the club window"},
        {club, "lstRivalClub", "Rival Clubs"},
        {club, "lstFavStaff", "Favourite Players/Staff"},
        {club, "lstDisStaff", "Disliked Players/Staff"},
    };
    for (const auto& l : lists)
        QCOMPARE(control<QWidget>(l.window, QLatin1String(l.control))->accessibleName(), QLatin1String(l.name));
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
