#pragma once

#include "forms/controls.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

// What the forms that show records through a binding table share: the controls such a table names, found once by
// name when the form is made.
namespace velmora {

// A control a binding shows a field in.
using BoundControl = std::variant<TextBox*, Selector*, CheckBox*>;

// For each binding of table, in table order, the form's control that nameOf(binding) names; a table naming a
// control the form lacks, or one of another kind, is a fault of the program, reported by a logic_error.
template <class Form, class Table, class NameOf, std::size_t N>
void bindControls(Form& form, const Table& table, NameOf nameOf, std::array<BoundControl, N>& bound,
                  const char* formName)
{
    std::unordered_map<std::string, BoundControl> byName;
    form.forEachControl([&byName](std::string_view name, auto& control) {
        using C = std::remove_reference_t<decltype(control)>;
        if constexpr (std::is_same_v<C, TextBox> || std::is_same_v<C, Selector> || std::is_same_v<C, CheckBox>)
            byName.emplace(std::string(name), &control);
    });
    for (std::size_t i = 0; i < N; ++i) {
        const auto& b = table[i];
        const std::string name(nameOf(b));
        const auto found = byName.find(name);
        const bool fits = found != byName.end()
            && (b.isTextBox()    ? std::holds_alternative<TextBox*>(found->second)
                : b.isSelector() ? std::holds_alternative<Selector*>(found->second)
                                 : std::holds_alternative<CheckBox*>(found->second));
        if (!fits)
            throw std::logic_error(std::string(formName) + " has no control for " + name);
        bound[i] = found->second;
    }
}

// Shows nothing: no text, no row chosen, not ticked.
inline void clearControl(const BoundControl& control)
{
    std::visit(
        [](auto* c) {
            using C = std::remove_pointer_t<decltype(c)>;
            if constexpr (std::is_same_v<C, TextBox>)
                c->text.clear();
            else if constexpr (std::is_same_v<C, Selector>)
                c->row = -1;
            else
                c->checked = false;
        },
        control);
}

// What a control shows now, to tell later whether the user changed it.
using ControlState = std::variant<std::string, int, bool>;

inline ControlState stateOf(const BoundControl& control)
{
    return std::visit(
        [](const auto* c) -> ControlState {
            using C = std::remove_cv_t<std::remove_pointer_t<decltype(c)>>;
            if constexpr (std::is_same_v<C, TextBox>)
                return c->text;
            else if constexpr (std::is_same_v<C, Selector>)
                return c->row;
            else
                return c->checked;
        },
        control);
}

// The bound controls that do not show their stored value: a record that could not be read left them empty, or the
// value names no row of their list. Until the user changes such a control, committing keeps the stored value, so
// that a commit never writes what the user did not choose.
template <std::size_t N>
class HeldValues {
public:
    // Control i, as it shows now, stands for no value of its field.
    void hold(std::size_t i, const BoundControl& control) { m_shown[i] = stateOf(control); }
    // It shows its field's value again (shown afresh, or its value written).
    void release(std::size_t i) { m_shown[i].reset(); }
    // The commit leaves field i as stored.
    bool keepsStored(std::size_t i, const BoundControl& control) const
    {
        return m_shown[i] && *m_shown[i] == stateOf(control);
    }

private:
    std::array<std::optional<ControlState>, N> m_shown{};
};

} // namespace velmora
