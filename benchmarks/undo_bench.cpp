// What keeping the undo steps costs: the person commit and "Everything to 20" over the fullest squad of the default
// 47001-person world, each without and with its step recorded, run by run, the two taking turns at going first, and
// beside copying once into a new buffer the bytes its step keeps, the floor any recording has to pay; then undoing
// that item, beside writing the same records straight through the workspace, the floor any undo has to pay. Pinned
// to one core. A commit takes a few microseconds, so a run times 50 of them in a row (Everything to 20: 10) and
// reports one; the ratios are run by run. The recorded figures include naming the step as the Edit menu shows it
// and, once 100 steps are kept, dropping the oldest. Left out: the window's redraw after an undo, and the first run's
// cold file cache (the first run of each kind is dropped); every commit writes the values the record already holds.
// Usage: velmora_undo_bench [SAVE] [RUNS]; without SAVE a default sample world is made in a temporary folder.

#include "bench_support.h"
#include "bulk/player_functions.h"
#include "person/commit_person.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>


namespace {

using velmora::bench::Figures;
using velmora::bench::millis;

void report(const char* what, Figures f)
{
    std::printf("%-52s min %8.3f  median %8.3f  max %8.3f us\n", what, 1000 * f.min(), 1000 * f.median(),
                1000 * f.max());
}

void reportRatio(const char* what, Figures f)
{
    std::printf("%-52s min %8.3f  median %8.3f  max %8.3f\n", what, f.min(), f.median(), f.max());
}

int members(const std::array<std::int32_t, velmora::SquadPlaces>& squad, std::int32_t staffCount)
{
    int n = 0;
    for (std::int32_t p : squad)
        n += p > 0 && p < staffCount;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "velmora-undo-bench";
    const fs::path save = velmora::bench::saveToTime(argc, argv, dir);
    const int runs = velmora::bench::runsToTime(argc, argv, 200);
    velmora::bench::stayOnThisCore();

    velmora::Workspace ws;
    if (!ws.UnpackSaveGame(save).opened())
        return 1;
    velmora::MessageLog log;
    velmora::MainForm form(ws, velmora::shell::InitialSearchText);
    form.load(log);
    form.activate();
    // The person whose club has the fullest squad.
    std::int32_t best = -1;
    int most = 0;
    for (std::int32_t staff = 1; staff < ws.StaffCount() && most < velmora::SquadPlaces; ++staff) {
        const auto record = ws.read<velmora::StaffRecord>(staff);
        if (!record || record->get(velmora::staff_fields::Club) < 0)
            continue;
        form.person().ShowPerson(staff);
        if (const int n = members(form.person().CurrentSquad(), ws.StaffCount()); n > most) {
            most = n;
            best = staff;
        }
    }
    if (best < 0)
        return 1;
    form.person().ShowPerson(best);
    const auto squad = form.person().CurrentSquad();
    velmora::Journal& journal = ws.journal();

    // The bytes the commit's step keeps, from the one step of a first commit.
    form.commitPerson(log);
    const std::size_t commitStepBytes = journal.keptBytes();
    if (commitStepBytes == 0)
        return 1;
    const std::vector<std::uint8_t> commitKeptBytes(commitStepBytes, 1);
    // Any recording's floor: what a step keeps copied once into a new buffer of its own, as a step holds it. As the
    // journal keeps 100 steps, the buffers are kept 100 at a time, the oldest let go for each new one, so the floor
    // pays as the journal does for memory not touched since 100 steps ago.
    std::vector<std::unique_ptr<std::uint8_t[]>> keptCopies(velmora::Journal::MaxSteps);
    std::size_t oldestCopy = 0;
    const auto copyOnce = [&](std::span<const std::uint8_t> bytes) {
        auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        keptCopies[oldestCopy] = std::move(copy);
        oldestCopy = (oldestCopy + 1) % keptCopies.size();
    };

    // Long enough a span for the clock: a commit alone is a few microseconds.
    constexpr int CommitsPerRun = 50;
    constexpr int BulksPerRun = 10;
    const auto perItem = [](int n, auto&& work) {
        return millis([&] {
            for (int k = 0; k < n; ++k)
                work();
        }) / n;
    };

    Figures commitBare, commitKept, commitCopy, bulkBare, bulkKept, bulkCopy, undoFloor, undoJournal, undoForm;
    for (int i = 0; i <= runs; ++i) {
        const bool counted = i > 0;
        // The commit alone, and the same commit as the Update button makes it, a step of its own; whichever runs
        // second finds the file cache and the processor's caches warmer, so they take turns.
        const bool bareFirst = i % 2 == 0;
        const auto commitAlone = [&] {
            velmora::CommitPerson(form.person(), log);
            form.noteEdit(velmora::Edit::PersonUpdate);
        };
        const auto commitStep = [&] { form.commitPerson(log); };
        const auto bulkAloneRun = [&] {
            velmora::RunPlayerFunction(ws, velmora::PlayerFunction::EverythingTo20, squad, log);
        };
        const auto bulkStepRun = [&] {
            velmora::JournalScope step(journal, "Everything to 20", 0);
            velmora::RunPlayerFunction(ws, velmora::PlayerFunction::EverythingTo20, squad, log);
        };
        double bare = 0, kept = 0, bulkAlone = 0, bulkStep = 0;
        if (bareFirst) {
            bare = perItem(CommitsPerRun, commitAlone);
            kept = perItem(CommitsPerRun, commitStep);
            bulkAlone = perItem(BulksPerRun, bulkAloneRun);
            bulkStep = perItem(BulksPerRun, bulkStepRun);
        } else {
            kept = perItem(CommitsPerRun, commitStep);
            bare = perItem(CommitsPerRun, commitAlone);
            bulkStep = perItem(BulksPerRun, bulkStepRun);
            bulkAlone = perItem(BulksPerRun, bulkAloneRun);
        }
        // The floor: the same records written back unrecorded, straight through the workspace, their bytes read
        // beforehand as the journal holds them.
        std::vector<velmora::StaffRecord> staffRecords;
        std::vector<std::pair<std::int32_t, velmora::PlayerRecord>> playerRecords;
        std::vector<std::int32_t> staffIndices;
        for (std::int32_t p : squad) {
            if (p <= 0 || p >= ws.StaffCount())
                continue;
            const auto staff = ws.read<velmora::StaffRecord>(p);
            if (!staff)
                return 1;
            staffRecords.push_back(*staff);
            staffIndices.push_back(p);
            const std::int32_t player = staff->get(velmora::staff_fields::PlayerIndex);
            if (const auto record = player >= 0 ? ws.read<velmora::PlayerRecord>(player) : std::nullopt)
                playerRecords.emplace_back(player, *record);
        }
        const double floor = millis([&] {
            for (std::size_t k = 0; k < staffRecords.size(); ++k)
                if (!ws.write(staffIndices[k], staffRecords[k]))
                    std::exit(1);
            for (const auto& [index, record] : playerRecords)
                if (!ws.write(index, record))
                    std::exit(1);
        });
        // What the step of Everything to 20 keeps: each record before and after.
        std::vector<std::uint8_t> bulkKeptBytes;
        for (const auto& record : staffRecords)
            for (int k = 0; k < 2; ++k)
                bulkKeptBytes.insert(bulkKeptBytes.end(), record.bytes.begin(), record.bytes.end());
        for (const auto& [index, record] : playerRecords)
            for (int k = 0; k < 2; ++k)
                bulkKeptBytes.insert(bulkKeptBytes.end(), record.bytes.begin(), record.bytes.end());
        const double commitCopyFloor = perItem(CommitsPerRun, [&] { copyOnce(commitKeptBytes); });
        const double bulkCopyFloor = perItem(BulksPerRun, [&] { copyOnce(bulkKeptBytes); });
        const double undoWrites = millis([&] {
            if (!journal.undo(ws).done)
                std::exit(1);
        });
        if (!journal.redo(ws).done)
            return 1;
        const double undoShown = millis([&] {
            if (!form.undo(log))
                std::exit(1);
        });
        if (!form.redo(log))
            return 1;
        if (counted) {
            commitBare.runs.push_back(bare);
            commitKept.runs.push_back(kept);
            bulkBare.runs.push_back(bulkAlone);
            bulkKept.runs.push_back(bulkStep);
            commitCopy.runs.push_back(commitCopyFloor);
            bulkCopy.runs.push_back(bulkCopyFloor);
            undoFloor.runs.push_back(floor);
            undoJournal.runs.push_back(undoWrites);
            undoForm.runs.push_back(undoShown);
        }
    }
    if (!log.messages().empty()) {
        std::fprintf(stderr, "%s\n", log.messages().front().c_str());
        return 1;
    }
    std::printf("%d runs of %d commits and %d of Everything to 20 each; squad of %d members\n", runs, CommitsPerRun,
                BulksPerRun, most);
    report("person commit, not recorded", commitBare);
    report("person commit, recorded", commitKept);
    reportRatio("  recorded / not recorded, run by run", velmora::bench::ratios(commitKept, commitBare));
    report("  the bytes its step keeps, copied once (floor)", commitCopy);
    reportRatio("  that floor / not recorded, run by run", velmora::bench::ratios(commitCopy, commitBare));
    report("Everything to 20, not recorded", bulkBare);
    report("Everything to 20, recorded", bulkKept);
    reportRatio("  recorded / not recorded, run by run", velmora::bench::ratios(bulkKept, bulkBare));
    report("  the bytes its step keeps, copied once (floor)", bulkCopy);
    reportRatio("  that floor / not recorded, run by run", velmora::bench::ratios(bulkCopy, bulkBare));
    report("same records rewritten unrecorded (floor)", undoFloor);
    report("undo of Everything to 20 (journal)", undoJournal);
    report("undo of Everything to 20 (main form, shown again)", undoForm);
    ws.CloseWorkspace();
    fs::remove_all(dir);
    return 0;
}
