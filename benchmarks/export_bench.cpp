// Exporting the default 47001-person world: the core's table alone, and whole velmora-cli export runs (CSV and
// JSON into a file) beside velmora-cli info, which opens and closes the same save, and cp of the save.
// Usage: velmora_export_bench [SAVE] [RUNS]; without SAVE a default sample world is made in a temporary folder.

#include "bench_support.h"
#include "export/world_export.h"
#include "workspace/workspace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using velmora::bench::Figures;
using velmora::bench::millis;

// Looks at every cell, so that none of the work can be left out.
struct CountingSink : velmora::TableSink {
    std::int64_t cells = 0, textBytes = 0;
    void columns(std::span<const std::string>) override {}
    void row(std::span<const velmora::Cell> row) override
    {
        cells += std::int64_t(row.size());
        for (const velmora::Cell& c : row)
            textBytes += std::int64_t(c.text.size());
    }
};

void run(const std::string& command)
{
    if (std::system((command + " > /dev/null").c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "velmora-export-bench";
    const fs::path save = velmora::bench::saveToTime(argc, argv, dir);
    fs::create_directories(dir);
    const int runs = velmora::bench::runsToTime(argc, argv, 9);
    const std::string cli = std::string("'") + VELMORA_CLI + "' ";
    const std::string quotedSave = "'" + save.string() + "'";
    const std::string out = "'" + (dir / "people.out").string() + "'";

    Figures table, cp, info, csv, json;
    CountingSink sink;
    std::int64_t rows = 0;
    {
        velmora::Workspace ws;
        if (!ws.UnpackSaveGame(save).opened())
            return 1;
        for (int i = 0; i < runs; ++i)
            table.runs.push_back(millis([&] {
                velmora::WorldRecords world([&ws](velmora::Component c) { return ws.viewAll(c); });
                rows = velmora::exportTable(world, velmora::ExportKind::People, sink);
            }));
        ws.CloseWorkspace();
    }
    for (int i = 0; i < runs; ++i) {
        cp.runs.push_back(millis([&] { run("cp " + quotedSave + " '" + (dir / "copy.sav").string() + "'"); }));
        info.runs.push_back(millis([&] { run(cli + "info " + quotedSave); }));
        csv.runs.push_back(millis([&] { run(cli + "export " + quotedSave + " people --out " + out); }));
    }
    const auto csvBytes = fs::file_size(dir / "people.out");
    // After the CSV runs: the JSON is ten times the size, and the system's writing it back would slow them down.
    for (int i = 0; i < runs; ++i)
        json.runs.push_back(millis([&] { run(cli + "export " + quotedSave + " people --format json --out " + out); }));
    const auto jsonBytes = fs::file_size(dir / "people.out");
    fs::remove(dir / "copy.sav");
    fs::remove(dir / "people.out");

    std::printf("save: %s (%.1f MB), %d runs, %lld people, %lld cells a run\n", save.string().c_str(),
                double(fs::file_size(save)) / 1e6, runs, static_cast<long long>(rows),
                static_cast<long long>(sink.cells / runs));
    std::printf("%-34s %9s %9s\n", "", "min ms", "median ms");
    std::printf("%-34s %9.2f %9.2f\n", "people table in the core", table.min(), table.median());
    std::printf("%-34s %9.2f %9.2f\n", "cp of the save", cp.min(), cp.median());
    std::printf("%-34s %9.2f %9.2f   (opening and closing alone)\n", "velmora-cli info", info.min(), info.median());
    std::printf("%-34s %9.2f %9.2f   (target <= 300 ms; %.1f MB)\n", "velmora-cli export people (CSV)", csv.min(),
                csv.median(), double(csvBytes) / 1e6);
    std::printf("%-34s %9.2f %9.2f   (%.1f MB)\n", "velmora-cli export people (JSON)", json.min(), json.median(),
                double(jsonBytes) / 1e6);
    return 0;
}
