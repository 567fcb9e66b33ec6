/*
 * Prepares the caption and the text of a message box, the caption falling back to the
 * application's name.
 */
#include "ui/message_box_text.h"

#include "ui/window_title.h"

#include <QGuiApplication>
#include <QWidget>

namespace velmora::ui {

QString messageTitle(const QWidget* owner)
{
    if (owner && !captionOf(owner->window()).isEmpty())
        return captionOf(owner->window());
    return QGuiApplication::applicationDisplayName();
}

QString messageBoxText(const QString& text)
{
    constexpr QChar WordJoiner(0x2060);
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // True for any mark that is neither blank, letter nor digit. "a-b" gets a joiner on both
        // sides of the hyphen; the dot in "end. " gets one only before it.
        const bool inWord = !c.isSpace() && !c.isLetterOrNumber();
        const bool hasBefore = i > 0 && !text[i - 1].isSpace();
        const bool hasAfter = i + 1 < text.size() && !text[i + 1].isSpace();
        if (inWord && hasBefore)
            out += WordJoiner;
        out += c;
        if (inWord && hasAfter)
            out += WordJoiner;
    }
    return out;
}

} // namespace velmora::ui
