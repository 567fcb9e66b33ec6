// The window of unsaved changes without widgets: records as groups, the filter, the count; and the main window's
// mark that there is something to show.

#include "changes/changes_form.h"
#include "sample_save_test.h"

#include "shell/main_form.h"
#include "shell/shell_texts.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The element is -1 for a field that is not an array, and the person is -1 for a record that
// belongs to nobody. The offset is fixed at 0, so this helper does not suit reserved bytes, whose
// label shows their offset.
FieldChange change(Component c, std::int64_t record, const char* name, const char* field, int element,
                   const char* before, const char* after, std::int64_t person = -1)
{
    return {c, record, name, field, element, 0, before, after, person};
}

// Six changes of four records, one person's two fields apart in the list and a field of their player record; a
// stadium that nothing names.
ChangeList sampleChanges()
{
    // The order matters: the player's row stands between the two rows of staff record 12, so
    // grouping only neighbouring rows would split that person. The name of person 2 is a lone
    // space, which must count as no name in the heading.
    return ChangeList({
        change(Component::Club, 2, "Caf\xe9 United", "LongName", -1, "Cafe United", "Caf\xe9 United"),
        change(Component::Stadium, 7, "", "Capacity", -1, "12000", "45000"),
        change(Component::Staff, 12, "Marco Rossi", "Caps", -1, "3", "42", 12),
        change(Component::Player, 5, "Marco Rossi", "PlayingAttributes", 27, "12", "20", 12),
        change(Component::Staff, 12, "Marco Rossi", "MentalAttributes", 3, "9", "17", 12),
        change(Component::Staff, 2, " ", "Club", -1, "-1", "4", 2),
    });
}

// Keeps the order of the groups, so comparing the result checks their order as well as their
// texts.
std::vector<std::string> headings(const ChangesForm& form)
{
    std::vector<std::string> out;
    for (const ChangeGroup& g : form.groups())
        out.push_back(g.heading);
    return out;
}

TEST(ChangesForm, GroupsTheChangesByRecord)
{
    const ChangesForm form(sampleChanges());
    // Groups stand in the order in which their records first appear, and the later
    // MentalAttributes row joins the group opened by Caps. The player record stays a group of its
    // own although it belongs to the same person, because component and record number together
    // tell records apart.
    const std::vector<ChangeGroup> expected = {
        {"club 2: Caf\xe9 United", {{"LongName", "Cafe United", "Caf\xe9 United"}}},
        {"stadium 7", {{"Capacity", "12000", "45000"}}},
        {"person 12: Marco Rossi", {{"Caps", "3", "42"}, {"MentalAttributes[3] Loyalty", "9", "17"}}},
        {"player 5 of person 12: Marco Rossi", {{"PlayingAttributes[27] Pace", "12", "20"}}},
        {"person 2", {{"Club", "-1", "4"}}},
    };
    EXPECT_EQ(form.groups(), expected);
    EXPECT_EQ(form.controls().lblCount.text, "6 changes in 5 records");
    EXPECT_EQ(form.controls().txtFilter.text, "");
}

TEST(ChangesForm, CountsInTheSingular)
{
    const ChangesForm one(ChangeList({change(Component::Staff, 1, "Ann Lee", "Caps", -1, "0", "1")}));
    EXPECT_EQ(one.controls().lblCount.text, "1 change in 1 record");
    // Each noun takes its number from its own count, so a plural "changes" can stand beside a
    // singular "record".
    const ChangesForm twoFields(ChangeList({change(Component::Staff, 1, "Ann Lee", "Caps", -1, "0", "1"),
                                            change(Component::Staff, 1, "Ann Lee", "IntGoals", -1, "0", "2")}));
    EXPECT_EQ(twoFields.controls().lblCount.text, "2 changes in 1 record");
}

TEST(ChangesForm, FilterNarrowsTheRowsAndTheCount)
{
    struct Case {
        const char* filter;
        std::vector<std::string> headings;
        // Rows are summed over all the groups, which shows whether a group that stays has kept
        // rows that do not match.
        std::size_t rows;
        const char* count;
    };
    // A filter may match different parts of different rows: "4" finds the capacity 45000, the caps
    // value 42 and the club value 4. "pace" finds the element's name in the label, and "stadium"
    // the kind of record, as that stadium has no name.
    const Case cases[] = {
        {"pace", {"player 5 of person 12: Marco Rossi"}, 1, "1 of 6 changes"},
        {"ROSSI", {"person 12: Marco Rossi", "player 5 of person 12: Marco Rossi"}, 3, "3 of 6 changes"},
        {"caf\xc9", {"club 2: Caf\xe9 United"}, 1, "1 of 6 changes"}, // accented capitals too
        {"stadium", {"stadium 7"}, 1, "1 of 6 changes"},
        {"45000", {"stadium 7"}, 1, "1 of 6 changes"},
        {"4", {"stadium 7", "person 12: Marco Rossi", "person 2"}, 3, "3 of 6 changes"},
        {"no such text", {}, 0, "0 of 6 changes"},
        {"",
         {"club 2: Caf\xe9 United", "stadium 7", "person 12: Marco Rossi", "player 5 of person 12: Marco Rossi",
          "person 2"},
         6, "6 changes in 5 records"},
    };
    // One form serves all the cases, so each filter must start again from the whole list and not
    // from what the last one left. The empty filter at the end has to bring back all five groups
    // after "no such text" has emptied them.
    ChangesForm form(sampleChanges());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        form.controls().txtFilter.text = c.filter;
        form.filter();
        EXPECT_EQ(headings(form), c.headings);
        std::size_t rows = 0;
        for (const ChangeGroup& g : form.groups())
            rows += g.rows.size();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(form.controls().lblCount.text, c.count);
    }
    // Only the rows that match stay under their record.
    form.controls().txtFilter.text = "loyalty";
    form.filter();
    // Stops the test here if the group is missing, since the next line reads element 0.
    ASSERT_EQ(form.groups().size(), 1u);
    EXPECT_EQ(form.groups()[0].rows, (std::vector<ChangeRow>{{"MentalAttributes[3] Loyalty", "9", "17"}}));
}

