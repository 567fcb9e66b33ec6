/*
 * Each test acts as a user of the person editor's preferences lists: it shows a person, clicks a
 * list row, picks or searches in a selector, presses a button and then checks controls, messages
 * and stored bytes. A staff record holds the index of its preferences record at offset 101, and
 * the fixture uses this to find a person for a given record. Tests of stored data take a snapshot
 * first and let expectOnly name the bytes that may differ, so stray writes show up. Messages
 * gather in one shared log across presses, so a test that checks a later step alone replaces the
 * log before it.
 */
#include "person_editor_test_support.h"

#include "build_settings.h"
#include "forms/control_settings.h"
#include "person/wildcard.h"
#include "records/cp1252.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using enum Component;

const std::string Email = settings::SupportEmail;

class PersonPreferencesTest : public PersonEditorTest {
protected:
    // Position of a slot within the preferences data: slotPos(7, 8) is 7 * PreferencesLength + 8.
    // The index is widened before the multiplication so that the product is worked out in 64 bits.
    std::int64_t slotPos(std::int32_t preferences, int offset) const
    {
        return std::int64_t(preferences) * PreferencesLength + offset;
    }
    // Several people may share a preferences index; the first in staff order is taken. Tests patch
    // the record by its index and show the person found here.
    std::int32_t withPreferences(std::int32_t index)
    {
        return firstStaff([&](std::int32_t k) { return staffAt(k, 101, 4) == index; });
    }
    // Takes "control=value" text; an empty answer means it was applied. A failed assertion leaves
    // this helper but not the calling test, which goes on with its next statement.
    void set(const std::string& setting) { ASSERT_EQ(applySetting(person(), setting), "") << setting; }
    void press(const char* button) { ASSERT_TRUE(main->press(button, log)) << button; }
    bool shown(std::string_view control)
    {
        // Stays false when the lambda is never called, so a control that isn't found counts as
        // hidden.
        bool visible = false;
        visitControl(person(), control, [&](auto& c) { visible = c.visible; });
        return visible;
    }
    const std::vector<std::string>& matches() { return controls().lstMatches.rows; }
};

TEST_F(PersonPreferencesTest, ChoosingAClubRewritesThatRowAndSlotOnly)
{
    const std::int32_t k = withPreferences(7);
    // A slot that already holds 3 would not change when club 3 is stored, so it is given another
    // value first. This has to come before the snapshot, or the patch itself would count as a
    // change.
    if (at(Preferences, slotPos(7, 8), 4) == 3)
        patch<PreferencesRecord>(7, 8, -1, 4);
    const auto before = snapshot();
    show(k);
    set("lstFavClub=1");
    EXPECT_TRUE(shown("cmdSet2"));
    EXPECT_TRUE(shown("cmbClubs"));
    EXPECT_TRUE(shown("cmdSearClub"));
    EXPECT_FALSE(shown("cmbPlayers"));
    // Several searches on the way change nothing about the row chosen.
    for (const char* text : {"ar", "[x", "ton"}) {
        controls().cmbClubs.text = text;
        press("cmdSearClub");
    }
    set("cmbClubs=3");
    // Drops whatever the searches above reported, so that the next check sees the messages of
    // cmdSet2 alone.
    log = MessageLog{};
    press("cmdSet2");
    EXPECT_TRUE(log.messages().empty());
    // Row 1 of lstFavClub is the slot at offset 8, because row 0 sits at offset 4 and each slot
    // takes four bytes. The stored value is the selector's row, 3.
    expectOnly(before, {{Preferences, slotPos(7, 8), 4, 3}});
    EXPECT_EQ(controls().lstFavClub.rows[1], main->clubRows()[3]);
    EXPECT_FALSE(shown("cmdSet2"));
    EXPECT_FALSE(shown("cmbClubs"));
    EXPECT_FALSE(shown("cmdSearClub"));
    EXPECT_TRUE(main->saveEnabled());
    EXPECT_STREQ(main->exitCaption(), "&Exit");
    // Only the person's preferences hold the choice; the club itself is not touched, so its change
    // flag stays down.
    EXPECT_FALSE(ws->dirtyFlags().ClubsChanged);
}

