/*
 * Drives the editor's windows with Qt Test, partly inside this process through a Shell with
 * scripted dialogs and messages, and partly by starting the built editor and command-line
 * programs. Before a test runs, init() writes a sample save into a new temporary folder and keeps
 * its bytes and its names, which the tests then compare with lists, messages and files. Opening a
 * save puts component files beside it, so many tests end by checking that these are gone and that
 * the save is unchanged. cleanup() drops the shell first and the folder second.
 */
#include "build_settings.h"
#include "club/club_window.h"
#include "records/cp1252.h"
#include "sample/sample_world.h"
#include "scout/scout_window.h"
#include "shell/shell.h"
#include "shell/shell_texts.h"
#include "ui/guarded_application.h"
#include "ui/message_box_text.h"
#include "ui/scripted_ui.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <memory>

#include <csignal>

using velmora::shell::Shell;

namespace {

// Where a login session keeps the editor's own lock: another folder, another session.
#ifdef _WIN32
const QString SessionFolderVariable = QStringLiteral("TMP");
#else
const QString SessionFolderVariable = QStringLiteral("XDG_RUNTIME_DIR");
#endif

// Shows and hides of the progress box, in order.
class ReconWatch : public QObject {
public:
    QStringList seen;
    // Meant to be installed on qApp, where it sees the events of the whole application and picks
    // the box out by object name. isWidgetType() leaves out objects of that name that are not
    // widgets. Returning false lets the event go on to its receiver, so watching changes nothing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->objectName() == QLatin1String("frmRecon") && watched->isWidgetType()
            && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            seen.append(event->type() == QEvent::Show ? QStringLiteral("show") : QStringLiteral("hide"));
        return false;
    }
};

