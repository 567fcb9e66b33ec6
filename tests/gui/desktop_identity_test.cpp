#include "build_settings.h"
#include "ui/desktop_identity.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>

// What the desktop learns of the editor: its name and icon, and the answers that scripts and help2man ask for.
class DesktopIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void theIconHasEverySizeTheThemeInstalls();
    void theApplicationNamesItsDesktopEntry();
    void versionAndHelpNeedNoDisplay_data();
    void versionAndHelpNeedNoDisplay();
};

void DesktopIdentityTest::theIconHasEverySizeTheThemeInstalls()
{
    const QIcon icon = velmora::ui::applicationIcon();
    QList<QSize> sizes;
    for (const int size : velmora::ui::IconSizes) {
        sizes.append(QSize(size, size));
        // Drawn at that size, not scaled from another.
        const QPixmap drawn = velmora::ui::picture(QStringLiteral("icons/velmora-editor-%1.png").arg(size).toLatin1().constData());
        QCOMPARE(drawn.size(), QSize(size, size));
    }
    QCOMPARE(icon.availableSizes(), sizes);
}

void DesktopIdentityTest::theApplicationNamesItsDesktopEntry()
{
    velmora::ui::identifyToDesktop();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("velmora-editor"));
    QCOMPARE(QGuiApplication::windowIcon().availableSizes().size(), qsizetype(std::size(velmora::ui::IconSizes)));
    // The entry of that name is the one installed.
    QFile entry(QStringLiteral(VELMORA_SOURCE_DIR "/resources/velmora-editor.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    QVERIFY(text.contains("\nIcon=velmora-editor\n"));
    QVERIFY(text.contains("\nExec=velmora-editor %f\n"));
}

void DesktopIdentityTest::versionAndHelpNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("version") << "--version" << QByteArray("velmora-editor ") + velmora::settings::Version + "\n";
    QTest::newRow("help") << "--help" << QByteArray("Usage: velmora-editor [SAVE]\n\n");
}

void DesktopIdentityTest::versionAndHelpNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, start);
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The platform a desktop session would pick, with no display to connect to: making the application fails.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(VELMORA_EDITOR), {option});
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    // Windows writes a text's line ends as CR LF.
    const QByteArray out = editor.readAllStandardOutput().replace("\r\n", "\n");
    QVERIFY2(out.startsWith(start), out.constData());
    QCOMPARE(editor.readAllStandardError(), QByteArray());
    if (option == QLatin1String("--version"))
        QCOMPARE(out, start);
    else
        QVERIFY(out.contains("--version"));
}

QTEST_MAIN(DesktopIdentityTest)
#include "desktop_identity_test.moc"
