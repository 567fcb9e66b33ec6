/*
 * Turns a WindowFrame into the Motif hint words and writes them to the X11 window as a property.
 * keepFrame hangs one FrameKeeper on the window, which holds the frame and writes the hints at
 * once and again at every Show event; frameOf reads the frame back from that keeper. Where
 * VELMORA_X11_FRAMES is not defined the frame is still kept, but writing it does nothing.
 */
#include "ui/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(VELMORA_HAVE_XCB)
#if QT_CONFIG(xcb)
#define VELMORA_X11_FRAMES 1
#include <cstdlib>
#include <xcb/xcb.h>
#endif
#endif

namespace velmora::ui {
namespace {

// The Motif window manager's hint bits.
enum : std::uint32_t { HasFunctions = 1, HasDecorations = 2 };
enum : std::uint32_t { FuncResize = 2, FuncMove = 4, FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32 };
enum : std::uint32_t {
    DecorBorder = 2,
    DecorResizeHandle = 4,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimise = 32,
    DecorMaximise = 64
};

void writeHints(QWidget* window, const MotifWmHints& hints)
{
#ifdef VELMORA_X11_FRAMES
    // The offscreen platform answers for X11 too, but its windows are no X windows.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* handle = window->windowHandle();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // A window that is not native yet has no handle, so a keepFrame before the first show writes
    // nothing here; the Show event does it later.
    if (!connection || !handle)
        return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    // The 0 has the server make the atom if no client has yet, and the length leaves out the
    // closing null. The reply is ours to free.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    // The property is an array of 32-bit items, so the order of these words is its layout.
    const std::uint32_t words[5] = {hints.flags, hints.functions, hints.decorations, std::uint32_t(hints.inputMode),
                                    hints.status};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(handle->winId()), atom->atom, atom->atom, 32,
                        5, words);
    std::free(atom);
    // xcb only queues requests; unflushed, the hints could reach the server too late.
    xcb_flush(connection);
#else
    (void)window;
    (void)hints;
#endif
}

// Lives as a child of its window.
class FrameKeeper : public QObject {
    Q_OBJECT
public:
    FrameKeeper(QWidget* window, const WindowFrame& frame) : QObject(window), m_window(window), m_frame(frame)
    {
        window->installEventFilter(this);
    }

    const WindowFrame& frame() const { return m_frame; }
    void setFrame(const WindowFrame& frame)
    {
        m_frame = frame;
        apply();
    }
    void apply() { writeHints(m_window, motifWmHints(m_frame)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent after the native window exists and before it is mapped.
        if (watched == m_window && event->type() == QEvent::Show)
            apply();
        // The window must still handle the event itself.
        return false;
    }

private:
    QWidget* m_window;
    WindowFrame m_frame;
};

FrameKeeper* keeperOf(const QWidget* window)
{
    // Direct children only, or the keeper of a dialog owned by this window could be taken for its
    // own.
    return window->findChild<FrameKeeper*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

MotifWmHints motifWmHints(const WindowFrame& frame)
{
    MotifWmHints hints;
    // Both flags are set even when a mask stays 0, since a mask without its flag is ignored rather
    // than read as "nothing allowed". A bordered, titled, movable window with just a close box
    // gets functions 4 + 32 = 36 and decorations 2 + 8 + 16 = 26.
    hints.flags = HasFunctions | HasDecorations;
    if (frame.resizable)
        hints.functions |= FuncResize;
    if (frame.movable)
        hints.functions |= FuncMove;
    if (frame.minimiseBox)
        hints.functions |= FuncMinimise;
    if (frame.maximiseBox)
        hints.functions |= FuncMaximise;
    if (frame.closeBox)
        hints.functions |= FuncClose;

    if (frame.border) {
        hints.decorations |= DecorBorder;
        if (frame.resizable)
            hints.decorations |= DecorResizeHandle;
    }
    if (frame.titleBar) {
        hints.decorations |= DecorTitle;
        // The window menu comes with the close box, as the control box does.
        if (frame.closeBox)
            hints.decorations |= DecorMenu;
        if (frame.minimiseBox)
            hints.decorations |= DecorMinimise;
        if (frame.maximiseBox)
            hints.decorations |= DecorMaximise;
    }
    return hints;
}

void keepFrame(QWidget* window, const WindowFrame& frame)
{
    if (FrameKeeper* keeper = keeperOf(window))
        keeper->setFrame(frame);
    else
        (new FrameKeeper(window, frame))->apply();
}

const WindowFrame* frameOf(const QWidget* window)
{
    const FrameKeeper* keeper = keeperOf(window);
    return keeper ? &keeper->frame() : nullptr;
}

} // namespace velmora::ui

#include "window_frame.moc"