TEST_F(PersonPreferencesTest, AnEmptyRowUpdatedWithoutAChoiceStoresMinusOne)
{
    const std::int32_t k = withPreferences(4);
    // Any negative value would show as an empty row, but -5 differs from the -1 expected later,
    // which makes the write visible in the bytes.
    patch<PreferencesRecord>(4, 48, -5, 4);
    const auto before = snapshot();
    show(k);
    ASSERT_EQ(controls().lstDisStaff.rows[2], "Empty");
    set("lstDisStaff=2");
    // With no club or person behind the row, the selector has no selection, and this -1 is what
    // cmdSet then stores.
    EXPECT_EQ(controls().cmbPlayers.row, -1);
    EXPECT_FALSE(person().preferenceEditing().FavStaff);
    press("cmdSet");
    EXPECT_TRUE(log.messages().empty());
    expectOnly(before, {{Preferences, slotPos(4, 48), 4, -1}});
    EXPECT_EQ(controls().lstDisStaff.rows[2], "Empty");
    EXPECT_FALSE(shown("cmdSet"));
    EXPECT_FALSE(shown("cmbPlayers"));
    EXPECT_FALSE(shown("cmdSearPlayr"));
}

TEST_F(PersonPreferencesTest, AClickedRowIsFoundInTheSelectorFromRowOneOnIgnoringCase)
{
    // Club 5 carries club 0's name in small letters; club 0 is found last.
    open(smallWorld(), [&] {
        const std::string name = ws->read<ClubRecord>(0)->text(club_fields::LongName);
        auto club = ws->read<ClubRecord>(5);
        club->setText(club_fields::LongName, cp1252::upper(name) == name ? std::string(51, 'w') : name);
        ASSERT_TRUE(ws->write(5, *club));
    });
    // Looked up after open, because the index has to belong to the world just opened.
    const std::int32_t k = withPreferences(2);
    patch<PreferencesRecord>(2, 4, 0, 4); // favourite club slot 0: club 0
    patch<PreferencesRecord>(2, 8, 1, 4); // slot 1: club 1
    show(k);
    set("lstFavClub=0");
    EXPECT_EQ(controls().cmbClubs.row, 5);
    EXPECT_EQ(controls().cmbClubs.text, main->clubRows()[5]);
    set("lstFavClub=1");
    // The search starts at row 1 itself, so club 1 is found at once.
    EXPECT_EQ(controls().cmbClubs.row, 1);

    // The other list of the frame loses its selection; the flag follows the list clicked.
    set("lstDisClub=0");
    EXPECT_EQ(controls().lstFavClub.row, -1);
    EXPECT_FALSE(person().preferenceEditing().FavClub);
    set("lstFavClub=2");
    EXPECT_EQ(controls().lstDisClub.row, -1);
    EXPECT_TRUE(person().preferenceEditing().FavClub);
}