// A file that cannot be opened gives an empty array, just as an empty file does. Two unreadable
// files would therefore compare equal, which is why init() checks that m_original is not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the order of the list, so comparing the result with namesContaining() checks order and
// number as well as the texts.
QStringList rowsOf(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. init() and cleanup() surround
// each test, and each data row of a test, while initTestCase() runs once. A slot whose name ends
// in _data supplies the rows for the test it is named after and is not run as a test itself.
class EditorWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeRun_data();
    void wholeRun();
    void compressedSaveKeepsTheStartWindow();
    void cancelledDialogShowsNothing();
    void secondCopyShowsTheAuthorsAddress();
    void saveGivenAtStartOpensAtOnce();
    void messagesOfTheMainWindow();
    void messageBoxesKeepAddressesWhole();
    void linksOpenTheirAddresses();
    void wrongArgumentGivesUsage_data();
    void wrongArgumentGivesUsage();
#ifndef _WIN32 // a window program gets no signals there
    void signalsEndTheEditorWithoutLeavingFiles_data();
    void signalsEndTheEditorWithoutLeavingFiles();
#endif
    void aFaultInAnEventEndsTheRunWithoutLeavingFiles_data();
    void aFaultInAnEventEndsTheRunWithoutLeavingFiles();
    void theCommandLineInAnotherSessionLeavesTheEditorsSaveAlone();

private:
    std::unique_ptr<Shell> makeShell();
    // Names of the sample that contain text, ignoring case: what a search must list.
    QStringList namesContaining(const QString& text) const;
    // The compression value becomes the first byte of the file: the tests open a save written with
    // 3 and expect one written with 4 to be refused.
    QString writeSave(const QString& name, int compression = 3);
    template <class T>
    T* child(QWidget* window, const char* name)
    {
        // The search goes down through all descendants and finds hidden controls too. A control
        // with the right name but another class counts as missing. It ends the run with qFatal
        // because QVERIFY returns without a value and so cannot be used in a function that returns
        // a pointer.
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    // Members are destroyed in reverse order, so m_shell goes before the m_ui and the folder it
    // works with. Keep m_shell declared after both.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The bytes of league.sav as init() wrote them, the yardstick for a save that must come
    // through unchanged.
    QByteArray m_original;
    QString m_save;
    velmora::ui::ScriptedUi m_ui;
    std::unique_ptr<Shell> m_shell;
    // Held in the CP1252 bytes of the save, not in UTF-8; namesContaining() converts them before
    // they are compared with list rows.
    std::vector<std::string> m_names;
};

void EditorWindowsTest::initTestCase()
{
    // The tests close the last visible window again and again within one application, and Qt would
    // otherwise take that as the moment to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // The editors run here remember their folder in a configuration of their own, not the user's.
    static QTemporaryDir config;
    // Being static, the folder lasts until the program ends. A plain local would delete it when
    // this method returns, before an editor has been started.
    QVERIFY(config.isValid());
    // Child processes inherit this, both directly and through the copies of the environment that
    // some tests take and extend.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

void EditorWindowsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Empties what the previous test or data row recorded, so that counts such as one dialog or
    // one message start from zero. The shell that used the object is already gone, since cleanup()
    // destroyed it.
    m_ui = {};
    m_save = writeSave(QStringLiteral("league.sav"));
    m_original = readAll(m_save);
    QVERIFY(!m_original.isEmpty());
    // The names as the game holds them, read by the core apart from any window.
    velmora::Workspace names;
    QVERIFY(names.UnpackSaveGame(m_save.toStdString()).opened());
    const velmora::TextRows rows = names.FullNameCache().rows();
    // The names are copied out before the workspace closes, and it closes here so that the test's
    // own shell finds the save free.
    m_names.assign(rows.begin(), rows.end());
    names.CloseWorkspace();
}

// The order matters: the shell may still have its lock and component files in the folder, and
// QTemporaryDir deletes the folder when it is destroyed. Qt Test calls this after a failed check
// too, so a test may return early without tidying up.
void EditorWindowsTest::cleanup()
{
    m_shell.reset();
    m_dir.reset();
}

QString EditorWindowsTest::writeSave(const QString& name, int compression)
{
    auto bytes = velmora::MakeSampleSave({.staff = 300, .seed = 11, .edgeCases = true});
    // Just the first byte is replaced; the rest stays as MakeSampleSave() gave it. A refusal of
    // packed.sav thus comes from this value and not from a damaged body.
    bytes[0] = std::uint8_t(compression);
    const QString path = m_dir->filePath(name);
    QFile f(path);
    // A short write counts as a failure too, since a truncated save would make later checks fail
    // for a misleading reason. The file closes when the function returns, which flushes it before
    // init() reads it back.
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()))
                                             != qint64(bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The lock lies in the test's own folder, so one test cannot meet the lock of another. A test that
// wants a second copy passes this same path to another Shell.
std::unique_ptr<Shell> EditorWindowsTest::makeShell()
{
    return std::make_unique<Shell>(m_ui, m_dir->filePath(QStringLiteral("editor.lock")));
}

// Both sides are raised to upper case by the CP1252 rules, so "tor" and "TOR" select the same
// names. The result keeps the order of the name cache and stops at 500 rows: of 600 matches it
// would hold the first 500. The text must be plain ASCII, because toStdString() gives UTF-8, which
// agrees with CP1252 in that range alone.
QStringList EditorWindowsTest::namesContaining(const QString& text) const
{
    const std::string wanted = velmora::cp1252::upper(text.toStdString());
    QStringList rows;
    for (const std::string& name : m_names)
        if (velmora::cp1252::upper(name).find(wanted) != std::string::npos && rows.size() < 500)
            rows.append(QString::fromUtf8(velmora::cp1252::toUtf8(name).c_str()));
    return rows;
}

// Three ways in and four ways out, paired so that each occurs at least once instead of running all
// twelve combinations. "cmdOpen" and "close box" are handled by the final else branches of
// wholeRun(), so a misspelt label would silently test one of those.
void EditorWindowsTest::wholeRun_data()
{
    QTest::addColumn<QString>("openBy");
    QTest::addColumn<QString>("exitBy");
    QTest::newRow("Alt+N, cmdExit") << "Alt+N" << "cmdExit";
    QTest::newRow("mnuOpen, mnuExit") << "mnuOpen" << "mnuExit";
    QTest::newRow("cmdOpen, close box") << "cmdOpen" << "close box";
    QTest::newRow("Alt+N, Alt+E") << "Alt+N" << "Alt+E";
}

void EditorWindowsTest::wholeRun()
{
    QFETCH(QString, openBy);
    QFETCH(QString, exitBy);
    m_shell = makeShell();
    m_shell->start();
    QWidget* loader = &m_shell->loaderWindow();
    // Alt+N is a mnemonic, and Qt matches mnemonics in the active window, so the key press below
    // needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(loader));
    QVERIFY(child<QPushButton>(loader, "cmdOpen")->isDefault());
    QCOMPARE(child<QLabel>(loader, "lblHelp")->text(), QString::fromLatin1(velmora::shell::LoaderHelpText));

    // The answer must be in place before the command runs, because the scripted dialog is answered
    // while the command is being carried out.
    m_ui.setNextFileName(m_save);
    if (openBy == QLatin1String("Alt+N"))
        QTest::keyClick(loader, Qt::Key_N, Qt::AltModifier);
    else if (openBy == QLatin1String("mnuOpen"))
        child<QAction>(loader, "mnuOpen")->trigger();
    else
        child<QPushButton>(loader, "cmdOpen")->click();
    QTRY_VERIFY(m_shell->mainWindow() && m_shell->mainWindow()->isVisible());
    QWidget* main = m_shell->mainWindow();
    QVERIFY(!loader->isVisible());
    QCOMPARE(m_ui.busyCount(), 1);
    QCOMPARE(m_ui.busyDepth(), 0);
    QCOMPARE(m_ui.dialogs().size(), 1);
    const auto& dialog = m_ui.dialogs().front();
    QCOMPARE(dialog.title, QStringLiteral("Open Save Game"));
    QCOMPARE(dialog.filter, QStringLiteral("Velmora Save Games(*.sav *.[sS][aA][vV]);;All files(*)"));
    // Qt does not expand a tilde, so a folder that began with one would name no real place.
    QVERIFY2(!dialog.initialFolder.startsWith('~'), qPrintable(dialog.initialFolder));

    // The first search, with the box's initial text.
    auto* lstPlayers = child<QListWidget>(main, "lstPlayers");
    auto* cmbSearch = child<QComboBox>(main, "cmbSearch");
    QCOMPARE(cmbSearch->currentText(), QString::fromLatin1(velmora::shell::InitialSearchText));
    const QStringList first = namesContaining(QString::fromLatin1(velmora::shell::InitialSearchText));
    QVERIFY(!first.isEmpty());
    QCOMPARE(rowsOf(lstPlayers), first);
    QVERIFY(!child<QPushButton>(main, "cmdUpdate")->isEnabled());
    QVERIFY(!child<QPushButton>(main, "cmdSave")->isEnabled());
    QCOMPARE(child<QPushButton>(main, "cmdExit")->text(), QStringLiteral("&Exit"));
    auto* tabs = child<QTabWidget>(main, "SSTab1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Atributes 1"));
    QCOMPARE(tabs->currentIndex(), 0);
    // The lists may be filled after the window appears. This keeps the event loop running until
    // they are, for at most five seconds.
    QTRY_VERIFY(m_shell->mainWindow()->form().listsFilled());
    QVERIFY(main->isEnabled());

    // A search typed and started with Enter.
    QVERIFY(QTest::qWaitForWindowActive(main));
    auto* cmdSearch = child<QPushButton>(main, "cmdSearch");
    QVERIFY(!cmdSearch->isDefault());
    cmbSearch->setFocus();
    cmbSearch->lineEdit()->selectAll();
    QTest::keyClicks(cmbSearch, "TOR");
    // Enter reaches the search through the default button, so cmdSearch has to become the default
    // once the user is typing in the box; the check above shows that it was not before.
    QVERIFY(cmdSearch->isDefault());
    QTest::keyClick(cmbSearch, Qt::Key_Return);
    // Asked for in lower case while the box was given capitals, so the comparison also shows that
    // the search ignores case.
    const QStringList second = namesContaining(QStringLiteral("tor"));
    QVERIFY(!second.isEmpty());
    QTRY_COMPARE(rowsOf(lstPlayers), second);
    // The new text joins the initial one in the drop-down list and goes to the top, which makes
    // two entries with "TOR" at index 0.
    QCOMPARE(cmbSearch->count(), 2);
    QCOMPARE(cmbSearch->itemText(0), QStringLiteral("TOR"));
    QCOMPARE(cmbSearch->currentText(), QStringLiteral("TOR"));

    // Unsaved work, then the save.
    m_shell->mainWindow()->noteEdit(velmora::Edit::PersonUpdate);
    auto* cmdSave = child<QPushButton>(main, "cmdSave");
    auto* cmdExit = child<QPushButton>(main, "cmdExit");
    QVERIFY(cmdSave->isEnabled());
    QCOMPARE(cmdExit->text(), QStringLiteral("&Exit Without Saving"));
    ReconWatch watch;
    // Installed just around the click. The save runs inside click(), so both events must have
    // arrived by the time the filter is taken off, with no waiting.
    qApp->installEventFilter(&watch);
    cmdSave->click();
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.seen, QStringList({"show", "hide"}));
    QTRY_COMPARE(QApplication::activeWindow(), main); // the window keeps the focus for its mnemonics
    QCOMPARE(cmdExit->text(), QStringLiteral("&Exit"));
    // After a save the caption goes back to plain Exit, but the save button stays enabled, unlike
    // before the first edit, when it was disabled.
    QVERIFY(cmdSave->isEnabled());
    // noteEdit() was called without changing a record, so writing the save must give back the
    // opened file byte for byte.
    QCOMPARE(readAll(m_save), m_original);
    QVERIFY(m_ui.messages().isEmpty());

    // The way out.
    const auto created = m_shell->workspace().CreatedFiles();
    // The paths are copied while the save is open because they are needed after the exit, to check
    // that those same files have gone.
    QCOMPARE(created.size(), std::size_t(13));
    for (const auto& p : created)
        QVERIFY(std::filesystem::exists(p));
    // The ways out differ in their trigger and must end in the same state. The close box is
    // imitated on the QWindow, the platform's side of the window, which is closer to a window
    // manager's request than calling close() on the widget.
    if (exitBy == QLatin1String("cmdExit"))
        cmdExit->click();
    else if (exitBy == QLatin1String("mnuExit"))
        child<QAction>(main, "mnuExit")->trigger();
    else if (exitBy == QLatin1String("Alt+E"))
        QTest::keyClick(main, Qt::Key_E, Qt::AltModifier);
    else
        main->windowHandle()->close();
    QTRY_VERIFY(m_shell->finished());
    QVERIFY(!main->isVisible());
    QVERIFY(!loader->isVisible());
    for (const auto& p : created)
        QVERIFY2(!std::filesystem::exists(p), p.string().c_str());
    // The save was written once, so the save as it was opened stays beside it as the backup.
    const QStringList left = QDir(m_dir->path()).entryList({"league.sav*"}, QDir::Files);
    // entryList() sorts by name unless told otherwise, and a name comes before a longer one that
    // begins with it. So index 0 is the save and index 1 the backup, whose name adds eight digits,
    // a hyphen and six digits.
    QCOMPARE(left.size(), 2);
    QCOMPARE(left[0], QStringLiteral("league.sav"));
    QVERIFY2(QRegularExpression(QStringLiteral("^league\\.sav\\.\\d{8}-\\d{6}\\.bak$")).match(left[1]).hasMatch(),
             qPrintable(left[1]));
    QCOMPARE(readAll(m_dir->filePath(left[1])), m_original);
    QCOMPARE(readAll(m_save), m_original);
    QVERIFY(m_ui.messages().isEmpty());
}

