/*
 * Exercises the main window's logic without a real window, from loading through searching, editing
 * and saving to leaving. The fixture opens a sample save; the form and the tests work on that same
 * workspace, and where both calls appear, load comes before activate, which fills the reference
 * lists. Expected texts come from the save's bytes or the name cache instead of from the form.
 * Disk errors are provoked by renaming the save or by a hook that makes chosen file calls fail.
 */
#include "sample_save_test.h"

#include "batch/batch_edit.h"
#include "batch/batch_preview.h"
#include "records/cp1252.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class MainFormTest : public OpenSampleSaveTest {
protected:
    // Text field of record k of a directory entry, straight from the save's bytes.
    std::string textInSave(int entry, int recordLength, int k, int offset) const
    {
        const EntryRange r = entryOf(original, entry);
        // k is widened first so that the product with the record length is computed in 64 bits.
        const auto* p = original.data() + r.offset + std::int64_t{k} * recordLength + offset;
        // The field holds 51 bytes, and a name may fill it to the end without a closing NUL.
        return std::string(fieldText(p, 51));
    }

    MainForm form{ws, shell::InitialSearchText};
    MessageLog log;
};

TEST_F(MainFormTest, LoadStartsFreshAndSearchesTheInitialText)
{
    // The tab and the dirty flag are set to leftovers on purpose, so the checks below prove that
    // load resets them.
    form.setCurrentTab(2);
    ws.dirtyFlags().ClubsChanged = true;
    form.load(log);

    EXPECT_EQ(form.currentTab(), 0);
    EXPECT_FALSE(ws.dirtyFlags().ClubsChanged);
    EXPECT_TRUE(log.messages().empty());
    std::vector<std::string> expected;
    const std::string wanted = cp1252::upper(shell::InitialSearchText);
    // Repeats the search by hand: both sides in upper case, a match anywhere in the name, rows in
    // record order, and a stop at 500 rows.
    for (std::int32_t i = 0; i < facts.staff && expected.size() < 500; ++i)
        if (cp1252::upper(ws.FullNameCache()[std::size_t(i)]).find(wanted) != std::string::npos)
            expected.emplace_back(ws.FullNameCache()[std::size_t(i)]);
    ASSERT_FALSE(expected.empty()) << "the initial text should find people in a sample world";
    EXPECT_EQ(form.results().rows(), expected);
    EXPECT_EQ(form.searchHistory(), std::vector<std::string>{shell::InitialSearchText});
    EXPECT_FALSE(form.saveEnabled());
    EXPECT_STREQ(form.exitCaption(), "&Exit");
}

TEST_F(MainFormTest, SearchReportsTooShortTextAndKeepsHistory)
{
    form.load(log);
    // Two characters are refused. The rows of the search made by load are cleared, but the refused
    // text does not enter the history, which stays at one entry.
    form.search("ab", log);
    EXPECT_EQ(log.messages(), std::vector<std::string>{SearchTooShortMessage});
    EXPECT_TRUE(form.results().rows().empty());
    EXPECT_EQ(form.searchHistory().size(), 1u);

    // A number finds the person with that record index. Four characters with the blanks pass the
    // minimum length, the blanks are ignored for the lookup, and the box keeps the text as typed.
    form.search("  5 ", log);
    ASSERT_EQ(form.results().rows().size(), 1u);
    EXPECT_EQ(form.results().staffAt(0), 5);
    EXPECT_EQ(form.searchText(), "  5 ");
}

