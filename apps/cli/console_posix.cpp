#include "console.h"

#include <csignal>
#include <cstdlib>

namespace velmora::cli {

// Arguments are the bytes the user gave, UTF-8 where the locale is; output is never translated.
Console::Console(int argc, char** argv)
    : m_arguments(argv, argv + argc)
{
    for (std::string& a : m_arguments)
        m_pointers.push_back(a.data());
    m_pointers.push_back(nullptr);
    // A reader that goes away must not end the command before it deletes the files beside the save: the write
    // fails instead, and the command ends by the signal once it has cleaned up.
    std::signal(SIGPIPE, SIG_IGN);
}

void endForGoneReader()
{
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);
}

} // namespace velmora::cli
