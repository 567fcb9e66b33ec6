/*
 * Covers the form that asks for a save game and opens it: the request for its file dialog, the
 * message for a second copy, and what opening a chosen path does. The dialog tests call static
 * functions with a made-up home folder and need no workspace. The opening tests share one sample
 * save held in memory, write altered copies of it to a temporary folder, and compare the returned
 * flag, the messages and the state of the workspace.
 */
#include "test_support.h"

#include "build_settings.h"
#include "shell/loader_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#if __has_include(<fnmatch.h>)
#include <fnmatch.h>
#endif

namespace velmora::test {
namespace {

TEST(LoaderFormTest, GameFolderTakesTildeAsHome)
{
    const std::filesystem::path home = "/home/ann";
    struct Case {
        const char* folder;
        std::filesystem::path expected;
    };
    // A tilde stands for the home folder at the start of a path. One in the middle, as in the last
    // case, and a Windows path with backslashes come back as given.
    const Case cases[] = {
        {"~/.wine/drive_c/Program Files/Velmora/", "/home/ann/.wine/drive_c/Program Files/Velmora/"},
        {"~", "/home/ann"},
        {"C:\\program files\\velmora\\", "C:\\program files\\velmora\\"},
        {"/opt/velmora/~/", "/opt/velmora/~/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandHome(c.folder, home), c.expected) << c.folder;
}

TEST(LoaderFormTest, DialogAsksForSaveGamesInAnyLetterCaseOrAnyFile)
{
    const OpenDialogRequest r = LoaderForm::openDialog("/home/ann");
    EXPECT_EQ(r.title, "Open Save Game");
    EXPECT_EQ(r.filters, (std::vector<FileFilter>{{"Velmora Save Games", {"*.sav", "*.[sS][aA][vV]"}},
                                                  {"All files", {"*"}}}));
    // Letters turn into a two-letter set, while the digit and the wildcards pass through as they
    // are.
    EXPECT_EQ(anyLetterCase("*.Sav1?"), "*.[sS][aA][vV]1?");
}

#if __has_include(<fnmatch.h>)
// The dialogs of Linux desktops match a pattern as fnmatch does, in the letter case of the file's name: each entry
// shows what its name says, whatever the case.
TEST(LoaderFormTest, EachDialogEntryShowsItsFiles)
{
    const std::vector<std::string> names = {"league.sav", "CAREER1.SAV", "Cup.Sav", "notes.txt", "league.sav.bak"};
    const auto shown = [&names](const FileFilter& filter) {
        std::vector<std::string> out;
        // fnmatch returns 0 for a match and compares the whole name, so "league.sav.bak" does not
        // slip in through "*.sav".
        for (const std::string& name : names)
            if (std::any_of(filter.patterns.begin(), filter.patterns.end(),
                            [&name](const std::string& p) { return ::fnmatch(p.c_str(), name.c_str(), 0) == 0; }))
                out.push_back(name);
        return out;
    };
    const OpenDialogRequest r = LoaderForm::openDialog("/home/ann");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(shown(r.filters[0]), (std::vector<std::string>{"league.sav", "CAREER1.SAV", "Cup.Sav"}));
    EXPECT_EQ(shown(r.filters[1]), names);
}
#endif

// The folder of the save opened last, while it is still there; else the game's folder.
TEST(LoaderFormTest, DialogStartsWhereTheLastSaveWas)
{
    TempDir dir;
    const std::filesystem::path game = expandHome(settings::GameFolder, "/home/ann");
    const struct {
        std::filesystem::path last;
        std::filesystem::path expected;
    } cases[] = {
        {{}, game},
        {dir.path(), dir.path()},
        {dir.path() / "gone", game},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoaderForm::openDialog("/home/ann", c.last).initialFolder, c.expected) << c.last;
    // This path exists, so a plain existence check would accept it; the dialog has to start in a
    // folder.
    writeFile(dir.path() / "a.sav", Bytes{1});
    EXPECT_EQ(LoaderForm::openDialog("/home/ann", dir.path() / "a.sav").initialFolder, game) << "a file is no folder";
}

TEST(LoaderFormTest, SecondCopyIsToldTheAuthorsAddress)
{
    Workspace ws;
    LoaderForm form(ws);
    MessageLog first;
    form.onLoad(false, first);
    EXPECT_TRUE(first.messages().empty());
    MessageLog second;
    form.onLoad(true, second);
    EXPECT_EQ(second.messages(), std::vector<std::string>{settings::AuthorUrl});
}

class LoaderOpenTest : public ::testing::Test {
protected:
    void SetUp() override { save = MakeSampleSave(smallWorld()); }

    TempDir dir;
    Bytes save;
    Workspace ws;
    // Takes ws by reference, so it must stay declared below it: members are constructed in order
    // of declaration.
    LoaderForm form{ws};
};

TEST_F(LoaderOpenTest, ChosenFileDecidesWhatHappens)
{
    struct Case {
        const char* name;
        int compression; // 0: no save file at all; -1: cancel
        bool opened;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"plain.sav", 3, true, {}},
        {"packed.sav", 4, false, {CompressedSaveMessage}},
        {"odd.sav", 7, false, {OpenErrorMessage}},
        {"missing.sav", 0, false, {OpenErrorMessage}},
        {"cancel", -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace fresh;
        LoaderForm loader(fresh);
        // Without a value this is a cancelled dialog. "missing.sav" differs from that: it has a
        // path, but no file is written there, and the user gets an error.
        std::optional<std::filesystem::path> chosen;
        if (c.compression != -1)
            chosen = dir.path() / c.name;
        if (c.compression > 0) {
            Bytes bytes = save;
            // The number at the start of the save is the one thing changed, so the different
            // outcomes hang on it alone.
            setS32At(bytes, 0, c.compression);
            writeFile(*chosen, bytes);
        }
        // Taken after the test's own file is written, so a difference later can come from open()
        // alone.
        const auto before = dir.files();
        MessageLog log;
        EXPECT_EQ(loader.open(chosen, log), c.opened);
        EXPECT_EQ(log.messages(), c.messages);
        EXPECT_EQ(fresh.isOpen(), c.opened);
        if (c.compression == -1) {
            EXPECT_EQ(dir.files(), before); // a cancel touches nothing
        }
        fresh.CloseWorkspace();
    }
}

TEST_F(LoaderOpenTest, RefusedSaveLeavesTheStartWindowUsable)
{
    const auto path = dir.path() / "league.sav";
    Bytes packed = save;
    setS32At(packed, 0, CompressedSave);
    writeFile(path, packed);
    MessageLog log;
    ASSERT_FALSE(form.open(path, log));

    // The same path, form and workspace are used again: a refusal must leave nothing behind that
    // blocks the next attempt.
    writeFile(path, save); // saved again uncompressed in the game
    MessageLog again;
    EXPECT_TRUE(form.open(path, again));
    EXPECT_TRUE(again.messages().empty());
    ws.CloseWorkspace();
    // Nothing was saved from the editor, so closing leaves neither component files nor a backup.
    EXPECT_EQ(dir.files(), std::set<std::string>{"league.sav"});
}

} // namespace
} // namespace velmora::test