TEST_F(MainFormTest, EditsMarkTheIndicatorsTheirOwnWay)
{
    struct Case {
        Edit edit;
        bool saveEnabled;
        const char* exitCaption;
    };
    // Save and the Exit caption follow separate rules. A person update or a bulk function changes
    // both, the next three enable Save but leave the caption, and a club list update changes
    // neither.
    const Case cases[] = {
        {Edit::PersonUpdate, true, "&Exit Without Saving"},
        {Edit::BulkFunction, true, "&Exit Without Saving"},
        {Edit::SetAttributesTo127, true, "&Exit"},
        {Edit::PreferenceUpdate, true, "&Exit"},
        {Edit::ClubUpdate, true, "&Exit"},
        {Edit::ClubListUpdate, false, "&Exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edit));
        // A new form for each case, loaded afresh, keeps the indicators of the case before out of
        // this one.
        MainForm fresh(ws, shell::InitialSearchText);
        fresh.load(log);
        fresh.noteEdit(c.edit);
        EXPECT_EQ(fresh.saveEnabled(), c.saveEnabled);
        EXPECT_STREQ(fresh.exitCaption(), c.exitCaption);
    }
}

TEST_F(MainFormTest, SaveResetsExitCaptionAndLeavesSaveEnabled)
{
    form.load(log);
    form.noteEdit(Edit::PersonUpdate);
    EXPECT_TRUE(form.save(log));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_STREQ(form.exitCaption(), "&Exit");
    EXPECT_TRUE(form.saveEnabled());
    // noteEdit sets indicators and changes no record, so the rewritten save has to match the
    // original byte for byte.
    EXPECT_EQ(readFile(savePath), original);
}

TEST_F(MainFormTest, FailedSaveIsReportedAndCanBeRetried)
{
    form.load(log);
    form.noteEdit(Edit::PersonUpdate);
    const auto away = dir.path() / "elsewhere.sav";
    // With the save gone from its path, saving fails while the component files stay where they
    // are; that is what makes the retry below possible.
    std::filesystem::rename(savePath, away);
    EXPECT_FALSE(form.save(log));
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.messages()[0].ends_with(
        "The save game is as it was. Your changes are kept; save again once this is put right."))
        << log.messages()[0];
    EXPECT_STREQ(form.exitCaption(), "&Exit Without Saving");
    EXPECT_TRUE(form.saveEnabled());
    EXPECT_TRUE(ws.isOpen());

    std::filesystem::rename(away, savePath);
    EXPECT_TRUE(form.save(log));
    // Still the one message of the failed attempt: a successful save adds none.
    EXPECT_EQ(log.messages().size(), 1u);
    EXPECT_STREQ(form.exitCaption(), "&Exit");
    EXPECT_EQ(readFile(savePath), original);
}

TEST_F(MainFormTest, FirstActivationFillsReferenceListsRowByRecord)
{
    form.load(log);
    EXPECT_FALSE(form.listsFilled());
    EXPECT_TRUE(form.personRows().empty());
    EXPECT_TRUE(form.activate());
    EXPECT_TRUE(form.listsFilled());

    // Row k stands for record k. A skipped or sorted row would make a selection point at another
    // club, so even a blank name keeps its place.
    ASSERT_EQ(form.clubRows().size(), std::size_t(facts.clubs));
    for (int k = 0; k < facts.clubs; ++k)
        EXPECT_EQ(form.clubRows()[std::size_t(k)], textInSave(7, 581, k, 4)) << k;
    EXPECT_EQ(form.clubRows()[0], std::string(51, 'W')); // a long name filling its field keeps all 51 characters
    ASSERT_EQ(form.nationRows().size(), std::size_t(facts.nations));
    for (int k = 0; k < facts.nations; ++k)
        EXPECT_EQ(form.nationRows()[std::size_t(k)], textInSave(15, 290, k, 4)) << k;
    ASSERT_EQ(form.personRows().size(), std::size_t(facts.staff));
    for (int k = 0; k < facts.staff; ++k)
        EXPECT_EQ(form.personRows()[std::size_t(k)], ws.FullNameCache()[std::size_t(k)]);
    EXPECT_EQ(form.personRows()[2], " "); // nobody's name at all still takes its row

    EXPECT_FALSE(form.activate()); // coming back to the window adds nothing
    EXPECT_EQ(form.clubRows().size(), std::size_t(facts.clubs));
    EXPECT_EQ(form.nationRows().size(), std::size_t(facts.nations));
}

