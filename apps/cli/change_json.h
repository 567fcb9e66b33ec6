#pragma once

// One shape of a changed field for every command that reports changes: diff, and the editing commands, which
// list what their save wrote.

#include "changes/change_list.h"
#include "changes_text.h"
#include "records/cp1252.h"
#include "shell/main_form.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>

namespace velmora::cli {

inline nlohmann::json changeJson(const FieldChange& c)
{
    return {
        {"component", std::string(info(c.component).fileName)},
        {"record", c.record},
        {"name", cp1252::toUtf8(c.name)},
        {"field", c.field},
        {"element", c.element < 0 ? nlohmann::json(nullptr) : nlohmann::json(c.element)},
        {"label", fieldLabel(c)},
        {"offset", c.offset},
        {"before", cp1252::toUtf8(c.before)},
        {"after", cp1252::toUtf8(c.after)},
        {"person", c.person < 0 ? nlohmann::json(nullptr) : nlohmann::json(c.person)},
    };
}

inline nlohmann::json changesJson(std::span<const FieldChange> changes)
{
    nlohmann::json list = nlohmann::json::array();
    for (const FieldChange& c : changes)
        list.push_back(changeJson(c));
    return list;
}

// The save action of an editing command, reported with what it wrote: {"changes": [...]}, the fields that the
// save now holds differently from before; none when the save was not written. Changes that could not be listed
// are null, with the message why, rather than a list that may be short. saved, when given, says whether the save
// was written. A long list stands in the document as changesValue leaves it.
inline nlohmann::json saveWithChanges(MainForm& form, Workspace& ws, MessageLog& log, bool* saved = nullptr)
{
    std::string why;
    const std::optional<ChangeList> changes = ChangeList::of(ws, why);
    const bool written = form.save(log);
    if (saved)
        *saved = written;
    if (!written)
        return {{"changes", nlohmann::json::array()}};
    if (!changes) {
        log.show(why);
        return {{"changes", nullptr}};
    }
    return {{"changes", changesValue(changes->changes())}};
}

} // namespace velmora::cli
