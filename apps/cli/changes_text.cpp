#include "changes_text.h"

#include "change_json.h"

#include <charconv>
#include <map>
#include <random>

namespace velmora::cli {
namespace {

using nlohmann::json;

// Printable ASCII as it is, with the library's escapes; a text with any other byte through the library itself, so
// that its rules for them hold.
void appendString(std::string& out, std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
            return;
        }
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                constexpr char Hex[] = "0123456789abcdef";
                out += "\\u00";
                out += Hex[(c >> 4) & 0xF];
                out += Hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendNumberOrNull(std::string& out, std::int64_t value)
{
    if (value < 0)
        out += "null";
    else
        appendNumber(out, value);
}

// Each key as the library orders an object's keys, at the indents of an object inside a list at no indent.
void appendChange(std::string& out, const FieldChange& c)
{
    constexpr const char* Key = ",\n    \"";
    out += "{\n    \"after\": ";
    appendString(out, cp1252::toUtf8(c.after));
    out.append(Key).append("before\": ");
    appendString(out, cp1252::toUtf8(c.before));
    out.append(Key).append("component\": ");
    appendString(out, info(c.component).fileName);
    out.append(Key).append("element\": ");
    appendNumberOrNull(out, c.element);
    out.append(Key).append("field\": ");
    appendString(out, c.field);
    out.append(Key).append("label\": ");
    appendString(out, fieldLabel(c));
    out.append(Key).append("name\": ");
    appendString(out, cp1252::toUtf8(c.name));
    out.append(Key).append("offset\": ");
    appendNumber(out, c.offset);
    out.append(Key).append("person\": ");
    appendNumberOrNull(out, c.person);
    out.append(Key).append("record\": ");
    appendNumber(out, c.record);
    out += "\n  }";
}

// The stand-ins of this run and their texts. A stand-in is a string no save can hold on purpose: it carries a
// number drawn anew by each run.
struct StandIns {
    std::string prefix;
    std::map<std::string, std::string> texts; // the stand-in as the library prints it, and its text
    StandIns()
    {
        std::random_device random;
        prefix = "\x01velmora changes " + std::to_string(random()) + "-" + std::to_string(random()) + " ";
    }
};

StandIns& standIns()
{
    static StandIns s;
    return s;
}

} // namespace

std::string changesText(std::span<const FieldChange> changes)
{
    if (changes.empty())
        return "[]";
    std::string out = "[\n  ";
    for (std::size_t k = 0; k < changes.size(); ++k) {
        if (k > 0)
            out += ",\n  ";
        appendChange(out, changes[k]);
    }
    out += "\n]";
    return out;
}

nlohmann::json changesValue(std::span<const FieldChange> changes)
{
    constexpr std::size_t Long = 64;
    if (changes.size() < Long)
        return changesJson(changes);
    StandIns& s = standIns();
    const std::string standIn = s.prefix + std::to_string(s.texts.size()) + "\x01";
    s.texts.emplace(json(standIn).dump(), changesText(changes));
    return standIn;
}

std::string documentText(const nlohmann::json& doc)
{
    std::string out = doc.dump(2, ' ', false, json::error_handler_t::replace);
    StandIns& s = standIns();
    if (s.texts.empty())
        return out;
    for (const auto& [standIn, text] : s.texts) {
        for (std::size_t at = out.find(standIn); at != std::string::npos; at = out.find(standIn, at)) {
            // The list's lines after its first take the indent of the line the stand-in stands on.
            const std::size_t lineStart = out.rfind('\n', at) + 1; // npos + 1 is 0
            const std::size_t indent = out.find_first_not_of(' ', lineStart) - lineStart;
            std::string placed;
            placed.reserve(text.size() + text.size() / 8);
            for (const char c : text) {
                placed += c;
                if (c == '\n')
                    placed.append(indent, ' ');
            }
            out.replace(at, standIn.size(), placed);
            at += placed.size();
        }
    }
    return out;
}

} // namespace velmora::cli
