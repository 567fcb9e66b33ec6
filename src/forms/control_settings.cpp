/*
 * Parses settings of the form NAME=VALUE and decides which typed characters a text box takes. A
 * setting is cut into name, value and mode; the setControl templates then read the value as a row
 * number or pass it through typedText, which puts one character at a time to
 * typedCharacterAccepted. The functions keep no state and report failure in what they return.
 */
#include "forms/control_settings.h"

#include <charconv>

namespace velmora {

bool typedCharacterAccepted(const TypingRule& rule, char c, std::size_t textLength, std::size_t selectedLength)
{
    // This test comes before the one for control characters, so a digits-only box refuses those
    // too. Selected characters leave room: with maxLength 3, a full box with one selected counts 2
    // and takes another digit.
    if (rule.digitsOnly)
        return digitAccepted(c) && (rule.maxLength == 0 || textLength - selectedLength < rule.maxLength);
    if (static_cast<unsigned char>(c) < ' ')
        return true;
    return rule.maxLength == 0 || textLength - selectedLength < rule.maxLength;
}

std::string typedText(const TypingRule& rule, std::string_view typed)
{
    std::string text;
    // The length passed is that of the text accepted so far, so refused characters use up no room:
    // digits only with maxLength 2 turns "1a23" into "12".
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= ' ' && typedCharacterAccepted(rule, c, text.size(), 0))
            text += c;
    return text;
}

std::optional<std::int32_t> parsePlainInteger(std::string_view text)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // The last test refuses "-0", where digits is one character shorter than text, and lets "0"
    // through.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos
        || (digits.front() == '0' && (digits.size() > 1 || digits.size() != text.size())))
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text has the right form by now, so what fails here is a number beyond 32 bits, such as
    // 2147483648.
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::pair<std::string_view, int> splitIndexedName(std::string_view name)
{
    const auto open = name.find('(');
    // At least one character must stand between the parentheses: "a()" has size 3, less than 1 +
    // 3, and stays a whole name.
    if (open == std::string_view::npos || name.size() < open + 3 || name.back() != ')')
        return {name, -1};
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    int index = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars takes a minus sign, hence the separate test for a negative index.
    if (ec != std::errc{} || end != digits.data() + digits.size() || index < 0)
        return {name, -1};
    return {name.substr(0, open), index};
}

namespace detail {

std::optional<ParsedSetting> parseSetting(std::string_view setting)
{
    const auto equals = setting.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    ParsedSetting parsed;
    // equals is at least 1 here, so the character before it exists. The first "=" splits, so a
    // value may contain more of them.
    parsed.bySystem = setting[equals - 1] == ':';
    parsed.name = std::string(setting.substr(0, parsed.bySystem ? equals - 1 : equals));
    parsed.value = std::string(setting.substr(equals + 1));
    if (parsed.name.empty())
        return std::nullopt;
    return parsed;
}

std::optional<int> parseRow(std::string_view value)
{
    return parsePlainInteger(value);
}

std::string settingError(std::string_view name, std::string_view why)
{
    return std::string(name).append(" ").append(why);
}

} // namespace detail
} // namespace velmora
