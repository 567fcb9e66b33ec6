#include "ui/screen_fit.h"

#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace velmora::ui {

ScreenFit::ScreenFit(QWidget* window, QWidget* content, QMenuBar* menuBar)
    : QObject(window), m_window(window), m_content(content), m_menuBar(menuBar), m_area(new QScrollArea(window))
{
    // The content keeps the margins it had as the window's own layout.
    if (QLayout* layout = content->layout()) {
        QStyle* s = window->style();
        layout->setContentsMargins(s->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, window),
                                   s->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, window),
                                   s->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, window),
                                   s->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, window));
    }
    m_area->setObjectName(QStringLiteral("screenFit"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(false);
    m_area->setWidget(content);
    auto* whole = new QVBoxLayout(window);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    if (menuBar)
        whole->setMenuBar(menuBar);
    whole->addWidget(m_area);
    content->installEventFilter(this);
    window->installEventFilter(this);
}

QSize ScreenFit::frameMargins() const
{
    // Known once a window manager framed the window; a title bar's worth until then.
    if (m_window->isVisible() && m_window->frameGeometry().size() != m_window->size())
        return m_window->frameGeometry().size() - m_window->size();
    const int border = m_window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, m_window);
    return {2 * border, m_window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_window) + 2 * border};
}

void ScreenFit::fit(const QRect& available)
{
    if (m_fitting)
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    m_available = available;
    m_content->adjustSize();
    const QSize room = available.size() - frameMargins();
    const int bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area);
    int width = m_content->width();
    // As the window's layout gives the menu bar its height: for the width, but never below its least height, which
    // on some systems is the larger.
    int menu = 0;
    if (m_menuBar) {
        const int forWidth = m_menuBar->heightForWidth(std::max(width, m_menuBar->minimumWidth()));
        menu = std::max({forWidth < 0 ? m_menuBar->sizeHint().height() : forWidth,
                         m_menuBar->minimumSizeHint().height(), m_menuBar->minimumHeight()});
    }
    int height = m_content->height() + menu;
    // A scroll bar for one direction takes room of the other, which may then need its own.
    bool wide = false, tall = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!wide && width > room.width()) {
            wide = true;
            height += bar;
        }
        if (!tall && height > room.height()) {
            tall = true;
            width += bar;
        }
    }
    m_window->setFixedSize(std::min(width, std::max(room.width(), 1)), std::min(height, std::max(room.height(), 1)));
}

void ScreenFit::place(const QRect& available, QPoint centre)
{
    const QSize frame = m_window->frameGeometry().size();
    QRect target(QPoint(), frame.expandedTo(m_window->size()));
    target.moveCenter(centre);
    target.moveLeft(std::max(available.left(), std::min(target.left(), available.right() + 1 - target.width())));
    target.moveTop(std::max(available.top(), std::min(target.top(), available.bottom() + 1 - target.height())));
    m_window->move(target.topLeft() + (m_window->pos() - m_window->frameGeometry().topLeft()));
}

void ScreenFit::centreOnScreen()
{
    if (const QScreen* s = m_window->screen()) {
        fit(s->availableGeometry());
        place(s->availableGeometry(), s->availableGeometry().center());
    }
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize && m_available.isValid()) {
        // What the window shows grew or shrank: the window follows, as a window of fixed layout does.
        fit(m_available);
    } else if (watched == m_window && event->type() == QEvent::Show) {
        if (QWindow* handle = m_window->windowHandle(); handle && !handle->property("velmoraScreenFit").isValid()) {
            handle->setProperty("velmoraScreenFit", true);
            connect(handle, &QWindow::screenChanged, this, [this](QScreen* s) {
                if (s)
                    fit(s->availableGeometry());
            });
        }
        // The frame the window manager gave it is known from now on; the window is fitted with it once more.
        QTimer::singleShot(0, this, [this] {
            if (const QScreen* s = m_window->screen(); s && m_window->isVisible()) {
                const QSize before = m_window->size();
                fit(s->availableGeometry());
                if (m_window->size() != before)
                    place(s->availableGeometry(), m_window->frameGeometry().center());
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora::ui
