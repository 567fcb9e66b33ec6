#pragma once

#include "shell/controls.h"

#include <array>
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

} // namespace velmora