void EditorWindowsTest::compressedSaveKeepsTheStartWindow()
{
    // A second file beside league.sav, which stays valid for the attempt after the refusal.
    const QString packed = writeSave(QStringLiteral("packed.sav"), 4);
    m_shell = makeShell();
    m_shell->start();
    m_ui.setNextFileName(packed);
    child<QPushButton>(&m_shell->loaderWindow(), "cmdOpen")->click();
    // No waiting here: the refusal is complete when click() returns, so the message, its owner and
    // the state of the windows can be read at once.
    QCOMPARE(m_ui.messages(), QStringList{QString::fromLatin1(velmora::CompressedSaveMessage)});
    QCOMPARE(m_ui.messageOwners(), QStringList{QStringLiteral("frmLoader")});
    QCOMPARE(m_ui.busyDepth(), 0);
    QVERIFY(m_shell->loaderWindow().isVisible());
    QVERIFY(!m_shell->mainWindow());

    // Another save can be opened after the refusal.
    m_ui.setNextFileName(m_save);
    child<QPushButton>(&m_shell->loaderWindow(), "cmdOpen")->click();
    QVERIFY(m_shell->mainWindow() && m_shell->mainWindow()->isVisible());
    // Still the one message of the refusal; the successful opening adds none.
    QCOMPARE(m_ui.messages().size(), 1);
}

