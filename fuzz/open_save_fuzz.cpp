// Opens any bytes as a save the way the editor does, reads every record it can, searches, saves and closes. A crash,
// a save changed by a failed open, or a file left behind beside it ends the run.

#include "person/person_results.h"
#include "person/person_search.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace velmora;

namespace {

// The process id in the name keeps fuzzing processes that run at the same time out of each other's
// files. The folder is made on the first call, and later calls return the same path.
const fs::path& folder()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("velmora-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::vector<std::uint8_t> readAll(const fs::path& p)
{
    // A file that cannot be opened reads as empty here, with no error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Aborting, rather than returning, is what makes the fuzzer count the input as a crash and keep
// it.
[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// Files beside the save once the run is over: none after an open, the two header copies at most after a refusal.
void expectLeftBehind(const std::set<std::string>& allowed)
{
    for (const auto& e : fs::directory_iterator(folder()))
        if (!allowed.contains(e.path().filename().string()))
            fault(("left behind: " + e.path().filename().string()).c_str());
}

template <class R>
void readAllRecords(Workspace& ws, Component c)
{
    // Runs one index past each end: with 3 records it reads -1, 0, 1, 2, 3, so the refusal of a
    // bad index is tried as well. The values are dropped, as only a crash matters.
    for (std::int32_t i = -1; i <= ws.recordCount(c); ++i)
        (void)ws.read<R>(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path save = folder() / "fuzz.sav";
    {
        // The inner block closes the stream, so the bytes are in the file before the workspace
        // opens it.
        std::ofstream out(save, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::vector<std::uint8_t> input(data, data + size);

    Workspace ws;
    const OpenOutcome opened = ws.UnpackSaveGame(save);
    if (!opened.opened()) {
        if (readAll(save) != input)
            fault("a failed open changed the save");
        // Closed before the folder is looked at, so that only what outlasts the workspace counts
        // as left behind.
        ws.CloseWorkspace();
        expectLeftBehind({"fuzz.sav", "fuzz.savHeader.dat", "fuzz.savHeader2.dat"});
    } else {
        readAllRecords<StaffRecord>(ws, Component::Staff);
        readAllRecords<PlayerRecord>(ws, Component::Player);
        readAllRecords<NonPlayerRecord>(ws, Component::NonPlayer);
        readAllRecords<ClubRecord>(ws, Component::Club);
        readAllRecords<NationRecord>(ws, Component::Nation);
        readAllRecords<StadiumRecord>(ws, Component::Stadium);
        readAllRecords<PreferencesRecord>(ws, Component::Preferences);
        for (std::int64_t i = -1; i <= ws.recordCount(Component::Firstnames); ++i)
            (void)ws.nameText(Component::Firstnames, i);
        PersonSearch search;
        PersonResults results;
        MessageLog log;
        for (const char* text : {"a?e", "*[a-f]#", "  7 ", "[!x]"})
            search.SearchPeople(text, ws.FullNameCache(), ws.StaffCount(), results, log);
        const SaveOutcome saved = ws.ReconstructSaveGame();
        if (!saved.written)
            fault(saved.message.c_str());
        // Nothing was edited, so the rebuilt save must match the input byte for byte, not merely
        // open again.
        if (readAll(save) != input)
            fault("saving without edits changed the save");
        // Asked for before closing, so the name does not depend on what the workspace keeps
        // afterwards.
        const std::string backup = ws.backupPath().filename().string();
        ws.CloseWorkspace();
        expectLeftBehind({"fuzz.sav", backup});
    }
    // Inputs run one after another in the same folder, so a backup left here would be held against
    // the next one. A fault aborts before this point and leaves its files in place.
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder()))
        fs::remove(e.path(), ignored);
    return 0;
}