TEST_F(MainFormTest, ClubListsNameTheClubsAsTheirRecordsDoAfterABatchIsUndoneAndRedone)
{
    form.load(log);
    form.activate();
    const std::string before = form.clubRows()[1];
    // Changes the long name of club 1 alone, after the lists are filled, so a list that is not
    // refreshed would still show the old name.
    const BatchPreview rename = previewBatchEdit(ws, ExportKind::Clubs, "Index = 1", {"LongName=Renamed Rovers"});
    ASSERT_TRUE(rename.ok()) << (rename.problems.empty() ? "" : rename.problems.front());
    ASSERT_TRUE(form.applyBatch(rename, "Batch Edit of 1 club", log));
    EXPECT_EQ(form.clubRows()[1], "Renamed Rovers");
    // Noted after the batch and before the undo. The figure has to differ afterwards, which shows
    // that the undo made the form read club rows again.
    const int read = form.clubRowsRead();
    ASSERT_TRUE(form.undo(log));
    EXPECT_EQ(form.clubRows()[1], before);
    EXPECT_NE(form.clubRowsRead(), read);
    ASSERT_TRUE(form.redo(log));
    EXPECT_EQ(form.clubRows()[1], "Renamed Rovers");
    EXPECT_TRUE(log.messages().empty());
}

// The club and nation lists of a large world are read a part of a table at a time; where a part cannot be read,
// each of its records is read on its own, and only one that cannot be read either is left empty.
TEST(ReferenceLists, EveryClubOfALargeWorldTakesItsRowAndOnlyAnUnreadableOneIsEmpty)
{
    SampleOptions options = smallWorld();
    options.clubs = 700;
    const Bytes save = MakeSampleSave(options);
    const EntryRange clubs = entryOf(save, 7);
    // Makes sure the table really has 700 records; the fault below relies on its being read in
    // several parts.
    ASSERT_EQ(clubs.size / 581, 700);
    TempDir dir;
    const auto path = writeSave(dir, save);
    for (const auto purpose : {Workspace::OpenFor::Editing, Workspace::OpenFor::Reading}) {
        SCOPED_TRACE(purpose == Workspace::OpenFor::Reading ? "opened for reading" : "opened for editing");
        Workspace ws;
        ASSERT_TRUE(ws.UnpackSaveGame(path, purpose).opened());
        MainForm form{ws, shell::InitialSearchText};
        MessageLog log;
        form.load(log);
        int reads = 0; // the second part of the clubs, then the first of its records read on its own
        // Counts reads from here on, so those of load do not matter. Read 1 brings clubs 0 to 255,
        // read 2 fails for the part starting at 256, and read 3 fails for record 256 alone. Later
        // reads succeed, so 257 to 699 get their names. The increment stands in the first
        // comparison and so runs once per read.
        BinaryFile::setFaultHook([&reads](IoCall call) { return call == IoCall::Read && (++reads == 2 || reads == 3); });
        form.activate();
        // The hook is static and outlives the form, so it is removed before other files are read.
        BinaryFile::setFaultHook({});
        ASSERT_EQ(form.clubRows().size(), 700u);
        for (int k = 0; k < 700; ++k) {
            const auto* text = save.data() + clubs.offset + std::int64_t{k} * 581 + 4;
            EXPECT_EQ(form.clubRows()[std::size_t(k)], k == 256 ? std::string() : std::string(fieldText(text, 51)))
                << k;
        }
        ws.CloseWorkspace();
    }
}

TEST_F(MainFormTest, ExitDeletesEveryComponentFileAndLeavesTheSave)
{
    form.load(log);
    form.save(log);
    // The list is copied while the workspace is open, as exit closes it and deletes these files.
    const auto created = ws.CreatedFiles();
    ASSERT_EQ(created.size(), 13u);
    form.activate();
    ASSERT_FALSE(form.personRows().empty());
    form.exit();
    EXPECT_TRUE(form.personRows().empty()) << "the name cache it viewed is gone";
    for (const auto& p : created)
        EXPECT_FALSE(std::filesystem::exists(p)) << p;
    EXPECT_FALSE(ws.isOpen());
    EXPECT_TRUE(form.exited());
    form.exit(); // a second way out after the first does nothing
    const auto backups = backupsOf(savePath); // the save as it was opened
    ASSERT_EQ(backups.size(), 1u);
    // Apart from the save itself just the one backup remains, and both hold the original bytes
    // because no record was edited.
    EXPECT_EQ(dir.files(), (std::set<std::string>{"league.sav", backups[0].filename().string()}));
    EXPECT_EQ(readFile(backups[0]), original);
    EXPECT_EQ(readFile(savePath), original);
}