void EditorWindowsTest::cancelledDialogShowsNothing()
{
    m_shell = makeShell();
    m_shell->start();
    m_ui.setNextCancel();
    child<QPushButton>(&m_shell->loaderWindow(), "cmdOpen")->click();
    QCOMPARE(m_ui.dialogs().size(), 1);
    // Zero here shows that the dialog was answered by the cancel set up above and not for want of
    // a script.
    QCOMPARE(m_ui.unscriptedDialogs(), 0);
    QVERIFY(m_ui.messages().isEmpty());
    // A cancelled dialog ends the command before any busy state begins, whereas wholeRun() counts
    // one for a save that opens.
    QCOMPARE(m_ui.busyCount(), 0);
    QVERIFY(m_shell->loaderWindow().isVisible());
    QVERIFY(!m_shell->mainWindow());
    QCOMPARE(QDir(m_dir->path()).entryList({"*.dat"}, QDir::Files), QStringList());
}

void EditorWindowsTest::secondCopyShowsTheAuthorsAddress()
{
    m_shell = makeShell();
    m_shell->start();
    QVERIFY(m_ui.messages().isEmpty());
    {
        velmora::ui::ScriptedUi secondUi;
        // Same lock path as makeShell(), so this shell meets the lock that the first still holds.
        // Its own ScriptedUi keeps its messages apart from those of the first.
        Shell second(secondUi, m_dir->filePath(QStringLiteral("editor.lock")));
        second.start();
        QCOMPARE(secondUi.messages(), QStringList{QString::fromLatin1(velmora::settings::AuthorUrl)});
        // Shown before the start window is, yet under its caption.
        QCOMPARE(secondUi.messageTitles(), QStringList{QStringLiteral("Torvin's Velmora Save Game Editor")});
        // The second copy is not turned away: after the message its start window opens as usual.
        QVERIFY(second.loaderWindow().isVisible());
    }
    // Once the first copy is gone, the next one starts quietly.
    m_shell.reset();
    velmora::ui::ScriptedUi thirdUi;
    Shell third(thirdUi, m_dir->filePath(QStringLiteral("editor.lock")));
    third.start();
    QVERIFY(thirdUi.messages().isEmpty());
}

