#include "ui/typing_filter.h"

#include "ui/text_codec.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace velmora::ui {
namespace {

// The byte the rule judges for one printable character. A character the code page lacks still counts as one
// ordinary character against the length; the commit refuses it.
char judgedByte(char32_t character)
{
    const std::string bytes = toCodePage(QString::fromUcs4(&character, 1));
    return bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= ' ' ? bytes[0] : '?';
}

// Whether a key puts characters into the box. Delete comes as "\x7f" on X11 and Ctrl+A as "\x01": control
// characters, which edit or move. Ctrl with a letter is a shortcut of the box, unless Alt comes with it (AltGr).
bool typesCharacters(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (mods & (Qt::ControlModifier | Qt::MetaModifier) && !(mods & Qt::AltModifier))
        return false;
    for (const char32_t c : key.text().toUcs4())
        if (QChar::isPrint(c))
            return true;
    return false;
}

class TypingFilter : public QObject {
public:
    TypingFilter(QLineEdit* box, const TypingRule& rule) : QObject(box), m_box(box), m_rule(rule) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || m_box->isReadOnly())
            return false;
        if (event->type() == QEvent::ContextMenu)
            return showContextMenu(static_cast<QContextMenuEvent*>(event));
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter: return false; // the window's keys, not the box's
        default: break;
        }
        if (key->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        // Backspace types a character of its own, which a digits-only box refuses.
        if (key->key() == Qt::Key_Backspace)
            return !typedCharacterAccepted(m_rule, '\b', std::size_t(m_box->text().size()),
                                           std::size_t(m_box->selectedText().size()));
        if (!typesCharacters(*key))
            return false;
        return accepted(key->text()).size() != key->text().size();
    }

private:
    // What of `typed` goes in when it is typed over the selection character by character: the first replaces the
    // selection, the others follow it; refused characters and control characters are left out.
    QString accepted(const QString& typed) const
    {
        std::size_t length = std::size_t(m_box->text().size());
        std::size_t selected = std::size_t(m_box->selectedText().size());
        QString in;
        for (const char32_t c : typed.toUcs4()) {
            if (!QChar::isPrint(c) || !typedCharacterAccepted(m_rule, judgedByte(c), length, selected))
                continue;
            in.append(QString::fromUcs4(&c, 1));
            length = length - selected + 1;
            selected = 0;
        }
        return in;
    }

    void paste()
    {
        const QString text = QGuiApplication::clipboard()->text();
        if (!text.isEmpty() || m_box->hasSelectedText())
            m_box->insert(accepted(text));
    }

    // The box's own menu, with its Paste taking the clipboard through the rule as the key does.
    bool showContextMenu(const QContextMenuEvent* event)
    {
        const std::unique_ptr<QMenu> menu(m_box->createStandardContextMenu());
        // Known by its caption: Qt names the menu's actions only from 6.5 on.
        const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions())
            if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, &TypingFilter::paste);
            }
        menu->exec(event->globalPos());
        return true;
    }

    QLineEdit* m_box;
    TypingRule m_rule;
};

} // namespace

void applyTypingRule(QLineEdit* box, const TypingRule& rule)
{
    if (rule == TypingRule{})
        return;
    box->installEventFilter(new TypingFilter(box, rule));
}

} // namespace velmora::ui
