#pragma once

#include <filesystem>
#include <string>

namespace velmora::cli {

// Arguments are UTF-8 on every system; a path made from plain chars would be read in the ANSI code page on Windows.
inline std::filesystem::path pathArgument(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace velmora::cli
