/*
 * Runs the loader, the person search and the unpacking on small inputs and compares the messages,
 * result rows and file names with values written out here; captions are compared directly. Four of
 * the five tests walk a table of rows, with the row's name shown when a check fails. The tests
 * that need a save build it from minimalSave(), changing only the part the row is about.
 */
#include "hand_made_save.h"

#include "build_settings.h"
#include "person/person_form.h"
#include "person/person_search.h"
#include "shell/loader_form.h"
#include "shell/shell_texts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

// The texts the user reads and the names of the files beside a save, spelled out as the game and its users know
// them, typos included; never compared with the editor's own constants.
namespace velmora::test {
namespace {

// Expected in three cases: an unknown compression code, a file that does not exist and a save
// without a game date.
const std::string OpenErrorText =
    "Error opening Your SaveGame. Please email me Velmora Version and Editor Version and I'll try to fix it.";
// Expected for compression code 4; code 7 gets the general error above instead.
const std::string CompressedText =
    "Save game isn't Uncompressed! Load Game in Velmora and Change Setting to Uncompress then Save.";

// Entry 26 with the game date and room around it; every other entry empty.
HandMadeSave minimalSave()
{
    HandMadeSave save;
    // The date's two fields start at bytes 22 and 24 and end before byte 26, so 32 bytes hold them
    // with room to spare. The compression code stays at its default of 3, the one that opens.
    save.entries[26] = Bytes(32, 0x11);
    return save;
}

// Opens one save per row and checks that the return value, the messages and the state of the
// workspace agree.
TEST(LiteralTexts, OpeningReportsWhatTheUserReads)
{
    struct Row {
        const char* name;
        std::optional<HandMadeSave> save; // nothing: the chosen file does not exist
        bool opened;
        std::vector<std::string> messages;
    };
    HandMadeSave compressed = minimalSave();
    compressed.compressionCode = 4;
    HandMadeSave unknownCode = minimalSave();
    unknownCode.compressionCode = 7;
    // An empty human-manager entry holds no game date at all.
    HandMadeSave noGameDate = minimalSave();
    // The key stays in the map with no data, and bytes() writes size 0 for it, just as for an
    // entry that was never given.
    noGameDate.entries[26] = Bytes{};
    const Row rows[] = {
        {"Uncompressed", minimalSave(), true, {}},
        {"Compressed", compressed, false, {CompressedText}},
        {"UnknownCompressionCode", unknownCode, false, {OpenErrorText}},
        {"Missing", std::nullopt, false, {OpenErrorText}},
        {"HumanManagerEntryWithoutAGameDate", noGameDate, false, {OpenErrorText}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row: in a shared one, the "Missing" row would find the league.sav
        // of the row before it.
        TempDir dir;
        const auto path = dir.path() / "league.sav";
        if (row.save)
            writeFile(path, row.save->bytes());
        Workspace ws;
        LoaderForm loader(ws);
        MessageLog log;
        EXPECT_EQ(loader.open(path, log), row.opened);
        EXPECT_EQ(log.messages(), row.messages);
        EXPECT_EQ(ws.isOpen(), row.opened);
        // Reached by the rows that failed to open as well.
        ws.CloseWorkspace();
    }
}

TEST(LiteralTexts, SearchingReportsWhatTheUserReads)
{
    struct Row {
        const char* text;
        std::vector<std::string> messages;
        std::vector<std::string> rows;
    };
    // Two characters are refused and three are enough. "Ann[a" has a bracket that is never closed
    // and ends in the error message. A search that finds nothing shows "No Matches" as a row, not
    // as a message, and "lee" finding "Ann Lee" shows that case is ignored.
    const Row rows[] = {
        {"ab", {"This specified text is too short to search."}, {}},
        {"Ann[a", {std::string("Error searching for player/satff. Report bugs to ") + settings::SupportEmail}, {}},
        {"zzz", {}, {"No Matches"}},
        {"lee", {}, {"Ann Lee"}},
    };
    const FullNameCache names = FullNameCache::fromTexts({"Ann Lee", "Bo Kim"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        PersonSearch search;
        PersonResults results;
        MessageLog log;
        search.SearchPeople(row.text, names, 2, results, log);
        EXPECT_EQ(log.messages(), row.messages);
        EXPECT_EQ(results.rows(), row.rows);
    }
}

TEST(LiteralTexts, CaptionsAndTexts)
{
    struct Row {
        const char* what;
        // A std::string, so that EXPECT_EQ compares the characters; two const char* would be
        // compared as pointers.
        std::string actual;
        const char* expected;
    };
    // The rows below read the filters with at(), so a missing filter throws and fails the test
    // instead of reading past the end.
    const OpenDialogRequest dialog = LoaderForm::openDialog("/home/ann");
    // The ampersand marks the access key, so its place matters as much as the words: the Open
    // button uses N and the Open menu item uses O.
    const Row rows[] = {
        {"start window", shell::LoaderCaption, "Torvin's Velmora Save Game Editor"},
        {"cmdOpen", shell::OpenCaption, "Ope&n"},
        {"cmdClose", shell::CloseCaption, "E&xit"},
        {"File menu", shell::FileMenuCaption, "&File"},
        {"mnuOpen", shell::OpenMenuCaption, "&Open"},
        {"mnuExit", shell::ExitMenuCaption, "E&xit"},
        {"mnuAbout", shell::AboutMenuCaption, "&About"},
        {"lblHelp", shell::LoaderHelpText,
         "To use this program, choose \"Open\" from the menu or by clicking the button. This will open a dialog "
         "prompting you to select a Velmora Save Game. This game will then be opened for editing. This process "
         "takes a while so be patient! Then search for a player/staff in the combo box to the left. Clicking on him "
         "will allow you to view/edit him, as well as list his squad. Any problems, email me:"},
        {"Label1", shell::LoaderTitleText, "Velmora SaveGame Editor. Press open to choose a savegame for editing."},
        {"lblEmail tooltip", shell::EmailToolTip, "Email Me"},
        {"dialog title", dialog.title, "Open Save Game"},
        {"dialog filter", dialog.filters.at(0).name, "Velmora Save Games"},
        {"dialog pattern", dialog.filters.at(0).patterns.at(0), "*.sav"},
        {"dialog's other filter", dialog.filters.at(1).name, "All files"},
        {"main window", shell::MainCaption, "Torvin's Velmora SaveGame Editor"},
        {"cmdSearch", shell::SearchCaption, "&Search for Player/Staff"},
        {"lstPlayers", shell::ResultsCaption, "Player/Staff Search Results"},
        {"cmdUpdate", shell::UpdateCaption, "&Update"},
        {"cmdSave", shell::SaveCaption, "Save to &Disk"},
        {"cmdExit", shell::ExitCaption, "&Exit"},
        {"cmdExit after edits", shell::ExitWithoutSavingCaption, "&Exit Without Saving"},
        {"mnuSave", shell::SaveMenuCaption, "Sa&ve"},
        {"mnuPlayer", shell::PlayerMenuCaption, "&Player Functions"},
        {"lblRecon", shell::ReconText, "Reconstructing Save Game"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.what;
    // Both sides are copied into vectors so that the number of tabs is compared along with their
    // captions.
    EXPECT_EQ(std::vector<std::string>(std::begin(TabCaptions), std::end(TabCaptions)),
              (std::vector<std::string>{"Details", "Atributes 1", "Attributes 2"}));
}

TEST(LiteralTexts, ComponentFilesInTheOrderUnpackingWritesThem)
{
    struct Row {
        const char* fileName;
        int entry;
        int recordLength;
    };
    // The order is not that of the entry numbers: Preferences.dat, entry 18, comes last. Directory
    // entries count from 1, so the 0 of the first two rows names none of them; their lengths are
    // those of the file header and of one directory record.
    const Row rows[] = {
        {"Header2.dat", 0, 12},      {"Header.dat", 0, 268},    {"Firstnames.dat", 3, 60},
        {"Secondnames.dat", 4, 60},  {"CommonNames.dat", 5, 60}, {"Club.dat", 7, 581},
        {"Nation.dat", 15, 290},     {"Stadium.dat", 16, 78},   {"Staff.dat", 17, 110},
        {"NonPlayer.dat", 19, 68},   {"Player.dat", 20, 70},    {"HumanManager.dat", 26, 0},
        {"Preferences.dat", 18, 52},
    };
    // Must stop the test on a mismatch, because the loop runs to the size of Components and would
    // read past the end of a shorter rows table.
    ASSERT_EQ(Components.size(), std::size(rows));
    for (std::size_t k = 0; k < Components.size(); ++k) {
        SCOPED_TRACE(rows[k].fileName);
        EXPECT_EQ(Components[k].fileName, rows[k].fileName);
        EXPECT_EQ(Components[k].entry, rows[k].entry);
        EXPECT_EQ(Components[k].recordLength, rows[k].recordLength);
        // Compares addresses, so looking up a component by its id has to return this very element,
        // not a neighbour or an equal copy.
        EXPECT_EQ(&info(Components[k].id), &Components[k]);
    }
}

TEST(LiteralTexts, ComponentFilesAreTheSavesPathAndTheirName)
{
    TempDir dir;
    const auto path = dir.path() / "league.sav";
    writeFile(path, minimalSave().bytes());
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    // The component's name is added straight to the save's full name, extension included:
    // league.sav and Staff.dat give league.savStaff.dat.
    EXPECT_EQ(ws.componentPath(Component::Staff), dir.path() / "league.savStaff.dat");
    // All 13 component files are there although only entry 26 holds data, so an empty entry gets a
    // file too. The exact set also rules out extra files.
    EXPECT_EQ(dir.files(), (std::set<std::string>{
                               "league.sav", "league.savHeader2.dat", "league.savHeader.dat",
                               "league.savFirstnames.dat", "league.savSecondnames.dat", "league.savCommonNames.dat",
                               "league.savClub.dat", "league.savNation.dat", "league.savStadium.dat",
                               "league.savStaff.dat", "league.savNonPlayer.dat", "league.savPlayer.dat",
                               "league.savHumanManager.dat", "league.savPreferences.dat"}));
    ws.CloseWorkspace();
}

} // namespace
} // namespace velmora::test
