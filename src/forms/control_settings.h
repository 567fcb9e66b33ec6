#pragma once

#include "forms/controls.h"
#include "forms/nearest_name.h"
#include "records/cp1252.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Setting a form's controls by name, as a user does it or as the program does: the one way the command line and
// scripts change a form, and the rules the windows' key handling calls.
namespace velmora {

// How a text box takes typed characters. MaxLength limits typing only: text the program puts into a box is never
// cut or filtered.
struct TypingRule {
    std::size_t maxLength = 0; // 0: no limit
    bool digitsOnly = false;
    bool selectsAllOnClick = false;
    friend bool operator==(const TypingRule&, const TypingRule&) = default;
};

// The digits-only filter: 0 to 9 pass, every other typed character is discarded, Backspace (8) included.
constexpr bool digitAccepted(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a character typed into a box goes in. The box holds textLength characters, selectedLength of them
// selected, which the character replaces. A control character is an editing key: a box that takes any character
// lets it through and counts it against no limit.
bool typedCharacterAccepted(const TypingRule& rule, char c, std::size_t textLength, std::size_t selectedLength);

// What a box holds after the user selects its whole text and types `typed` (Windows-1252) key by key. Editing keys
// type nothing.
std::string typedText(const TypingRule& rule, std::string_view typed);

// A number as a user writes one: decimal digits, "-" before all but 0, no leading zeros, blanks or "+", within 32
// bits. Anything else is no number, so that "", "0x10" or "010" never stand for 0, 16 or 8.
std::optional<std::int32_t> parsePlainInteger(std::string_view text);

// "txtAtt(5)" -> {"txtAtt", 5}; a single control's name -> {name, -1}.
std::pair<std::string_view, int> splitIndexedName(std::string_view name);

// Calls f(control) for the control of that name; false when the form has none.
template <class Form, class F>
bool visitControl(Form& form, std::string_view name, F&& f)
{
    bool found = false;
    form.forEachControl([&](std::string_view n, auto& control) {
        if (!found && n == name) {
            found = true;
            f(control);
        }
    });
    return found;
}

// The control of that name when it is of kind Control, else nullptr.
template <class Control, class Form>
Control* findControl(Form& form, std::string_view name)
{
    Control* result = nullptr;
    visitControl(form, name, [&](auto& control) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(control)>, Control>)
            result = &control;
    });
    return result;
}

namespace detail {

struct ParsedSetting {
    std::string name;
    std::string value;
    bool bySystem = false; // ":=": as the program sets it, without typing rules or click effects
};
std::optional<ParsedSetting> parseSetting(std::string_view setting);
std::optional<int> parseRow(std::string_view value);
std::string settingError(std::string_view name, std::string_view why);

// A form with settable controls answers, by control name: typingRule(name), the rule of a text box; click(name),
// the effects of a click on the control after its state changed; selectorRows(name), the rows a selector lists.
template <class Form>
std::string setControl(Form& form, const ParsedSetting& s, TextBox& box)
{
    if (s.bySystem) {
        box.text = s.value;
        return {};
    }
    // The user clicks into the box, then types over its text.
    form.click(s.name);
    box.text = typedText(form.typingRule(s.name), s.value);
    return {};
}

template <class Form, class S>
    requires std::is_base_of_v<Selector, S>
std::string setControl(Form& form, const ParsedSetting& s, S& selector)
{
    const auto row = parseRow(s.value);
    const std::vector<std::string_view> rows = form.selectorRows(s.name);
    if (!row || *row < -1 || *row >= static_cast<int>(rows.size()))
        return settingError(s.name, "takes a row from -1 to " + std::to_string(int(rows.size()) - 1));
    selector.row = *row;
    if constexpr (std::is_same_v<S, EditableSelector>)
        if (*row >= 0)
            selector.text = std::string(rows[std::size_t(*row)]);
    if (!s.bySystem)
        form.click(s.name);
    return {};
}

template <class Form>
std::string setControl(Form& form, const ParsedSetting& s, CheckBox& box)
{
    if (s.value != "0" && s.value != "1")
        return settingError(s.name, "takes 1 (ticked) or 0 (unticked)");
    const bool ticked = s.value == "1";
    if (box.checked == ticked)
        return {};
    box.checked = ticked;
    if (!s.bySystem)
        form.click(s.name);
    return {};
}

template <class Form>
std::string setControl(Form& form, const ParsedSetting& s, ListBox& list)
{
    const auto row = parseRow(s.value);
    if (!row || *row < -1 || *row >= static_cast<int>(list.rows.size()))
        return settingError(s.name, "takes a row from -1 to " + std::to_string(int(list.rows.size()) - 1));
    list.row = *row;
    if (!s.bySystem)
        form.click(s.name);
    return {};
}

template <class Form>
std::string setControl(Form&, const ParsedSetting& s, Button&)
{
    return settingError(s.name, "is a button: it is pressed, not set");
}

template <class Form>
std::string setControl(Form&, const ParsedSetting& s, Panel&)
{
    return settingError(s.name, "only shows or hides what it holds");
}

} // namespace detail

// Applies one setting to a form (texts Windows-1252). "NAME=VALUE" is the user's way: a text box is clicked and
// VALUE typed over its text, through the box's typing rule; a selector or a list selects row VALUE (-1 none) and
// gets its click; a check box takes 1 or 0, and a click only when that changes its state. "NAME:=VALUE" sets the
// same as the program would: the text unfiltered, the row or the tick without a click. An element of a group is
// named like "txtAtt(5)". Returns why the setting cannot be applied; empty when it was.
template <class Form>
std::string applySetting(Form& form, std::string_view setting)
{
    const auto parsed = detail::parseSetting(setting);
    if (!parsed)
        return "a setting is NAME=VALUE or NAME:=VALUE, not " + std::string(setting);
    std::string error;
    const bool found = visitControl(form, parsed->name,
                                    [&](auto& control) { error = detail::setControl(form, *parsed, control); });
    if (found)
        return error;
    std::vector<std::string> names; // a group's element names last only for the call
    form.forEachControl([&names](std::string_view name, const auto&) { names.emplace_back(name); });
    const auto nearest = nearestName(parsed->name, names);
    return detail::settingError(parsed->name, nearest ? "is no control of this window; did you mean " + *nearest + "?"
                                                      : std::string("is no control of this window"));
}

// applySetting for a setting in UTF-8, as the command line takes it: a text box set also keeps the characters of
// the value that Windows-1252 lacks, so that a commit can name them.
template <class Form>
std::string applyUtf8Setting(Form& form, std::string_view utf8Setting)
{
    const std::string setting = cp1252::fromUtf8(utf8Setting);
    std::string error = applySetting(form, setting);
    if (!error.empty())
        return error;
    if (const auto parsed = detail::parseSetting(utf8Setting))
        if (TextBox* box = findControl<TextBox>(form, cp1252::fromUtf8(parsed->name)))
            box->unheld = cp1252::unheldCharacters(parsed->value);
    return error;
}

} // namespace velmora
