// The editor as a desktop program: the standard shortcuts beside the mnemonics, the names a screen reader gives the
// lists, the open dialog's file types and the folder it starts in, the save named in the titles, a save dropped on
// a window, every window on a small laptop screen.
#include "club/club_window.h"
#include "scout/scout_window.h"
#include "sample/sample_world.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"
#include "shell/about_window.h"
#include "ui/qt_ui.h"
#include "ui/screen_fit.h"
#include "window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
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
    void theDialogListsSavesInAnyLetterCase();
    void theDialogStartsWhereTheLastSaveWas();
    void theFolderIsKeptBetweenRuns();
    void titlesNameTheOpenSave();
    void aDroppedSaveOpensFromTheStartWindow();
    void aDroppedSaveTakesTheMainWindowsPlace();
    void aDropAsksFirstWhenChangesAreUnsaved();
    void everyWindowFitsASmallScreen_data();
    void everyWindowFitsASmallScreen();

private:
    QString writeSave(const QString& name);
    std::unique_ptr<Shell> makeShell() { return std::make_unique<Shell>(m_ui, m_dir->filePath("editor.lock")); }
    QStringList componentFiles() const { return QDir(m_dir->path()).entryList({"*.dat"}, QDir::Files); }
    // A drag of the files from a file manager, entering the window and dropped there; whether the window took it.
    static bool drop(QWidget* window, const QStringList& paths);
    // The start window, shown and active.
    QWidget* startWindow();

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

bool DesktopTest::drop(QWidget* window, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(p.contains(QLatin1String("://")) ? QUrl(p) : QUrl::fromLocalFile(p));
    data.setUrls(urls);
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &dropped);
    return dropped.isAccepted();
}

QWidget* DesktopTest::startWindow()
{
    m_shell = makeShell();
    m_shell->start();
    QWidget* loader = &m_shell->loaderWindow();
    if (!QTest::qWaitForWindowActive(loader))
        qWarning("the start window is not active");
    return loader;
}

// Which files each entry shows is the core's test; here, that the dialog gets every entry and pattern.
void DesktopTest::theDialogListsSavesInAnyLetterCase()
{
    startWindow();
    m_ui.setNextCancel();
    control<QPushButton>(&m_shell->loaderWindow(), "cmdOpen")->click();
    QCOMPARE(m_ui.dialogs().size(), 1);
    QCOMPARE(m_ui.dialogs().front().filter,
             QStringLiteral("Velmora Save Games(*.sav *.[sS][aA][vV]);;All files(*)"));
}

void DesktopTest::theDialogStartsWhereTheLastSaveWas()
{
    QWidget* loader = startWindow();
    m_ui.setNextFileName(m_save);
    control<QPushButton>(loader, "cmdOpen")->click();
    QVERIFY(m_shell->mainWindow());
    QCOMPARE(m_ui.rememberedFolder(), QFileInfo(m_save).absolutePath());
    m_shell->mainWindow()->close();
    QVERIFY(m_shell->finished());

    // The next run's dialog starts there; once the folder is gone, in the game's folder again.
    QString remembered = m_ui.rememberedFolder();
    const auto nextDialogFolder = [this, &remembered] {
        m_ui = {};
        m_ui.rememberFolder(remembered);
        m_ui.setNextCancel();
        m_shell = makeShell();
        m_shell->start();
        control<QPushButton>(&m_shell->loaderWindow(), "cmdOpen")->click();
        // Shown with the system's own separators.
        return QDir::fromNativeSeparators(m_ui.dialogs().value(0).initialFolder);
    };
    QCOMPARE(nextDialogFolder(), QFileInfo(m_save).absolutePath());
    QTemporaryDir gone;
    const QString goneFolder = gone.path();
    gone.remove();
    remembered = goneFolder;
    const QString game = nextDialogFolder();
    QVERIFY(game != goneFolder);
    QVERIFY2(!game.isEmpty() && !game.startsWith(u'~'), qPrintable(game));
}

// The real desktop keeps the folder in the editor's settings file, read again by the next run.
void DesktopTest::theFolderIsKeptBetweenRuns()
{
    QTemporaryDir config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    velmora::ui::QtUi().rememberFolder(m_dir->path());
    QCOMPARE(velmora::ui::QtUi().rememberedFolder(), m_dir->path());
    QVERIFY(QFile::exists(config.filePath(QStringLiteral("velmora/velmora-editor.ini"))));
}

