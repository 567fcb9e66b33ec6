// Opening and closing, saving and searching the default 47001-person world, beside copying the same save with cp and
// copying just the bytes opening copies, in turn, run by run; then showing a person, a Player Functions item and the
// change list.
// Usage: velmora_core_bench [SAVE] [RUNS]; without SAVE a default sample world is made in a temporary folder.

#include "bench_support.h"
#include "changes/change_list.h"
#include "bulk/player_functions.h"
#include "person/person_search.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using velmora::bench::Figures;
using velmora::bench::millis;

// The byte ranges that opening copies out of the save: the header, the directory and each entry it uses, in whole
// chunks as far as the save goes.
std::vector<std::pair<std::int64_t, std::int64_t>> openedRanges(const std::filesystem::path& path)
{
    using namespace velmora;
    BinaryFile save;
    SaveHeader header;
    if (!save.open(path, BinaryFile::Mode::Read) || save.readAt(0, header.bytes) != header.bytes.size())
        std::exit(1);
    const std::int64_t size = save.size(), entries = header.get(header_fields::EntryCount);
    const auto chunked = [size](std::int64_t from, std::int64_t length) {
        const std::int64_t whole = (length + ChunkSize - 1) / ChunkSize * ChunkSize;
        return std::pair{from, std::min(whole, size - from)};
    };
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges{{0, DirectoryStart},
                                                              chunked(DirectoryStart, entries * 268)};
    for (const ComponentInfo& c : Components) {
        SaveDirectoryEntry e;
        if (c.entry == 0 || save.readAt(DirectoryStart + (c.entry - 1) * 268, e.bytes) != e.bytes.size())
            continue;
        ranges.push_back(chunked(e.get(directory_fields::DataOffset), e.get(directory_fields::DataSize)));
    }
    return ranges;
}

