/*
 * Ties the shared clean-up to POSIX signals and file deletion.
 */
#include "workspace/signal_cleanup.h"

#include "workspace/signal_cleanup_calls.h"

#include <csignal>

#include <unistd.h>

namespace velmora::signal_cleanup {

// POSIX lets a signal handler call unlink; a missing name is simply ignored.
void deleteNamed(const char* path)
{
    ::unlink(path);
}

void install()
{
    markInstalled();
    catchSignals({SIGINT, SIGTERM, SIGABRT, SIGHUP});
}

} // namespace velmora::signal_cleanup
