// Batch edits of the default 47001-person world: filters over every person and a preview and apply of 10 000
// people in the core, and whole velmora-cli batch runs against cp of the save into a new file followed by an fsync
// of the copy, taken in turn on one pinned core.
// Usage: velmora_batch_bench [SAVE] [RUNS]; without SAVE a default sample world is made in a temporary folder.
// Left out of the core's figures: opening the save, and the undo that puts each run's writes back for the next.
// The whole command's figure holds everything a user waits for: opening, the batch, its JSON of every change, the
// save with its backup and fsync, and the clean-up; velmora-cli save beside it is that road without the batch.

#include "batch/batch_edit.h"
#include "bench_support.h"
#include "records/cp1252.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>


namespace {

using velmora::bench::Figures;
using velmora::bench::millis;

void run(const std::string& command)
{
    if (std::system((command + " > /dev/null").c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

std::string quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "velmora-batch-bench";
    const fs::path save = velmora::bench::saveToTime(argc, argv, dir);
    const int runs = velmora::bench::runsToTime(argc, argv, 9);
    velmora::bench::stayOnThisCore();

    std::vector<std::string> filters = {
        "Player and Age < 21 and Player Positions[0] Goalie >= 15",
        "FreeAgent and CurrentAbility > 100 or Loyalty >= 18",
        "FullName ~ \"*a*e*\"",
    };
    const std::vector<std::string> sets = {"Caps+=1", "Pace+=1", "Player WorldReputation=5000"};
    const std::string tenThousand = "Index < 10000";
    std::vector<Figures> filterTimes(filters.size() + 1);
    Figures preview, apply;
    std::int64_t matched = 0, changes = 0;
    {
        velmora::Workspace ws;
        if (!ws.UnpackSaveGame(save).opened())
            return 1;
        // A club's name, so that one filter names a referenced record.
        filters.push_back("Club = \"" + velmora::cp1252::toUtf8(ws.read<velmora::ClubRecord>(0)->text(
                                            velmora::club_fields::LongName)) + "\"");
        filterTimes.resize(filters.size());
        for (int i = 0; i < runs; ++i) {
            for (std::size_t f = 0; f < filters.size(); ++f)
                filterTimes[f].runs.push_back(millis([&] {
                    const velmora::BatchWorld world(ws);
                    const auto filter = velmora::BatchFilter::parse(velmora::ExportKind::People,
                                                                    velmora::cp1252::fromUtf8(filters[f]), world);
                    if (!filter.ok() || filter.matches(world).empty()) {
                        std::fprintf(stderr, "filter %s matched nobody or failed\n", filters[f].c_str());
                        std::exit(1);
                    }
                }));
            velmora::BatchPreview p;
            preview.runs.push_back(
                millis([&] { p = velmora::previewBatchEdit(ws, velmora::ExportKind::People, tenThousand, sets); }));
            matched = p.matched;
            changes = std::int64_t(p.changes.size());
            velmora::MessageLog log;
            apply.runs.push_back(millis([&] {
                const std::string step = velmora::batchEditStepName(velmora::ExportKind::People, matched);
                if (!velmora::applyPreview(ws, p, step, log))
                    std::exit(1);
            }));
            ws.journal().undo(ws);
        }
        ws.CloseWorkspace();
    }

    const std::string cli = std::string("'") + VELMORA_CLI + "' ";
    const fs::path underTest = dir / "under-test.sav", copy = dir / "copy.sav";
    Figures cp, batch, plainSave;
    for (int i = 0; i <= runs; ++i) {
        fs::copy_file(save, underTest, fs::copy_options::overwrite_existing);
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".bak")
                fs::remove(entry.path());
        fs::remove(copy);
        const double c = millis([&] { run("cp " + quoted(save) + " " + quoted(copy) + " && sync " + quoted(copy)); });
        const double b = millis([&] {
            run(cli + "batch " + quoted(underTest) + " people --where '" + tenThousand + "' --set Caps+=1 Pace+=1");
        });
        // Opening and saving with no edit, which every editing command pays: how far above cp the floor of any of
        // them lies.
        fs::copy_file(save, underTest, fs::copy_options::overwrite_existing);
        const double s = millis([&] { run(cli + "save " + quoted(underTest)); });
        if (i == 0)
            continue; // a warm-up run
        cp.runs.push_back(c);
        batch.runs.push_back(b);
        plainSave.runs.push_back(s);
    }
    Figures ratio = velmora::bench::ratios(batch, cp), saveRatio = velmora::bench::ratios(plainSave, cp);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path() != save)
            fs::remove(entry.path());

    std::printf("save: %s (%.1f MB), %d runs, one core\n", save.string().c_str(), double(fs::file_size(save)) / 1e6,
                runs);
    std::printf("%-58s %9s %9s %9s\n", "", "min ms", "median ms", "max ms");
    for (std::size_t f = 0; f < filters.size(); ++f)
        std::printf("%-58s %9.2f %9.2f %9.2f\n", ("filter: " + filters[f]).c_str(), filterTimes[f].min(),
                    filterTimes[f].median(), filterTimes[f].max());
    std::printf("%-58s (target <= 20 ms each)\n", "");
    std::printf("%-58s %9.2f %9.2f %9.2f\n", "preview of 10 000 people, 3 assignments", preview.min(), preview.median(),
                preview.max());
    std::printf("%-58s %9.2f %9.2f %9.2f\n", "apply of that preview (one undo step)", apply.min(), apply.median(),
                apply.max());
    std::printf("%-58s (target <= 200 ms together; %lld matched, %lld changes)\n", "",
                static_cast<long long>(matched), static_cast<long long>(changes));
    std::printf("%-58s %9.2f %9.2f %9.2f\n", "cp of the save into a new file, then sync of the copy", cp.min(),
                cp.median(), cp.max());
    std::printf("%-58s %9.2f %9.2f %9.2f\n", "velmora-cli batch, 10 000 people, saved", batch.min(), batch.median(),
                batch.max());
    std::printf("%-58s %9.2f %9.2f %9.2f   (target <= 1.5)\n", "batch / cp, run by run", ratio.min(), ratio.median(),
                ratio.max());
    std::printf("%-58s %9.2f %9.2f %9.2f\n", "velmora-cli save, no edit", plainSave.min(), plainSave.median(),
                plainSave.max());
    std::printf("%-58s %9.2f %9.2f %9.2f\n", "save / cp, run by run", saveRatio.min(), saveRatio.median(),
                saveRatio.max());
    return 0;
}
