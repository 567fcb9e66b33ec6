#include "console.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace velmora::cli {
namespace {

std::string utf8Of(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(std::size_t(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

// argv holds the arguments in the ANSI code page, which lacks most of the characters a name or a path may hold:
// they are taken from the wide command line instead. Text mode would turn every \n written into \r\n.
Console::Console(int argc, char** argv)
{
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            m_arguments.push_back(utf8Of(wide[i]));
        LocalFree(wide);
    } else {
        m_arguments.assign(argv, argv + argc);
    }
    for (std::string& a : m_arguments)
        m_pointers.push_back(a.data());
    m_pointers.push_back(nullptr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void endForGoneReader()
{
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace velmora::cli