void EditorWindowsTest::saveGivenAtStartOpensAtOnce()
{
    m_shell = makeShell();
    m_shell->start(m_save);
    QVERIFY(m_shell->mainWindow() && m_shell->mainWindow()->isVisible());
    // The start window exists even on this path but has not been shown, and no file dialog is
    // asked for.
    QVERIFY(!m_shell->loaderWindow().isVisible());
    QVERIFY(m_ui.dialogs().isEmpty());
    m_shell->mainWindow()->close();
    QVERIFY(m_shell->finished());
    QCOMPARE(QDir(m_dir->path()).entryList({"*.dat"}, QDir::Files), QStringList());

    // A save that cannot be opened leaves the user at the start window with the reason.
    Shell failed(m_ui, m_dir->filePath(QStringLiteral("other.lock")));
    // m_shell still exists at this point, so this shell has a lock file of its own; with the same
    // path it would count as a second copy and show the address message as well. It shares m_ui,
    // which has recorded no message so far, so the list below must hold exactly the open error.
    failed.start(m_dir->filePath(QStringLiteral("nowhere.sav")));
    QCOMPARE(m_ui.messages(), QStringList{QString::fromLatin1(velmora::OpenErrorMessage)});
    QCOMPARE(m_ui.messageTitles(), QStringList{QStringLiteral("Torvin's Velmora Save Game Editor")});
    QVERIFY(failed.loaderWindow().isVisible());
    QVERIFY(!failed.mainWindow());
    // The start window, never shown before, is whole: its "Ope&n" opens another save.
    QCOMPARE(child<QLabel>(&failed.loaderWindow(), "lblHelp")->text(),
             QString::fromLatin1(velmora::shell::LoaderHelpText));
    m_ui.setNextFileName(m_save);
    child<QPushButton>(&failed.loaderWindow(), "cmdOpen")->click();
    QVERIFY(failed.mainWindow() && failed.mainWindow()->isVisible());
    failed.mainWindow()->close();
    QVERIFY(failed.finished());
}

void EditorWindowsTest::messagesOfTheMainWindow()
{
    // A save in a folder whose name the code page cannot spell whole.
    const QString folder = m_dir->filePath(QStringLiteral("Spielst\u00e4nde \u0141\u00f3d\u017a"));
    // U+00E4 and U+00F3 have a byte in CP1252, but U+0141 and U+017A have none. A path that passed
    // through the code page on its way to a message would come out altered.
    QVERIFY(QDir().mkpath(folder));
    const QString save = folder + QStringLiteral("/league.sav");
    QVERIFY(QFile::copy(m_save, save));
    m_shell = makeShell();
    m_shell->start(save);
    QWidget* main = m_shell->mainWindow();
    QVERIFY(main);
    auto* cmbSearch = child<QComboBox>(main, "cmbSearch");
    auto* lstPlayers = child<QListWidget>(main, "lstPlayers");
    QVERIFY(QTest::qWaitForWindowActive(main));
    // The list must hold rows first, or finding it empty later would prove nothing.
    QVERIFY(lstPlayers->count() > 0);
    // Typed as a prefix of the earlier search "mar": what is searched is what was typed, not a completion.
    cmbSearch->setFocus();
    cmbSearch->lineEdit()->selectAll();
    QTest::keyClicks(cmbSearch, "ma");
    // Two letters are too few for a search, while a completion to "mar" would make three and let
    // it run without a message. The counter starts at -1, so a message that never came cannot be
    // mistaken for an emptied list, which gives 0.
    int rowsBehindTheBox = -1;
    // The handler refers to local variables, so it is taken out again as soon as the key press has
    // been dealt with.
    m_ui.setOnMessage([&](const QString&) { rowsBehindTheBox = lstPlayers->count(); });
    QTest::keyClick(cmbSearch, Qt::Key_Return);
    m_ui.setOnMessage({});
    QCOMPARE(m_ui.messages(), QStringList{QString::fromLatin1(velmora::SearchTooShortMessage)});
    QCOMPARE(m_ui.messageOwners(), QStringList{QStringLiteral("frmMain")});
    QCOMPARE(m_ui.messageTitles(), QStringList{QStringLiteral("Torvin's Velmora SaveGame Editor")});
    QCOMPARE(rowsBehindTheBox, 0); // the old results are gone before the box shows
    QCOMPARE(lstPlayers->count(), 0);

    // A save that cannot be written says so, naming it as its folder is spelt, and keeps the unsaved-work caption.
    m_ui.clearMessages();
    m_shell->mainWindow()->noteEdit(velmora::Edit::PersonUpdate);
    // Taking the opened file away makes the next save fail while the workspace is still open.
    QVERIFY(QFile::remove(save));
    child<QAction>(main, "mnuSave")->trigger();
    QCOMPARE(m_ui.messages().size(), 1);
    QVERIFY2(m_ui.messages()[0].contains(QDir::toNativeSeparators(save)), qPrintable(m_ui.messages()[0]));
    QCOMPARE(child<QPushButton>(main, "cmdExit")->text(), QStringLiteral("&Exit Without Saving"));
    QVERIFY(child<QPushButton>(main, "cmdSave")->isEnabled());
    // The progress box must come down after a failed save as well. child() finds it even when
    // hidden, so this checks its visibility and not its presence.
    QVERIFY(!child<QWidget>(main, "frmRecon")->isVisible());
}

