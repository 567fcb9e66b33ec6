#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QMenuBar;
class QScrollArea;
class QWidget;

namespace velmora::ui {

// A window of fixed content keeps its look where the screen has room for it; on a smaller screen (a laptop's, or
// a large scale factor) the same content sits in a scroll area inside a window that fits the screen, so that every
// control can still be reached. The window keeps its size fixed either way.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    // Puts content, whose layout fixes its size, into the window under its menu bar (if any). The window must have
    // no layout of its own yet.
    ScreenFit(QWidget* window, QWidget* content, QMenuBar* menuBar = nullptr);

    // The window as large as its content, or as the room of `available` (the screen's available geometry) allows
    // with its frame; then placed with its centre on `centre`, kept inside the room.
    void fit(const QRect& available);
    void place(const QRect& available, QPoint centre);
    // fit and place on the window's own screen, centred on it.
    void centreOnScreen();

    QScrollArea* scrollArea() const { return m_area; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize frameMargins() const;

    QWidget* m_window;
    QWidget* m_content;
    QMenuBar* m_menuBar;
    QScrollArea* m_area;
    QRect m_available; // of the last fit
    bool m_fitting = false;
};

} // namespace velmora::ui