void DesktopTest::titlesNameTheOpenSave()
{
    MainWindow* main = nullptr;
    openInEditor(m_save, readAll(m_save), m_ui, m_shell, main);
    QVERIFY(main);
    QCOMPARE(m_shell->loaderWindow().windowTitle(), QStringLiteral("Torvin's Velmora Save Game Editor"));
    QCOMPARE(main->windowTitle(), QStringLiteral("league.sav \u2014 Torvin's Velmora SaveGame Editor"));
    control<QPushButton>(main, "cmdScout")->click();
    QVERIFY(main->scoutWindow());
    QCOMPARE(main->scoutWindow()->windowTitle(), QStringLiteral("league.sav \u2014 Scout For Players/Staff"));
    control<QComboBox>(main, "cmbSearClub")->setEditText(SaveBytes(readAll(m_save)).clubName(0));
    control<QPushButton>(main, "cmdFindClub")->click();
    clickRow(control<QListWidget>(main, "lstClubs"), 0);
    control<QPushButton>(main, "cmdEditClub")->click();
    QVERIFY(main->clubWindow());
    QCOMPARE(main->clubWindow()->windowTitle(), QStringLiteral("league.sav \u2014 Edit Club"));

    // A message box keeps the window's own caption.
    control<QComboBox>(main, "cmbSearch")->setEditText(QStringLiteral("x"));
    control<QPushButton>(main, "cmdSearch")->click();
    QCOMPARE(m_ui.messages().size(), 1);
    QCOMPARE(m_ui.messageTitles(), QStringList{"Torvin's Velmora SaveGame Editor"});
}

void DesktopTest::aDroppedSaveOpensFromTheStartWindow()
{
    QWidget* loader = startWindow();
    // Only one local file is a save to open.
    QVERIFY(!drop(loader, {m_save, writeSave(QStringLiteral("other.sav"))}));
    QVERIFY(!drop(loader, {QStringLiteral("https://example.org/league.sav")}));
    QVERIFY(!m_shell->mainWindow());

    QVERIFY(drop(loader, {m_save}));
    QTRY_VERIFY(m_shell->mainWindow() && m_shell->mainWindow()->isVisible());
    QVERIFY(!loader->isVisible());
    QVERIFY(m_ui.dialogs().isEmpty());
    QCOMPARE(m_ui.rememberedFolder(), QFileInfo(m_save).absolutePath());
    QVERIFY(m_ui.messages().isEmpty());
}