void EditorWindowsTest::messageBoxesKeepAddressesWhole()
{
    const QString address = QString::fromLatin1(velmora::settings::SupportEmail);
    const QString text = QString::fromLatin1(velmora::SearchErrorMessage) + address;
    const QString shown = velmora::ui::messageBoxText(text);
    QCOMPARE(QString(shown).remove(QChar(0x2060)), text); // nothing but invisible joiners added
    QTextDocument doc(shown);
    // Narrow enough that the message must wrap, wide enough for the address alone.
    QFontMetricsF metrics(doc.defaultFont());
    doc.setTextWidth(metrics.horizontalAdvance(address + QStringLiteral(" W")));
    doc.size(); // lays the text out
    // The message is taken as a single paragraph. The first block begins at position 0, so an
    // index into the shown string can be used as a position in this layout without conversion.
    const QTextLayout* layout = doc.begin().layout();
    QVERIFY(layout->lineCount() > 1);
    // The address goes through the same function before it is looked for, because the joiners
    // inserted between its characters would keep the bare address from being found. The index is
    // above zero since the error text comes first.
    const int start = int(shown.indexOf(velmora::ui::messageBoxText(address)));
    QVERIFY(start > 0);
    // The address ends the message: its first character and the last one share a line.
    QCOMPARE(layout->lineForTextPosition(start).lineNumber(),
             layout->lineForTextPosition(int(shown.size()) - 1).lineNumber());
}

// The About box that a window's mnuAbout opened, modeless.
static QWidget* aboutBoxOpenedFrom(QWidget* window)
{
    window->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    // Both the start window and the main window can have a box of this name open at the same time,
    // so the parent decides which one is meant. The result is null when no such box is visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout") && w->isVisible() && w->parentWidget() == window)
            return w;
    return nullptr;
}

void EditorWindowsTest::linksOpenTheirAddresses()
{
    const QString author = QString::fromLatin1(velmora::settings::AuthorUrl);
    const QString fan1 = QString::fromLatin1(velmora::settings::FanSite1);
    const QString fan2 = QString::fromLatin1(velmora::settings::FanSite2);
    const QString mail = QStringLiteral("mailto:%1?subject=VelmoraSaveGameEditor").arg(velmora::settings::SupportEmail);
    m_shell = makeShell();
    m_shell->start();
    QWidget* loader = &m_shell->loaderWindow();
    // Opened before the save is, because opening it hides the start window and brings up the main
    // one.
    QWidget* loaderAbout = aboutBoxOpenedFrom(loader);
    QVERIFY(loaderAbout);
    m_ui.setNextFileName(m_save);
    child<QPushButton>(loader, "cmdOpen")->click();
    QWidget* main = m_shell->mainWindow();
    QVERIFY(main);
    QWidget* mainAbout = aboutBoxOpenedFrom(main);
    QVERIFY(mainAbout);
    QTRY_VERIFY(m_shell->mainWindow()->form().listsFilled());
    child<QPushButton>(main, "cmdScout")->click();
    QWidget* scout = m_shell->mainWindow()->scoutWindow();
    QVERIFY(scout);
    // The club window of the first club that a search for every name lists.
    child<QComboBox>(main, "cmbSearClub")->setEditText(QStringLiteral("***"));
    child<QPushButton>(main, "cmdFindClub")->click();
    // The edit command works on the selected club, so a row has to be current before the button is
    // pressed.
    child<QListWidget>(main, "lstClubs")->setCurrentRow(0);
    child<QPushButton>(main, "cmdEditClub")->click();
    QWidget* club = m_shell->mainWindow()->clubWindow();
    QVERIFY(club);

    struct Row {
        QWidget* window;
        const char* control;
        QString opens; // empty: the control only displays
    };
    // What a control does depends on its window as well as its name: lblAuthorSite opens the
    // author's address from the About boxes and the club window but nothing from the scout window.
    // A label may also open something other than it shows, as lblFanSite in the start window shows
    // the first fan site and opens the author's.
    const Row rows[] = {
        {loader, "picStart", author},     {loader, "picFanSite", fan1}, {loader, "lblFanSite", author},
        {loader, "lblEmail", mail},       {main, "lblEmail", mail},     {main, "lblDisclaimer", {}},
        {main, "lblDisc2", {}},           {mainAbout, "picIcon", fan1}, {mainAbout, "lblFanSite1", fan1},
        {mainAbout, "lblFanSite2", fan2}, {mainAbout, "Label1", {}},    {mainAbout, "lblAuthorSite", author},
        {loaderAbout, "lblAuthorSite", author},
        {club, "picFanSite", fan1},       {club, "lblAuthorSite", author},
        {scout, "picFanSite", fan1},      {scout, "lblAuthorSite", {}},
    };
    for (const Row& row : rows) {
        // The record of opened addresses grows through the whole loop. Cutting off what was there
        // before the click leaves the addresses this click opened: none for a control that only
        // displays, exactly one for a link.
        const QList<QUrl> before = m_ui.openedUrls();
        QTest::mouseClick(child<QLabel>(row.window, row.control), Qt::LeftButton);
        const QList<QUrl> opened = m_ui.openedUrls().mid(before.size());
        if (row.opens.isEmpty())
            QVERIFY2(opened.isEmpty(), row.control);
        else
            QCOMPARE(opened, QList<QUrl>{QUrl(row.opens)});
    }

    // What they show.
    QCOMPARE(child<QLabel>(loader, "lblFanSite")->text(), fan1);
    QCOMPARE(child<QLabel>(main, "lblEmail")->text(), QString::fromLatin1(velmora::settings::SupportEmail) + ".");
    QCOMPARE(child<QLabel>(main, "lblDisclaimer")->text(),
             QStringLiteral("If you have any problems, questions, bug reports or suggestions, please feel free to "
                            "send me an email at "));
    QCOMPARE(child<QLabel>(main, "lblDisc2")->text(), QStringLiteral("Thanks."));
    QCOMPARE(mainAbout->windowTitle(), QStringLiteral("About Velmora SaveGame Editor"));
    QCOMPARE(child<QLabel>(mainAbout, "lblTitle")->text(), QStringLiteral("Velmora Save Game Editor"));
    QCOMPARE(child<QLabel>(mainAbout, "lblVersion")->text(), QStringLiteral("Version 1.0"));
    QCOMPARE(child<QLabel>(mainAbout, "lblDisclaimer")->text(), QStringLiteral("Thanks To:-"));
    QCOMPARE(child<QLabel>(mainAbout, "lblBowtMe")->text(), QStringLiteral("For updates; visit "));
    QCOMPARE(child<QLabel>(mainAbout, "lblAuthorSite")->toolTip(), QStringLiteral("Visit My Website"));
    QCOMPARE(child<QLabel>(loader, "lblEmail")->toolTip(), QStringLiteral("Email Me"));
    QCOMPARE(child<QPushButton>(main, "cmdUpdate")->toolTip(), QStringLiteral("Confirm Changes"));
    QCOMPARE(child<QPushButton>(main, "cmdListSquad")->toolTip(), QStringLiteral("List This Player/Staff's Playing Squad"));
    for (QWidget* w : {loader, club, scout})
        QCOMPARE(child<QLabel>(w, "picFanSite")->toolTip(), fan1);
    QCOMPARE(child<QLabel>(scout, "lblAuthorSite")->toolTip(), QStringLiteral("Visit My Website"));
    QCOMPARE(child<QLabel>(scout, "lblAuthorSite")->text(), author);
    auto* ok = child<QPushButton>(mainAbout, "cmdOK");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    // QPointer turns null when its widget is deleted, so the wait below covers the deletion of the
    // box and not just its closing. mainAbout must not be used after this click.
    const QPointer<QWidget> box(mainAbout);
    ok->click();
    QTRY_VERIFY(box.isNull()); // closed and gone
    QTest::keyClick(loaderAbout, Qt::Key_Escape); // OK is the cancel button too
    QTRY_VERIFY(!loaderAbout->isVisible());
    QVERIFY(m_ui.messages().isEmpty());
}