TEST(ChangesForm, NoChangesSayNothingIsUnsavedWhateverTheFilter)
{
    ChangesForm form;
    EXPECT_TRUE(form.groups().empty());
    EXPECT_EQ(form.controls().lblCount.text, "No unsaved changes");
    form.controls().txtFilter.text = "rossi";
    // setChanges must work out the count again by itself, as filter() is not called here. With an
    // empty list the filter text is ignored, so the count does not become "0 of 0 changes".
    form.setChanges(ChangeList());
    EXPECT_TRUE(form.groups().empty());
    EXPECT_EQ(form.controls().lblCount.text, "No unsaved changes");
}

using ChangesFormOnSaveTest = OpenSampleSaveTest;

TEST_F(ChangesFormOnSaveTest, RefreshTakesTheChangesAsTheyAreNowAndKeepsTheFilter)
{
    ChangesForm form;
    MessageLog log;
    EXPECT_TRUE(form.refresh(ws, log));
    EXPECT_EQ(form.controls().lblCount.text, "No unsaved changes");

    const std::int32_t staff = 5;
    auto person = ws.read<StaffRecord>(staff);
    ASSERT_TRUE(person);
    const int caps = person->get(staff_fields::Caps);
    // Picks a value that differs from the stored one whatever the sample holds: 7 becomes 42, and
    // 42 becomes 43. Writing the same number back would give no change to list.
    person->set(staff_fields::Caps, caps == 42 ? 43 : 42);
    ASSERT_TRUE(ws.write(staff, *person));
    form.controls().txtFilter.text = "caps";
    // Filtering works on the list the form already holds and does not look at the workspace, so
    // the edit just written stays unseen.
    form.filter();
    EXPECT_TRUE(form.groups().empty()) << "the list is the one taken last, until the next refresh";

    EXPECT_TRUE(form.refresh(ws, log));
    EXPECT_EQ(form.controls().txtFilter.text, "caps");
    const std::string name(ws.FullNameCache()[std::size_t(staff)]);
    const std::vector<ChangeGroup> expected = {
        {"person 5: " + name, {{"Caps", std::to_string(caps), caps == 42 ? "43" : "42"}}}};
    EXPECT_EQ(form.groups(), expected);
    // The noun follows the total and not the number of matches: "1 of 1 change" here, but "1 of 6
    // changes" for the longer list.
    EXPECT_EQ(form.controls().lblCount.text, "1 of 1 change");

    // Writing the save brings it level with the component files, so the next comparison finds
    // nothing, and the "caps" filter still in the box does not alter the message.
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_TRUE(form.refresh(ws, log));
    EXPECT_EQ(form.controls().lblCount.text, "No unsaved changes");
}

// The form is built as a member, before SetUp runs, so a test has to call load() itself once the
// save is open.
class EditedSinceSaveTest : public ChangesFormOnSaveTest {
protected:
    MainForm form{ws, shell::InitialSearchText};
    MessageLog log;
};

TEST_F(EditedSinceSaveTest, EveryEditMarksItAndOnlyAWrittenSaveClearsIt)
{
    form.load(log);
    EXPECT_FALSE(form.editedSinceSave());
    // The club window's "Update List" leaves the save button as it is, yet what it wrote is unsaved.
    for (const Edit edit : {Edit::PersonUpdate, Edit::BulkFunction, Edit::SetAttributesTo127, Edit::PreferenceUpdate,
                            Edit::ClubUpdate, Edit::ClubListUpdate}) {
        SCOPED_TRACE(static_cast<int>(edit));
        // The mark stays set after an edit, so each kind gets a fresh form; on a shared one the
        // first edit would hide a later kind that fails to set it.
        MainForm fresh(ws, shell::InitialSearchText);
        fresh.load(log);
        fresh.noteEdit(edit);
        EXPECT_TRUE(fresh.editedSinceSave());
    }

    form.noteEdit(Edit::ClubListUpdate);
    EXPECT_FALSE(form.saveEnabled());
    const auto away = dir.path() / "elsewhere.sav";
    // Moving the save away makes the first attempt fail while the workspace stays open. It has to
    // be moved back before the second attempt, which then succeeds on the same form.
    std::filesystem::rename(savePath, away);
    EXPECT_FALSE(form.save(log));
    EXPECT_TRUE(form.editedSinceSave()) << "a save that was not written saved nothing";
    std::filesystem::rename(away, savePath);
    EXPECT_TRUE(form.save(log));
    EXPECT_FALSE(form.editedSinceSave());
    // The loads above report to the same log, so a count of one also shows that they and the
    // successful save added no message.
    EXPECT_EQ(log.messages().size(), 1u); // the failed save's report only
}

} // namespace
} // namespace velmora::test
