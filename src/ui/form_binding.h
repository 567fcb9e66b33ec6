#pragma once

#include "forms/controls.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class QListWidget;
class QWidget;

namespace velmora::ui {

// A list box's rows and selected row on its widget, as a binding shows it; for a window that shows a list of its
// form on its own.
void showList(QListWidget* list, const ListBox& c);

// Binds the controls of a form model (a class with forEachControl(f), f(name, control)) to the widgets under a
// root that carry the same objectName. show() puts the form's state on the widgets; collect() takes what the user
// can change (texts, selected rows, ticks, what is typed into an editable selector) back into the form. The form
// must outlive the binding, and its controls must stay where they are: the binding keeps pointers to them.
class FormBinding {
public:
    template <class Form>
    FormBinding(QWidget& root, Form& form)
    {
        const QHash<QString, QWidget*> widgets = widgetsByName(root);
        form.forEachControl(
            [&](std::string_view name, auto& control) { bind(widgets, name, Control(&control)); });
    }

    // Texts go through the code page; showing is no edit, so the widgets' signals stay quiet meanwhile.
    void show() const;
    void collect() const;

    // A part of the window built after the binding: the controls still without a widget are bound to those of the
    // part, and only they are shown.
    void bindPart(QWidget& part);

    // Controls without a widget of a fitting kind, or whose name more than one widget carries; empty when every
    // control is bound.
    QStringList problems() const;

private:
    using Control = std::variant<TextBox*, Selector*, EditableSelector*, CheckBox*, Button*, ListBox*, Panel*>;
    struct Bound {
        QWidget* widget;
        Control control;
    };
    QHash<QString, QWidget*> widgetsByName(QWidget& root);
    void bind(const QHash<QString, QWidget*>& widgets, std::string_view name, Control control);
    // The bound controls from the first-th on.
    void show(std::size_t first) const;

    std::vector<Bound> m_bound;
    QStringList m_problems;
    // The controls that no widget carried the name of, for a part built later.
    std::vector<std::pair<QString, Control>> m_unbound;
};

} // namespace velmora::ui
