#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as spreadsheets read them without asking: a field that holds a comma, a quote or a line
// break is quoted with its quotes doubled, and every row ends with CR LF.
namespace velmora::csv {

inline std::string field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted += '"';
}

inline std::string row(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += ',';
        line += field(fields[k]);
    }
    return line += "\r\n";
}

} // namespace velmora::csv
