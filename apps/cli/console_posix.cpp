#include "console.h"

namespace velmora::cli {

// Arguments are the bytes the user gave, UTF-8 where the locale is; output is never translated.
Console::Console(int argc, char** argv)
    : m_arguments(argv, argv + argc)
{
    for (std::string& a : m_arguments)
        m_pointers.push_back(a.data());
    m_pointers.push_back(nullptr);
}

} // namespace velmora::cli