// A component file the system refuses to delete stays beside the save: the user is told which, to delete it by hand.
TEST_F(MainFormTest, ExitNamesTheComponentFilesItCouldNotDelete)
{
    // Taken once and used for each round, which relies on a reopened save getting the same file
    // names in the same order.
    const auto created = ws.CreatedFiles();
    ASSERT_EQ(created.size(), 13u);
    // The first, a middle and the last of the 13 removals, so that going on after a failure is
    // tested at both ends.
    for (int failing : {1, 9, 13}) {
        SCOPED_TRACE(failing);
        // The first round uses the workspace opened by the fixture; exit closed it in the round
        // before, so later rounds open the save again.
        if (!ws.isOpen()) {
            ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
        }
        MainForm exiting{ws, shell::InitialSearchText};
        MessageLog messages;
        int removals = 0;
        // Fails a single removal, the one with this number. Files are deleted in the order they
        // were created, so removal 9 concerns created[8].
        BinaryFile::setFaultHook([&](IoCall call) { return call == IoCall::Remove && ++removals == failing; });
        exiting.exit(messages);
        BinaryFile::setFaultHook({});
        const std::filesystem::path& stays = created[std::size_t(failing - 1)];
        EXPECT_EQ(messages.messages(),
                  std::vector<std::string>{"These files of the editor beside the save game could not be deleted; "
                                           "delete them by hand: "
                                           + stays.string() + " (Input/output error)."});
        EXPECT_EQ(dir.files(), (std::set<std::string>{"league.sav", stays.filename().string()}));
        // The file left over is removed here, so the next round starts with just the save in the
        // folder.
        std::filesystem::remove(stays);
    }
}

TEST_F(MainFormTest, PlayerFunctionsMarkTheIndicatorsAndShowTheSelectedPersonAgain)
{
    form.load(log);
    form.activate();
    // A player with a club, found through a search for their number and chosen in the result list.
    std::int32_t k = 1;
    // Starts at 1 and stops at the first player with a club; the assertion after the loop catches
    // a world that has none.
    for (; k < ws.StaffCount(); ++k) {
        const auto staff = ws.read<StaffRecord>(k);
        if (staff->get(staff_fields::Club) >= 0 && staff->isPlayer())
            break;
    }
    ASSERT_LT(k, ws.StaffCount());
    // For k = 7 this turns "1007" into "007". It holds for k below 1000, where the leading 1 is
    // the digit cut off.
    form.search(std::to_string(1000 + k).substr(1), log); // leading zeros: three characters at least
    form.showPerson(0);
    ASSERT_EQ(form.person().shownStaff(), k);
    // Typed text that was not stored. The function has to show the person again, so this must give
    // way to the value in the files.
    form.person().controls().txtMorale.text = "typed, not committed";

    form.runPlayerFunction(PlayerFunction::AttributesTo127, log);
    EXPECT_TRUE(form.saveEnabled());
    EXPECT_STREQ(form.exitCaption(), "&Exit");
    EXPECT_EQ(form.person().controls().txtMorale.text, "127") << "shown again from the files";
    form.runPlayerFunction(PlayerFunction::MoraleTo20, log);
    // The two functions mark the window differently: setting the attributes to 127 left the
    // caption alone, and setting morale to 20 changes it.
    EXPECT_STREQ(form.exitCaption(), "&Exit Without Saving");
    EXPECT_EQ(form.person().controls().txtMorale.text, "20");
    EXPECT_TRUE(log.messages().empty());
}

} // namespace
} // namespace velmora::test
