#pragma once

// A long list of changes written straight out as text: tens of thousands of changes made into JSON values first
// cost more than the rest of the command. The text is exactly what the JSON library prints for changesJson.

#include "changes/field_changes.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>

namespace velmora::cli {

// The changes as the JSON library prints changesJson(changes) with an indent of 2.
std::string changesText(std::span<const FieldChange> changes);

// The changes for a command's document: the JSON values of a short list, a stand-in for the text of a long one that
// documentText puts back.
nlohmann::json changesValue(std::span<const FieldChange> changes);

// The document as the JSON library prints it with an indent of 2, each stand-in replaced by its text.
std::string documentText(const nlohmann::json& doc);

} // namespace velmora::cli
