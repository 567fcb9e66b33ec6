#include "ui/form_binding.h"

#include "ui/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace velmora::ui {

void showList(QListWidget* list, const ListBox& c)
{
    QStringList rows;
    rows.reserve(qsizetype(c.rows.size()));
    for (const std::string& row : c.rows)
        rows.append(fromCodePage(row));
    // Rows that stay keep their items: a list shown again from its own click keeps the item being clicked, and
    // its scroll position.
    bool same = list->count() == rows.size();
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == rows[i];
    if (!same) {
        list->clear();
        list->addItems(rows);
    }
    if (c.row >= 0 && c.row < list->count()) {
        list->setCurrentRow(c.row);
    } else {
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }
}

namespace {

template <class Control>
void showShared(QWidget* w, const Control& c)
{
    if constexpr (requires { c.enabled; })
        w->setEnabled(c.enabled);
    w->setVisible(c.visible);
}

void showOn(QWidget* w, const TextBox& c)
{
    // A box whose text already stands for the form's keeps it: typed characters the code page lacks stay as typed
    // instead of turning into the SUB that stands for them, which the next commit would then store.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (toCodePage(edit->text()) != c.text)
            edit->setText(fromCodePage(c.text));
    } else
        static_cast<QLabel*>(w)->setText(fromCodePage(c.text));
}

void showOn(QWidget* w, const Selector& c)
{
    auto* combo = static_cast<QComboBox*>(w);
    combo->setCurrentIndex(c.row >= 0 && c.row < combo->count() ? c.row : -1);
}

// The row first: choosing a row puts its text into the edit part, which then takes the form's text.
void showOn(QWidget* w, const EditableSelector& c)
{
    showOn(w, static_cast<const Selector&>(c));
    static_cast<QComboBox*>(w)->setEditText(fromCodePage(c.text));
}

void showOn(QWidget* w, const CheckBox& c) { static_cast<QCheckBox*>(w)->setChecked(c.checked); }

void showOn(QWidget* w, const Button& c) { static_cast<QAbstractButton*>(w)->setText(fromCodePage(c.caption)); }

void showOn(QWidget* w, const ListBox& c) { showList(static_cast<QListWidget*>(w), c); }

void showOn(QWidget*, const Panel&) {}

void collectFrom(const QWidget* w, TextBox& c)
{
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    const QString text = edit ? edit->text() : static_cast<const QLabel*>(w)->text();
    c.text = toCodePage(text);
    c.unheld = unheldCharacters(text);
}

void collectFrom(const QWidget* w, Selector& c) { c.row = static_cast<const QComboBox*>(w)->currentIndex(); }

// Qt keeps the chosen row while the user types over its text; a row counts as chosen only while the edit part
// shows it, so typed text chooses none.
void collectFrom(const QWidget* w, EditableSelector& c)
{
    const auto* combo = static_cast<const QComboBox*>(w);
    c.text = toCodePage(combo->currentText());
    const int row = combo->currentIndex();
    c.row = row >= 0 && combo->itemText(row) == combo->currentText() ? row : -1;
}

void collectFrom(const QWidget* w, CheckBox& c) { c.checked = static_cast<const QCheckBox*>(w)->isChecked(); }

void collectFrom(const QWidget* w, ListBox& c)
{
    // The row the user picked; a list without a selection has none, whatever row has the focus frame.
    const auto* list = static_cast<const QListWidget*>(w);
    const QList<QListWidgetItem*> selected = list->selectedItems();
    c.row = selected.isEmpty() ? -1 : list->row(selected.front());
}

// Captions, panels: only the form sets them.
void collectFrom(const QWidget*, Button&) {}
void collectFrom(const QWidget*, Panel&) {}

bool fits(const QWidget* w, const TextBox*)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w);
}
bool fits(const QWidget* w, const Selector*) { return qobject_cast<const QComboBox*>(w); }
bool fits(const QWidget* w, const EditableSelector*)
{
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}
bool fits(const QWidget* w, const CheckBox*) { return qobject_cast<const QCheckBox*>(w); }
bool fits(const QWidget* w, const Button*) { return qobject_cast<const QAbstractButton*>(w); }
bool fits(const QWidget* w, const ListBox*) { return qobject_cast<const QListWidget*>(w); }
bool fits(const QWidget*, const Panel*) { return true; }

} // namespace

// A name that more than one widget carries maps to none: which one a control meant cannot be told.
QHash<QString, QWidget*> FormBinding::widgetsByName(QWidget& root)
{
    QHash<QString, QWidget*> widgets;
    for (QWidget* w : root.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        const auto found = widgets.constFind(name);
        if (found == widgets.cend())
            widgets.insert(name, w);
        else if (found.value())
            widgets[name] = nullptr;
    }
    return widgets;
}

void FormBinding::bind(const QHash<QString, QWidget*>& widgets, std::string_view name, Control control)
{
    const QString key = QString::fromLatin1(name.data(), qsizetype(name.size()));
    const auto found = widgets.constFind(key);
    if (found == widgets.cend()) {
        m_unbound.emplace_back(key, control);
        return;
    }
    if (!found.value()) {
        m_problems.append(QStringLiteral("%1: more than one widget").arg(key));
        return;
    }
    QWidget* w = found.value();
    if (!std::visit([w](auto* c) { return fits(w, c); }, control)) {
        QString kind = QString::fromLatin1(w->metaObject()->className());
        if (std::holds_alternative<EditableSelector*>(control) && qobject_cast<const QComboBox*>(w))
            kind += QStringLiteral(" without an edit part");
        m_problems.append(QStringLiteral("%1: a %2 cannot show this control").arg(key, kind));
        return;
    }
    m_bound.push_back({w, control});
}

void FormBinding::bindPart(QWidget& part)
{
    const QHash<QString, QWidget*> widgets = widgetsByName(part);
    std::vector<std::pair<QString, Control>> waiting;
    waiting.swap(m_unbound);
    const std::size_t first = m_bound.size();
    for (const auto& [key, control] : waiting)
        bind(widgets, key.toStdString(), control);
    show(first);
}

QStringList FormBinding::problems() const
{
    QStringList problems = m_problems;
    for (const auto& [key, control] : m_unbound)
        problems.append(QStringLiteral("%1: no widget").arg(key));
    return problems;
}

void FormBinding::show() const { show(0); }

void FormBinding::show(std::size_t first) const
{
    for (std::size_t i = first; i < m_bound.size(); ++i) {
        const Bound& b = m_bound[i];
        const QSignalBlocker quiet(b.widget);
        std::visit(
            [&b](const auto* c) {
                showOn(b.widget, *c);
                showShared(b.widget, *c);
            },
            b.control);
    }
}

void FormBinding::collect() const
{
    for (const Bound& b : m_bound)
        std::visit([&b](auto* c) { collectFrom(b.widget, *c); }, b.control);
}

} // namespace velmora::ui
