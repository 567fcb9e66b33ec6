#include "workspace/signal_cleanup.h"

#include "workspace/signal_cleanup_calls.h"

#include <csignal>

#include <unistd.h>

namespace velmora::signal_cleanup {
namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGABRT, SIGHUP};

extern "C" void onSignal(int sig)
{
    removeNamedFiles();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void deleteNamed(const char* path)
{
    ::unlink(path);
}

void install()
{
    markInstalled();
    for (int sig : Signals)
        std::signal(sig, onSignal);
}

} // namespace velmora::signal_cleanup
