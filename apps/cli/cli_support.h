#pragma once

// What the commands of velmora-cli share beyond main.cpp: how a form's controls are reported and set, and how a
// command says that its command line is wrong.

#include "export/world_export.h"
#include "forms/control_settings.h"
#include "forms/controls.h"
#include "forms/nearest_name.h"
#include "records/cp1252.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora::cli {

using nlohmann::json;

// A command's work on the open save: the document to print, the messages into the log.
using Operation = std::function<json(Workspace&, MessageLog&)>;

// A command line that only the opened save shows to be wrong, such as a staff index the save does not hold.
struct WrongCommandLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// STAFF, CLUB, ROW, INDEX and the like take a number as the control settings do: plain decimal digits, so that
// an empty argument is not person 0 and "010" not person 8.
inline const CLI::Validator PlainInteger(
    [](std::string& text) {
        return parsePlainInteger(text) ? std::string()
                                       : "takes a number in decimal digits alone, such as 12 or -1, not \"" + text
                                             + "\"";
    },
    "");

// A value that must be one of a few names (a list's or a menu item's control, a kind): a mistyped one is answered with
// the name it most likely meant.
inline CLI::Validator oneOf(std::vector<std::string> names)
{
    // Shown in the help as CLI11 shows a set, "{a,b,c}": the shell's completion reads the choices from there.
    std::string shown = "{";
    for (std::size_t k = 0; k < names.size(); ++k)
        shown += (k == 0 ? "" : ",") + names[k];
    shown += "}";
    return CLI::Validator(
        [names](std::string& text) {
            if (std::find(names.begin(), names.end(), text) != names.end())
                return std::string();
            std::string why = "\"" + text + "\" is none of";
            for (std::size_t k = 0; k < names.size(); ++k)
                why += (k == 0 ? " " : ", ") + names[k];
            if (const auto nearest = nearestName(text, names))
                why += "; did you mean " + *nearest + "?";
            return why;
        },
        shown);
}

// A kind of record as the export names it: people, clubs, stadiums or nations.
inline CLI::Validator oneKind()
{
    std::vector<std::string> kinds;
    for (const ExportKindName& k : ExportKinds)
        kinds.emplace_back(k.name);
    return oneOf(std::move(kinds));
}

inline json controlValue(const TextBox& c) { return cp1252::toUtf8(c.text); }
inline json controlValue(const Selector& c) { return c.row; }
inline json controlValue(const CheckBox& c) { return c.checked; }
inline json controlValue(const Button& c) { return cp1252::toUtf8(c.caption); }
inline json controlValue(const Panel&) { return nullptr; } // shown or hidden only; no value of its own
inline json controlValue(const ListBox& c)
{
    json rows = json::array();
    for (const std::string& row : c.rows)
        rows.push_back(cp1252::toUtf8(row));
    return rows;
}

// Every control of a form model that holds a value, by control name; a group such as txtAtt(0) to txtAtt(41)
// becomes one array "txtAtt" in index order.
template <class Form>
json controlValues(const Form& form)
{
    json doc = json::object();
    form.forEachControl([&doc](std::string_view name, const auto& control) {
        json value = controlValue(control);
        if (value.is_null())
            return;
        const auto open = name.find('(');
        if (open == std::string_view::npos || name.back() != ')')
            doc[std::string(name)] = std::move(value);
        else
            doc[std::string(name.substr(0, open))].push_back(std::move(value));
    });
    return doc;
}

// Applies CONTROL=VALUE settings (UTF-8 on the command line) to a form, in order.
template <class Form>
void applySettings(Form& form, const std::vector<std::string>& settings)
{
    for (const std::string& setting : settings)
        if (const std::string error = applyUtf8Setting(form, setting); !error.empty())
            throw WrongCommandLine(cp1252::toUtf8(error));
}

// A list of slots shows a row for each of them; one that shows none could not read its record, which no row number
// on the command line mends. Said as the save's fault, so that the command changes nothing and exits with 1.
template <class Form>
bool listShown(const Form& form, std::string_view list, MessageLog& log)
{
    bool empty = false;
    form.forEachControl([&](std::string_view name, const auto& control) {
        if constexpr (std::is_same_v<std::decay_t<decltype(control)>, ListBox>)
            empty = empty || (name == list && control.rows.empty());
    });
    if (empty)
        log.show("The list " + std::string(list) + " shows no rows, as its record could not be read; nothing was "
                                                   "changed.");
    return !empty;
}

} // namespace velmora::cli
