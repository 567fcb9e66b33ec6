#include "workspace/signal_cleanup.h"

#include "workspace/signal_cleanup_calls.h"

#include <csignal>
#include <iterator>

#include <windows.h>

namespace velmora::signal_cleanup {
namespace {

// Ctrl+C, Ctrl+Break, closing the console, logging off and shutting down reach a console program here, on a thread
// of their own; returning FALSE lets the system end the process as it would have.
BOOL WINAPI onConsoleEvent(DWORD)
{
    removeNamedFiles();
    return FALSE;
}

} // namespace

void deleteNamed(const char* path)
{
    // No allocation: the handler may run while the heap is held. Longer names were never made by the editor.
    wchar_t wide[MAX_PATH * 4];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, int(std::size(wide))) > 0)
        DeleteFileW(wide);
}

void install()
{
    markInstalled();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    catchSignals({SIGINT, SIGTERM, SIGABRT});
}

} // namespace velmora::signal_cleanup
