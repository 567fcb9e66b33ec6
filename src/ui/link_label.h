#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace velmora::ui {

// A label or picture that reacts to a click, as the link labels and pictures of the windows do; it looks like a
// link when it shows an address.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

    // Blue and underlined, as links are.
    void showAsLink(const QString& text)
    {
        setText(text);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Link));
        setPalette(p);
    }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace velmora::ui
