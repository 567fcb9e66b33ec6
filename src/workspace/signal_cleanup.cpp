#include "workspace/signal_cleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <deque>
#include <mutex>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace velmora::signal_cleanup {
namespace {

// The handler may run on any thread at any moment, so it only reads slots of plain pointers. The texts they point to
// are never freed: a run names a few dozen files at most.
constexpr std::size_t Slots = 64;
std::array<std::atomic<const char*>, Slots> g_slots{};
std::atomic<bool> g_installed{false};
std::mutex g_mutex;
std::deque<std::string> g_texts;

constexpr int Signals[] = {SIGINT, SIGTERM, SIGABRT,
#ifndef _WIN32
                           SIGHUP
#endif
};

extern "C" void onSignal(int sig)
{
    for (auto& slot : g_slots)
        if (const char* p = slot.load())
#ifdef _WIN32
            std::remove(p);
#else
            ::unlink(p);
#endif
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The slot naming text, or nullptr; the caller holds the mutex.
std::atomic<const char*>* slotNaming(const std::string& text)
{
    for (auto& slot : g_slots)
        if (const char* p = slot.load(); p && text == p)
            return &slot;
    return nullptr;
}

} // namespace

void install()
{
    g_installed = true;
    for (int sig : Signals)
        std::signal(sig, onSignal);
}

void add(const std::filesystem::path& path)
{
    if (!g_installed)
        return;
    const std::lock_guard lock(g_mutex);
    const std::string text = path.string();
    if (slotNaming(text))
        return;
    const char* stored = g_texts.emplace_back(text).c_str();
    for (auto& slot : g_slots) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, stored))
            return;
    }
}

void remove(const std::filesystem::path& path)
{
    if (!g_installed)
        return;
    const std::lock_guard lock(g_mutex);
    if (auto* slot = slotNaming(path.string()))
        slot->store(nullptr);
}

} // namespace velmora::signal_cleanup