void EditorWindowsTest::wrongArgumentGivesUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("two saves") << QStringList{"a.sav", "b.sav"};
    QTest::newRow("unknown option") << QStringList{"--bogus"};
}

void EditorWindowsTest::wrongArgumentGivesUsage()
{
    QFETCH(QStringList, args);
    QProcess editor;
    // Run as a separate process because the exit code and the two output streams can be judged
    // only from outside.
    editor.start(QStringLiteral(VELMORA_EDITOR), args);
    // False on a timeout and also when the program could not be started, so the checks below do
    // not judge a run that never ended.
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    // Wrong arguments have the exit code 2 and put the usage on the error stream, leaving standard
    // output empty.
    QCOMPARE(editor.exitCode(), 2);
    QVERIFY(editor.readAllStandardError().contains("usage: velmora-editor [SAVE]"));
    QVERIFY(editor.readAllStandardOutput().isEmpty());
}

#ifndef _WIN32
void EditorWindowsTest::signalsEndTheEditorWithoutLeavingFiles_data()
{
    // The first three are requests to end that come from outside, while SIGABRT is what abort()
    // raises. By default each of them ends a process.
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGABRT") << SIGABRT;
}

void EditorWindowsTest::signalsEndTheEditorWithoutLeavingFiles()
{
    QFETCH(int, signal);
    QProcess editor;
    // Whatever the editor writes to its error stream appears in the output of the test run, which
    // helps when the waits below fail.
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A runtime folder of its own, so that an editor running elsewhere on the machine does not make it a second copy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(SessionFolderVariable, m_dir->path());
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(VELMORA_EDITOR), {m_save});
    QVERIFY(editor.waitForStarted(30000));
    const QDir folder(m_dir->path());
    // Open once all thirteen component files are there.
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList({"league.sav*.dat"}, QDir::Files).size(), 13, 30000);
    ::kill(pid_t(editor.processId()), signal);
    QVERIFY(editor.waitForFinished(30000));
    // QProcess reports CrashExit when a signal ended the child. An editor that removed its files
    // and then left through exit() would be reported as a normal exit and fail here.
    QCOMPARE(editor.exitStatus(), QProcess::CrashExit); // ended by the signal, as it would have been
    // The pattern also matches backups, so this shows that no backup was written, besides the
    // component files being gone.
    QCOMPARE(folder.entryList({"league.sav*"}, QDir::Files), QStringList({"league.sav"}));
    QCOMPARE(readAll(m_save), m_original);
}
#endif

