#pragma once

// What the core benchmarks share: the save they time, and their figures.

#include "sample/sample_world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace velmora::bench {

// Keeps the whole run, and what it starts, on the core it began on, so that no figure pays for a move between cores
// the others did not.
inline void stayOnThisCore()
{
#ifdef __linux__
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
#endif
}

// The SAVE given first on the command line, or else a default 47001-person sample made in folder.
inline std::filesystem::path saveToTime(int argc, char** argv, const std::filesystem::path& folder)
{
    if (argc > 1)
        return argv[1];
    std::filesystem::create_directories(folder);
    const std::filesystem::path save = folder / "world.sav";
    std::string error;
    if (!WriteSampleSave(save, SampleOptions{}, nullptr, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    return save;
}

// RUNS, given second, or the default.
inline int runsToTime(int argc, char** argv, int byDefault)
{
    return argc > 2 ? std::max(1, std::atoi(argv[2])) : byDefault;
}

struct Figures {
    std::vector<double> runs;
    // Sorts a copy: the runs stay in the order taken, for ratios() run by run afterwards.
    double median() const
    {
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double min() const { return *std::min_element(runs.begin(), runs.end()); }
    double max() const { return *std::max_element(runs.begin(), runs.end()); }
};

// Run k of a over run k of b, for figures taken in turn, so that a machine speeding up or slowing down meanwhile
// touches both alike.
inline Figures ratios(const Figures& a, const Figures& b)
{
    Figures r;
    for (std::size_t k = 0; k < a.runs.size() && k < b.runs.size(); ++k)
        r.runs.push_back(a.runs[k] / b.runs[k]);
    return r;
}

// Milliseconds that work takes.
inline double millis(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace velmora::bench
