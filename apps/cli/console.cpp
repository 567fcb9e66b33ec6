/*
 * Writes and flushes standard output, remembering a reader that has gone so that later writes fail
 * at once.
 */
#include "console.h"

#include <cerrno>
#include <cstdio>

namespace velmora::cli {
namespace {

bool g_readerGone = false;

} // namespace

bool writeOut(std::string_view text)
{
    if (g_readerGone)
        return false;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return true;
    // Other errors leave the flag unset, so the next write is tried.
    if (errno == EPIPE)
        g_readerGone = true;
    return false;
}

bool readerGone()
{
    return g_readerGone;
}

} // namespace velmora::cli
