#include "ui/typing_filter.h"

#include "ui/text_codec.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace velmora::ui {
namespace {

class TypingFilter : public QObject {
public:
    TypingFilter(QLineEdit* box, const TypingRule& rule) : QObject(box), m_box(box), m_rule(rule) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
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
        // A paste types no key of its own here; a digits-only box takes none, as it takes no Ctrl+V.
        if (key->matches(QKeySequence::Paste))
            return m_rule.digitsOnly;
        QString typed = key->text();
        if (key->key() == Qt::Key_Backspace)
            typed = QStringLiteral("\b");
        if (typed.isEmpty())
            return false;
        // The first character replaces the selection, the others follow it.
        std::size_t length = std::size_t(m_box->text().size());
        std::size_t selected = std::size_t(m_box->selectedText().size());
        for (const char c : toCodePage(typed)) {
            if (!typedCharacterAccepted(m_rule, c, length, selected))
                return true;
            length = length - selected + 1;
            selected = 0;
        }
        return false;
    }

private:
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