// Copies the ranges into files of their own and deletes them, as opening and closing do with the same bytes.
void copyRanges(const std::filesystem::path& path, const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges,
                const std::filesystem::path& folder)
{
    velmora::BinaryFile save;
    if (!save.open(path, velmora::BinaryFile::Mode::Read))
        std::exit(1);
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        velmora::BinaryFile out;
        if (!out.open(folder / ("part" + std::to_string(k)), velmora::BinaryFile::Mode::CreateNew)
            || !out.copyFrom(save, ranges[k].first, ranges[k].second))
            std::exit(1);
    }
    for (std::size_t k = 0; k < ranges.size(); ++k)
        std::filesystem::remove(folder / ("part" + std::to_string(k)));
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "velmora-bench";
    const fs::path given = velmora::bench::saveToTime(argc, argv, dir);
    fs::create_directories(dir);
    // Saving writes the save it times and keeps backups beside it: never the one given, always a copy of it.
    const fs::path save = dir / "under-test.sav";
    if (fs::absolute(given) != fs::absolute(save))
        fs::copy_file(given, save, fs::copy_options::overwrite_existing);
    const int runs = velmora::bench::runsToTime(argc, argv, 15);
    // Into a new file, as the old copy is removed before, outside the timing: truncating it would cost a part of cp.
    const std::string copy = "cp '" + save.string() + "' '" + (dir / "copy.sav").string() + "'";

    // Every kind of pattern the search language has; each must stay within 2 ms over 47001 names.
    // "#" and "*" alone are refused as too short to search, so they are not timed.
    const char* const patterns[] = {"son", "?a?e?n", "*a*e*", "[a-m]*[!x]", "zzqx"};
    std::vector<Figures> searches(std::size(patterns));
    std::vector<std::int64_t> scanned(std::size(patterns)); // names each search looked at before it ended
    Figures cp, sameBytes, open, saving;
    velmora::PersonResults results;
    velmora::MessageLog log;
    const auto ranges = openedRanges(save);
    for (int i = 0; i < runs; ++i) {
        fs::remove(dir / "copy.sav");
        cp.runs.push_back(millis([&] {
            if (std::system(copy.c_str()) != 0)
                std::exit(1);
        }));
        sameBytes.runs.push_back(millis([&] { copyRanges(save, ranges, dir); }));
        open.runs.push_back(millis([&] {
            velmora::Workspace fresh;
            if (!fresh.UnpackSaveGame(save).opened())
                std::exit(1);
            fresh.CloseWorkspace();
        }));
        velmora::Workspace ws;
        if (!ws.UnpackSaveGame(save).opened())
            std::exit(1);
        saving.runs.push_back(millis([&] {
            if (!ws.ReconstructSaveGame().written)
                std::exit(1);
        }));
        velmora::PersonSearch people;
        for (std::size_t p = 0; p < std::size(patterns); ++p)
            for (int k = 0; k < 5; ++k)
                searches[p].runs.push_back(millis([&] {
                    people.SearchPeople(patterns[p], ws.FullNameCache(), ws.StaffCount(), results, log);
                }));
        // A search ends once its list is full; else it has looked at every name.
        for (std::size_t p = 0; p < std::size(patterns); ++p) {
            people.SearchPeople(patterns[p], ws.FullNameCache(), ws.StaffCount(), results, log);
            scanned[p] = results.resultCount() >= velmora::MaxResultRows
                             ? std::int64_t(results.staffAt(results.resultCount() - 1).value_or(0)) + 1
                             : ws.StaffCount();
        }
        ws.CloseWorkspace();
    }
    fs::remove(dir / "copy.sav");

    // Showing a person as a click on a result row does, for people spread over the whole world.
    Figures show, bulk, changesSquad, changesEveryone;
    int squadMembers = 0;
    std::size_t squadChanges = 0, everyoneChanges = 0;
    {
        velmora::Workspace ws;
        if (!ws.UnpackSaveGame(save).opened())
            std::exit(1);
        velmora::MainForm form(ws, velmora::shell::InitialSearchText);
        form.load(log);
        form.activate();
        for (int i = 0; i < 1000 * runs; ++i) {
            const auto staff = static_cast<std::int32_t>(std::int64_t{i} * 7919 % ws.StaffCount());
            show.runs.push_back(millis([&] { form.person().ShowPerson(staff); }));
        }
        // A Player Functions item over the squad of the first person with a club.
        for (std::int32_t staff = 0; staff < ws.StaffCount() && form.person().CurrentClubIndex() < 0; ++staff)
            form.person().ShowPerson(staff);
        const auto& squad = form.person().CurrentSquad();
        squadMembers = int(std::count_if(squad.begin(), squad.end(), [&](std::int32_t p) {
            return p > 0 && p < ws.StaffCount();
        }));
        velmora::MessageLog bulkLog;
        for (int i = 0; i < 20 * runs; ++i)
            bulk.runs.push_back(millis([&] {
                velmora::RunPlayerFunction(ws, velmora::PlayerFunction::AttributesTo127, squad, bulkLog);
            }));
        // The unsaved changes after that item, and after a change to every person's record.
        std::size_t changes = 0;
        std::string why;
        const auto countChanges = [&] {
            changes = velmora::ChangeList::of(ws, why).value_or(velmora::ChangeList()).size();
        };
        for (int i = 0; i < runs; ++i)
            changesSquad.runs.push_back(millis(countChanges));
        squadChanges = changes;
        for (std::int32_t staff = 0; staff < ws.StaffCount(); ++staff) {
            auto person = ws.read<velmora::StaffRecord>(staff);
            person->set(velmora::staff_fields::Caps, (person->get(velmora::staff_fields::Caps) + 1) % 256);
            ws.write(staff, *person);
        }
        for (int i = 0; i < runs; ++i)
            changesEveryone.runs.push_back(millis(countChanges));
        everyoneChanges = changes;
        ws.CloseWorkspace();
    }

    std::printf("save: %s (%.1f MB), %d runs\n", save.string().c_str(), double(fs::file_size(save)) / 1e6, runs);
    std::printf("%-28s %9s %9s %9s   %s\n", "", "min ms", "median ms", "max ms", "x cp, run by run: min median max");
    const auto figure = [&](const char* what, Figures& f, const char* note) {
        Figures r = velmora::bench::ratios(f, cp);
        std::printf("%-28s %9.2f %9.2f %9.2f   %.2f %.2f %.2f %s\n", what, f.min(), f.median(), f.max(), r.min(),
                    r.median(), r.max(), note);
    };
    figure("cp of the save", cp, "");
    figure("copy of the opened bytes", sameBytes, "(the entries opening copies, then deleted)");
    figure("open and close", open, "(name cache and deleting the files included)");
    std::printf("%-28s %9.2f x the copy of the opened bytes (median, run by run)\n", "open and close",
                velmora::bench::ratios(open, sameBytes).median());
    figure("save", saving, "(a synced new copy; whole process <= 1.8 x cp where syncing is cheap)");
    for (std::size_t p = 0; p < std::size(patterns); ++p)
        std::printf("%-28s %9.3f %9.3f %9s   (target <= 2 ms; %lld names scanned)\n",
                    ("name search \"" + std::string(patterns[p]) + "\"").c_str(), searches[p].min(),
                    searches[p].median(), "-", static_cast<long long>(scanned[p]));
    std::printf("%-28s %9.3f %9.3f %9s   (target <= 1 ms)\n", "show a person", show.min(), show.median(), "-");
    std::printf("%-28s %9.3f %9.3f %9s   (target <= 2 ms; %d members)\n", "Player Functions item", bulk.min(),
                bulk.median(), "-", squadMembers);
    std::printf("%-28s %9.3f %9.3f %9s   (target <= 50 ms; %zu changes)\n", "change list after the item",
                changesSquad.min(), changesSquad.median(), "-", squadChanges);
    std::printf("%-28s %9.3f %9.3f %9s   (target <= 50 ms; %zu changes)\n", "change list, every person",
                changesEveryone.min(), changesEveryone.median(), "-", everyoneChanges);
    return 0;
}