void DesktopTest::aDroppedSaveTakesTheMainWindowsPlace()
{
    const QString other = writeSave(QStringLiteral("other.sav"));
    MainWindow* main = nullptr;
    openInEditor(m_save, readAll(m_save), m_ui, m_shell, main);
    QVERIFY(main);
    const QByteArray original = readAll(m_save);
    QVERIFY(drop(main, {other}));
    QTRY_VERIFY(m_shell->mainWindow() && m_shell->mainWindow()->isVisible()
                && m_shell->mainWindow()->windowTitle().startsWith(QLatin1String("other.sav ")));
    QVERIFY(m_ui.questions().isEmpty()); // nothing was unsaved
    QVERIFY(!m_shell->finished());
    QCOMPARE(componentFiles().filter(QStringLiteral("league.sav")), QStringList());
    QVERIFY(!componentFiles().filter(QStringLiteral("other.sav")).isEmpty());
    QCOMPARE(readAll(m_save), original);

    // One that cannot be opened leaves the user at the start window with the reason, as the dialog would.
    const QString broken = m_dir->filePath(QStringLiteral("broken.sav"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("not a save") > 0);
    f.close();
    QVERIFY(drop(m_shell->mainWindow(), {broken}));
    QTRY_VERIFY(m_shell->loaderWindow().isVisible());
    QVERIFY(!m_shell->mainWindow());
    QCOMPARE(m_ui.messages().size(), 1);
    QCOMPARE(m_ui.messageOwners(), QStringList{"frmLoader"});
    QCOMPARE(componentFiles().filter(QStringLiteral("other.sav")), QStringList());
    QVERIFY(!m_shell->finished());
}

void DesktopTest::aDropAsksFirstWhenChangesAreUnsaved()
{
    const QString other = writeSave(QStringLiteral("other.sav"));
    MainWindow* main = nullptr;
    openInEditor(m_save, readAll(m_save), m_ui, m_shell, main);
    QVERIFY(main);
    const QByteArray original = readAll(m_save);
    control<QComboBox>(main, "cmbSearch")->setEditText(QStringLiteral("112"));
    control<QPushButton>(main, "cmdSearch")->click();
    clickRow(control<QListWidget>(main, "lstPlayers"), 0);
    control<QPushButton>(main, "cmdUpdate")->click();
    QVERIFY(main->form().editedSinceSave());

    const QString question = QStringLiteral("The changes to league.sav have not been saved. Close it without saving "
                                            "them and open other.sav?");
    m_ui.setNextAnswer(false);
    QVERIFY(drop(main, {other}));
    QTRY_COMPARE(m_ui.questions(), QStringList{question});
    QTest::qWait(20);
    QCOMPARE(m_shell->mainWindow(), main);
    QVERIFY(main->form().editedSinceSave());
    QVERIFY(!componentFiles().filter(QStringLiteral("league.sav")).isEmpty());

    m_ui.setNextAnswer(true);
    QVERIFY(drop(main, {other}));
    // The new window may well take the old one's place in memory: its title tells them apart.
    QTRY_VERIFY(m_shell->mainWindow() && m_shell->mainWindow()->windowTitle().startsWith(QLatin1String("other.sav ")));
    QCOMPARE(m_ui.questions(), (QStringList{question, question}));
    QCOMPARE(readAll(m_save), original);
    QCOMPARE(componentFiles().filter(QStringLiteral("league.sav")), QStringList());
    QVERIFY(m_ui.messages().isEmpty());
}

// The room a screen leaves a window, in the units the windows are laid out in: 1280x720 at scale 1.0 and 1366x768
// at 1.25, and a large screen, where the windows keep their look.
void DesktopTest::everyWindowFitsASmallScreen_data()
{
    QTest::addColumn<QRect>("room");
    QTest::addColumn<bool>("roomy");
    QTest::newRow("1280x720 at 1.0") << QRect(0, 0, 1280, 720) << false;
    QTest::newRow("1366x768 at 1.25") << QRect(0, 0, 1093, 614) << false;
    QTest::newRow("1920x1080 at 1.0") << QRect(0, 0, 1920, 1080) << true;
}

void DesktopTest::everyWindowFitsASmallScreen()
{
    QFETCH(QRect, room);
    QFETCH(bool, roomy);
    MainWindow* main = nullptr;
    openInEditor(m_save, readAll(m_save), m_ui, m_shell, main);
    QVERIFY(main);
    control<QComboBox>(main, "cmbSearClub")->setEditText(SaveBytes(readAll(m_save)).clubName(0));
    control<QPushButton>(main, "cmdFindClub")->click();
    clickRow(control<QListWidget>(main, "lstClubs"), 0);
    control<QPushButton>(main, "cmdEditClub")->click();
    main->findChild<QPushButton*>(QStringLiteral("cmdScout"))->click();
    main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    QWidget* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout"))
            about = w;
    QVERIFY(about && main->clubWindow() && main->scoutWindow());

    // For a window not fitted to the room: a title bar and a border besides, as much as a window manager adds.
    const QSize space = room.size() - QSize(8, 40);
    // The main and the club window are larger than the small screens: they scroll, all of them within reach, and
    // with room to spare they look as before, without a scroll bar.
    for (QWidget* window : {static_cast<QWidget*>(main), static_cast<QWidget*>(main->clubWindow())}) {
        auto* fit = window->findChild<velmora::ui::ScreenFit*>();
        QVERIFY(fit);
        window->show();
        QApplication::processEvents();
        fit->fit(room);
        QApplication::processEvents();
        const QString name = window->objectName();
        const QSize framed = window->frameGeometry().size();
        QVERIFY2(framed.width() <= room.width() && framed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3").arg(name).arg(framed.width()).arg(framed.height())));
        QScrollArea* area = fit->scrollArea();
        QWidget* content = area->widget();
        QCOMPARE(content->size(), content->sizeHint()); // nothing squeezed
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        QVERIFY2(across->maximum() + area->viewport()->width() >= content->width(), qPrintable(name));
        QVERIFY2(down->maximum() + area->viewport()->height() >= content->height(), qPrintable(name));
        if (roomy) {
            QCOMPARE(across->maximum(), 0);
            QCOMPARE(down->maximum(), 0);
            QCOMPARE(area->viewport()->size(), content->size());
        }
    }
    // The others fit as they are; the start window, never shown when the editor starts with a save, as it shows.
    for (QWidget* window : {static_cast<QWidget*>(&m_shell->loaderWindow()), static_cast<QWidget*>(main->scoutWindow()),
                            about}) {
        window->show();
        window->adjustSize();
        QVERIFY2(window->width() <= space.width() && window->height() <= space.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3").arg(window->objectName()).arg(window->width())
                                .arg(window->height())));
    }
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