TEST_F(PersonPreferencesTest, PersonSearches)
{
    const auto names = [&](std::size_t k) { return std::string(ws->FullNameCache()[k]); };
    show(10);
    // Kept to show at the end that the searches left the main result list alone.
    const auto results = main->results().rows();
    struct Case {
        const char* text;
        std::vector<std::string> rows;
        std::string message;
    };
    // Text that reads as a number picks a person by index, with blanks around it ignored. Halves
    // go to the even neighbour: 12.5 gives 12, but 13.5 gives 14. The numbers 300 and -1.0 end in
    // the error message instead of falling back to a name search.
    const std::vector<Case> cases = {
        {" 12 ", {names(12)}, ""},
        {"qqqqqq", {"No Matches"}, ""},
        {"ab", {}, "This specified text is too short to search."},
        {"[ab", {}, "Error searching for player. Please report bugs to " + Email},
        {"300", {}, "Error searching for player. Please report bugs to " + Email},
        {"-1.0", {}, "Error searching for player. Please report bugs to " + Email},
        {"12.5", {names(12)}, ""},
        {"13.5", {names(14)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A row planted beforehand proves that a failed search empties the list, rather than just
        // finding it empty.
        controls().lstMatches.rows = {"left over"};
        controls().cmbPlayers.text = c.text;
        MessageLog messages;
        ASSERT_TRUE(main->press("cmdSearPlayr", messages));
        EXPECT_EQ(matches(), c.rows);
        EXPECT_EQ(messages.messages(), c.message.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.message});
    }
    // A name fragment, wildcards kept, in staff-index order.
    controls().cmbPlayers.text = "a?o";
    press("cmdSearPlayr");
    std::vector<std::string> expected;
    const auto pattern = WildcardPattern::containing("a?o");
    for (std::int32_t s = 0; s < facts.staff; ++s)
        if (pattern->matches(names(std::size_t(s))))
            expected.push_back(names(std::size_t(s)));
    // With fewer than two hits the comparison could not tell whether the order is right.
    ASSERT_GT(expected.size(), 1u);
    EXPECT_EQ(matches(), expected);

    // The person result list is the name search's alone.
    EXPECT_EQ(main->results().rows(), results);
    main->showPerson(0);
    // Row 0 of the result list still leads to the person shown at the start, not to the first
    // match.
    EXPECT_EQ(controls().lblID.text, "10");
}

TEST_F(PersonPreferencesTest, ASearchListsAtMost500Rows)
{
    SampleOptions options = smallWorld();
    // Enough people for the search to run past the limit of 500 rows.
    options.staff = 700;
    open(options);
    controls().cmbPlayers.text = "???";
    press("cmdSearPlayr");
    std::vector<std::string> expected;
    // Three question marks match any name of three characters or more, so length alone decides,
    // and the first 500 in index order are kept.
    for (const std::string_view name : ws->FullNameCache().rows())
        if (name.size() >= 3 && expected.size() < 500)
            expected.emplace_back(name);
    EXPECT_EQ(matches(), expected);
}

TEST_F(PersonPreferencesTest, ClubSearches)
{
    // The selector starts with its sample text.
    press("cmdSearClub");
    std::vector<std::string> expected;
    for (const std::string& club : main->clubRows())
        if (cp1252::upper(club).find(cp1252::upper(settings::ClubSelectorText)) != std::string::npos)
            expected.push_back(club);
    EXPECT_EQ(matches(), expected.empty() ? std::vector<std::string>{"No Matches"} : expected);
    EXPECT_TRUE(log.messages().empty());

    controls().cmbClubs.text = "[xy";
    press("cmdSearClub");
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Error searching for club. Please report bugs to " + Email});
    // The rows of the search before are gone after the error too.
    EXPECT_TRUE(matches().empty());
    // A number is a name fragment like any other.
    controls().cmbClubs.text = "123";
    press("cmdSearClub");
    EXPECT_EQ(matches(), std::vector<std::string>{"No Matches"});
}

TEST_F(PersonPreferencesTest, AMatchClickedGoesIntoTheSelectors)
{
    // Two people of the same name: the first one is chosen.
    const auto names = [&](std::size_t k) { return std::string(ws->FullNameCache()[k]); };
    // Finds the lowest index that has an earlier namesake, and the lowest such namesake. Setting
    // second ends both loops.
    std::int32_t first = -1, second = -1;
    for (std::int32_t s = 1; s < facts.staff && second < 0; ++s)
        for (std::int32_t t = 0; t < s && second < 0; ++t)
            if (cp1252::equalsIgnoringCase(names(std::size_t(s)), names(std::size_t(t)))) {
                first = t;
                second = s;
            }
    ASSERT_GE(first, 0) << "the sample world lacks two people of one name";
    controls().cmbPlayers.text = staffSearchText(second);
    press("cmdSearPlayr");
    set("lstMatches=0");
    EXPECT_EQ(controls().cmbPlayers.row, first);
    // The text is that of the clicked row, while the row number belongs to the first namesake; the
    // two names may differ in case.
    EXPECT_EQ(controls().cmbPlayers.text, names(std::size_t(second)));

    // A row of the club search also chooses its club, and its text still goes into the person selector.
    const std::string club = main->clubRows()[2];
    controls().cmbClubs.text = club;
    press("cmdSearClub");
    ASSERT_FALSE(matches().empty());
    ASSERT_EQ(matches()[0], club);
    set("lstMatches=0");
    EXPECT_EQ(controls().cmbClubs.row, 2);
    EXPECT_EQ(controls().cmbPlayers.text, club);
    // No person bears the club's name, so the person selector keeps the text without a selection.
    EXPECT_EQ(controls().cmbPlayers.row, -1);
}

// Whichever of the people of one name a match row came from, the click chooses the first of them from row 0 on:
// staff 0 when it has the name too.
TEST_F(PersonPreferencesTest, AMatchClickedChoosesTheFirstPersonOfItsNameFromRowZero)
{
    // Staff 150 takes the names of staff 0; staff 120 and 140 those of staff 170.
    const auto sameNames = [](Bytes& save, std::int32_t from, std::int32_t to) {
        const auto staff = [&](std::int32_t k) { return std::size_t(entryOf(save, 17).offset + k * StaffLength); };
        for (int offset : {4, 8})
            setS32At(save, staff(to) + offset, s32At(save, staff(from) + offset));
    };
    open(smallWorld(), {}, [&](Bytes& save) {
        sameNames(save, 0, 150);
        sameNames(save, 170, 120);
        sameNames(save, 170, 140);
    });
    // Pairs of the person searched for and the person the click should choose. Staff 120, 140 and
    // 170 share a name, so 140 and 170 both lead to 120; 199 stands for itself.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{150, 0}, {0, 0}, {140, 120}, {170, 120}, {199, 199}};
    for (const auto& [listed, chosen] : cases) {
        SCOPED_TRACE("staff " + std::to_string(listed));
        const auto name = [&](std::int32_t k) { return cp1252::upper(ws->FullNameCache()[std::size_t(k)]); };
        ASSERT_EQ(name(listed), name(chosen));
        // Guards the expectation: a lower index with the same name would be the right choice
        // instead.
        for (std::int32_t k = 0; k < chosen; ++k)
            ASSERT_NE(name(k), name(chosen)) << "staff " << k << " has the name too";
        controls().cmbPlayers.text = staffSearchText(listed);
        press("cmdSearPlayr");
        set("lstMatches=0");
        EXPECT_EQ(controls().cmbPlayers.row, chosen);
    }
}

TEST_F(PersonPreferencesTest, AnUpdateThatCannotReadItsRecordWritesNothing)
{
    const std::string noClub = "This club does not exist in the game. For bug reports, email " + Email;
    const std::string noPerson = "This person does not exist in the game. For bug reports, email " + Email;
    const auto before = snapshot();
    // Nobody shown yet.
    set("lstFavClub=0");
    set("cmbClubs=2");
    press("cmdSet2");
    set("lstFavStaff=1");
    press("cmdSet");
    // One log takes both failures, in the order of the presses.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{noClub, noPerson}));
    EXPECT_TRUE(main->saveEnabled());

    // A person without a preferences record.
    show(firstStaff([&](std::int32_t k) { return staffAt(k, 101, 4) < 0; }));
    log = MessageLog{};
    set("lstDisClub=0");
    set("cmbClubs=1");
    press("cmdSet2");
    EXPECT_EQ(log.messages(), std::vector<std::string>{noClub});
    EXPECT_EQ(controls().lstDisClub.rows[0], "Empty");
    // A failed update closes the editing controls just as a successful one does.
    for (const char* hidden : {"cmdSet2", "cmbClubs", "cmdSearClub", "cmdSet", "cmbPlayers", "cmdSearPlayr"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // The snapshot dates from before both halves of the test, so neither may have changed a byte.
    expectOnly(before, {});
}

TEST_F(PersonPreferencesTest, AFailedWriteLeavesTheRowAsStored)
{
    const std::int32_t k = withPreferences(3);
    const auto before = snapshot();
    show(k);
    // The text to compare with later. The person chosen next is 9, or 8 if this row already shows
    // the name of 9, so that a wrongly updated row would look different.
    const std::string row = controls().lstFavStaff.rows[0];
    set("lstFavStaff=0");
    set("cmbPlayers=" + std::to_string(row == ws->FullNameCache()[9] ? 8 : 9));
    {
        // Writes fail while this object lives, and the block limits that to the one press.
        const FailingWrites failing;
        press("cmdSet");
    }
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"This person does not exist in the game. For bug reports, email " + Email});
    EXPECT_EQ(controls().lstFavStaff.rows[0], row);
    expectOnly(before, {});
}

} // namespace
} // namespace velmora::test
