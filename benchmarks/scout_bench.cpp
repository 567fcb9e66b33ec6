// A scout pass over the default 47001-person world: with a minimum nobody reaches, so every person is read, and
// with every field at "0", which stops at the 500th row.
// Usage: velmora_scout_bench [SAVE] [RUNS]; without SAVE a default sample world is made in a temporary folder.

#include "bench_support.h"
#include "scout/scout_form.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using velmora::bench::Figures;
using Clock = std::chrono::steady_clock;


Figures time(velmora::ScoutForm& form, velmora::Workspace& ws, int runs, std::size_t expectedRows)
{
    Figures f;
    velmora::PersonResults results;
    velmora::MessageLog log;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const bool searched = form.ok(ws, results, log);
        f.runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!searched || results.rows().size() != expectedRows) {
            std::fprintf(stderr, "unexpected result: %zu rows\n", results.rows().size());
            std::exit(1);
        }
    }
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "velmora-scout-bench";
    const bool madeHere = argc <= 1;
    const fs::path save = velmora::bench::saveToTime(argc, argv, dir);
    const int runs = velmora::bench::runsToTime(argc, argv, 50);

    velmora::Workspace ws;
    if (!ws.UnpackSaveGame(save).opened()) {
        std::fprintf(stderr, "cannot open %s\n", save.string().c_str());
        return 1;
    }
    velmora::ScoutForm form;
    Figures first500 = time(form, ws, runs, velmora::MaxResultRows);
    // "Cur Ability" takes three digits; no ability reaches 999.
    form.controls().fields[0].text = "999";
    Figures nobody = time(form, ws, runs, 1);
    const std::int32_t staff = ws.StaffCount();
    ws.CloseWorkspace();
    if (madeHere)
        fs::remove_all(dir);

    std::printf("save: %s (%d people), %d runs\n", save.string().c_str(), staff, runs);
    std::printf("%-34s %9s %9s\n", "", "min ms", "median ms");
    std::printf("%-34s %9.2f %9.2f   (target <= 15 ms)\n", "scout, nobody listed (full pass)", nobody.min(),
                nobody.median());
    std::printf("%-34s %9.2f %9.2f\n", "scout, every field 0 (500 rows)", first500.min(), first500.median());
    return 0;
}
