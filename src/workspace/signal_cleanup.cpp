#include "workspace/signal_cleanup.h"

#include "workspace/signal_cleanup_calls.h"

#include <array>
#include <csignal>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace velmora::signal_cleanup {
namespace {

// The handler may run on any thread at any moment, so it only reads slots of plain pointers. The texts they point to
// are never freed: a run names a few dozen files at most.
constexpr std::size_t Slots = 64;
std::array<std::atomic<const char*>, Slots> g_slots{};
std::atomic<bool> g_installed{false};
std::mutex g_mutex;
std::deque<std::string> g_texts;

// The slot naming text, or nullptr; the caller holds the mutex.
std::atomic<const char*>* slotNaming(const std::string& text)
{
    for (auto& slot : g_slots)
        if (const char* p = slot.load(); p && text == p)
            return &slot;
    return nullptr;
}

std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

namespace {

extern "C" void onSignal(int sig)
{
    removeNamedFiles();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void catchSignals(std::initializer_list<int> signals)
{
    for (int sig : signals)
        std::signal(sig, onSignal);
}

void markInstalled()
{
    g_installed = true;
}

void removeNamedFiles()
{
    for (auto& slot : g_slots)
        if (const char* p = slot.load())
            deleteNamed(p);
}

void add(const std::filesystem::path& path)
{
    if (!g_installed)
        return;
    const std::lock_guard lock(g_mutex);
    const std::string text = utf8Of(path);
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
    if (auto* slot = slotNaming(utf8Of(path)))
        slot->store(nullptr);
}

} // namespace velmora::signal_cleanup
