// The Motif hints a window's frame turns into, word by word as the X server stores them. Reading them back from a
// real X server under a window manager is left to scripts/screenshots.sh.
#include "ui/window_frame.h"

#include <QDialog>
#include <QtTest>

using velmora::ui::MotifWmHints;
using velmora::ui::WindowFrame;

Q_DECLARE_METATYPE(WindowFrame)
Q_DECLARE_METATYPE(MotifWmHints)

namespace {

QString words(const MotifWmHints& h)
{
    return QStringLiteral("%1, %2, %3, %4, %5")
        .arg(h.flags, 0, 16)
        .arg(h.functions, 0, 16)
        .arg(h.decorations, 0, 16)
        .arg(h.inputMode)
        .arg(h.status, 0, 16);
}

} // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT
private slots:
    void hintsOfAFrame_data();
    void hintsOfAFrame();
    void aWindowKeepsTheFrameLastGiven();
};

void WindowFrameTest::hintsOfAFrame_data()
{
    QTest::addColumn<WindowFrame>("frame");
    QTest::addColumn<MotifWmHints>("hints");
    // Functions: resize 2, move 4, minimise 8, maximise 16, close 32. Decorations: border 2, resize handles 4,
    // title 8, window menu 16, minimise 32, maximise 64. Both words are always marked as given (flags 3): a window
    // manager takes words not so marked as allowing everything.
    QTest::newRow("fixed, not movable, no box") << WindowFrame{} << MotifWmHints{3, 0, 0xa, 0, 0};
    QTest::newRow("fixed and movable") << WindowFrame{.movable = true} << MotifWmHints{3, 0x4, 0xa, 0, 0};
    QTest::newRow("movable with a close box")
        << WindowFrame{.movable = true, .closeBox = true} << MotifWmHints{3, 0x24, 0x1a, 0, 0};
    QTest::newRow("no frame of the window manager's, movable")
        << WindowFrame{.border = false, .titleBar = false, .movable = true} << MotifWmHints{3, 0x4, 0, 0, 0};
    QTest::newRow("sizable with every box")
        << WindowFrame{.movable = true, .resizable = true, .closeBox = true, .minimiseBox = true, .maximiseBox = true}
        << MotifWmHints{3, 0x3e, 0x7e, 0, 0};
}

void WindowFrameTest::hintsOfAFrame()
{
    QFETCH(WindowFrame, frame);
    QFETCH(MotifWmHints, hints);
    QCOMPARE(words(velmora::ui::motifWmHints(frame)), words(hints));
}

void WindowFrameTest::aWindowKeepsTheFrameLastGiven()
{
    QDialog window;
    QVERIFY(!velmora::ui::frameOf(&window));
    velmora::ui::keepFrame(&window, {.movable = true});
    velmora::ui::keepFrame(&window, {.closeBox = true});
    window.show();
    const WindowFrame* frame = velmora::ui::frameOf(&window);
    QVERIFY(frame);
    QVERIFY(*frame == (WindowFrame{.closeBox = true}));
}

QTEST_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