void EditorWindowsTest::aFaultInAnEventEndsTheRunWithoutLeavingFiles_data()
{
    // With a save open there are component files to clear away; in the start window there are
    // none, and the fault must end the run all the same.
    QTest::addColumn<bool>("saveOpen");
    QTest::newRow("in the main window") << true;
    QTest::newRow("in the start window") << false;
}

void EditorWindowsTest::aFaultInAnEventEndsTheRunWithoutLeavingFiles()
{
    QFETCH(bool, saveOpen);
    m_shell = makeShell();
    // The cast holds because main() builds the application as a GuardedApplication.
    auto* app = static_cast<velmora::ui::GuardedApplication*>(QCoreApplication::instance());
    // Set before the shell starts. It refers to m_shell and is cleared right after the click, so
    // it does not stay behind for later tests, in which that shell is gone.
    app->setFailureHandler([this] { m_shell->abandon(); });
    QSignalSpy ended(m_shell.get(), &Shell::ended);
    QWidget* window = nullptr;
    QPushButton* faulty = nullptr;
    if (saveOpen) {
        m_shell->start(m_save);
        window = m_shell->mainWindow();
        faulty = child<QPushButton>(window, "cmdSearch");
    } else {
        m_shell->start();
        window = &m_shell->loaderWindow();
        faulty = child<QPushButton>(window, "cmdOpen");
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Read before the fault, since afterwards the files should no longer exist. There are 13 with
    // a save open and none in the start window.
    const auto created = m_shell->workspace().CreatedFiles();
    QCOMPARE(created.size(), std::size_t(saveOpen ? 13 : 0));
    // A fault of any handler, as a slot that throws shows it.
    connect(faulty, &QPushButton::clicked, this, [] { throw std::runtime_error("a fault"); });
    // Turns true only inside the message handler, so a missing message fails the test as well. In
    // the start window the list is empty and none_of() is true for an empty range, so there the
    // flag shows no more than that the message came.
    bool filesGoneBeforeTheMessage = false;
    m_ui.setOnMessage([&](const QString&) {
        filesGoneBeforeTheMessage = std::none_of(created.begin(), created.end(),
                                                 [](const auto& p) { return std::filesystem::exists(p); });
    });

    // A mouse event sent through the application, so the exception leaves the slot during event
    // delivery. Calling click() on the button would throw it straight into this test.
    QTest::mouseClick(faulty, Qt::LeftButton);
    app->setFailureHandler({});

    QCOMPARE(m_ui.messages(), QStringList{QString::fromLatin1(velmora::OpenErrorMessage)});
    QVERIFY(filesGoneBeforeTheMessage);
    QVERIFY(m_shell->finished());
    // The end is announced once, even though the fault and the abandoning of the shell both lead
    // to it.
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_shell->abandoned());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(QDir(m_dir->path()).entryList({"league.sav*"}, QDir::Files), QStringList({"league.sav"}));
    QCOMPARE(readAll(m_save), m_original);
}


void EditorWindowsTest::theCommandLineInAnotherSessionLeavesTheEditorsSaveAlone()
{
    // The editor and the command line each with a runtime folder of their own, as from cron, ssh or sudo.
    QTemporaryDir editorRuntime, cliRuntime;
    QProcess editor;
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(SessionFolderVariable, editorRuntime.path());
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(VELMORA_EDITOR), {m_save});
    QVERIFY(editor.waitForStarted(30000));
    const QDir folder(m_dir->path());
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList({"league.sav*.dat"}, QDir::Files).size(), 13, 30000);
    // A copy of the component files as the editor unpacked them, to show later that the command
    // line has not written over them.
    QMap<QString, QByteArray> components;
    for (const QString& name : folder.entryList({"league.sav*.dat"}, QDir::Files))
        components[name] = readAll(folder.filePath(name));

    QProcess cli;
    // The running editor keeps the environment it was started with, so the same object can be
    // changed and used for the second process. The two now look for the session lock in different
    // folders, so that lock cannot be what makes the command line refuse.
    env.insert(SessionFolderVariable, cliRuntime.path());
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VELMORA_CLI), {QStringLiteral("info"), m_save});
    QVERIFY(cli.waitForFinished(30000));
    // The refusal is an ordinary failure with the exit code 1, and its text goes to standard
    // output.
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY(cli.readAllStandardOutput().contains(
        "This save game is already open in another copy of the editor. Close it there, then open it here."));
    // Compared while the editor is still running, because ending it removes these files.
    for (auto it = components.cbegin(); it != components.cend(); ++it)
        QVERIFY2(readAll(folder.filePath(it.key())) == it.value(), qPrintable(it.key()));

    editor.terminate(); // SIGTERM, or a request to close on Windows
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(folder.entryList({"league.sav*"}, QDir::Files), QStringList({"league.sav"}));
    QCOMPARE(readAll(m_save), m_original);
}

// Written out in place of QTEST_MAIN because the tests need a GuardedApplication. It is built
// first, since widgets require an application, and it takes Qt's own options out of the arguments
// before Qt Test reads the rest. The exit code is the number of failed tests, so zero means
// success.
int main(int argc, char* argv[])
{
    velmora::ui::GuardedApplication app(argc, argv);
    EditorWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "editor_windows_test.moc"
