/*
 * Checks what the person pane shows, control by control, against the bytes of the save. The render
 * functions turn a control into a string, valuesOf collects these strings by control name, and the
 * fixture's builders work out the expected strings from record offsets. A typical test starts the
 * window, finds a person by number, clicks the row and compares. The builders read the original
 * bytes, while patch changes the component files through the workspace, so a test that patches a
 * field has to state the expected value of that field itself.
 */
#include "sample_save_test.h"

#include "records/record.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

namespace velmora::test {
namespace {

std::string render(const TextBox& c) { return c.text; }
std::string render(const Selector& c) { return std::to_string(c.row); }
std::string render(const CheckBox& c) { return c.checked ? "ticked" : "unticked"; }
std::string render(const Button& c) { return c.caption; }
std::string render(const Panel& c) { return c.visible ? "shown" : "hidden"; }
// Rows are joined with "|" and followed by the selected row: rows A and B with row 1 selected give
// "A|B @1". A wrong selection therefore fails a comparison just as a wrong text does.
std::string render(const ListBox& c)
{
    std::string joined;
    for (const std::string& row : c.rows)
        joined += (joined.empty() ? "" : "|") + row;
    return joined + " @" + std::to_string(c.row);
}

// Every control's value by name; with states, also whether it is enabled and visible.
std::map<std::string, std::string> valuesOf(const PersonForm& form, bool withStates = false)
{
    std::map<std::string, std::string> values;
    // Called once per control with its own type, so overload resolution picks the fitting render.
    // Members of a control group arrive under names such as "txtMental(3)".
    form.forEachControl([&](std::string_view name, const auto& control) {
        std::string value = render(control);
        // Decided at compile time for each control type: one without an enabled member skips this
        // part and keeps its bare value.
        if constexpr (requires { control.enabled; })
            if (withStates)
                value += std::string(control.enabled ? " enabled" : " disabled")
                    + (control.visible ? " visible" : " hidden");
        values[std::string(name)] = value;
    });
    return values;
}

using Expected = std::vector<std::pair<std::string, std::string>>;

void expectControls(const PersonForm& form, const Expected& expected)
{
    const auto values = valuesOf(form);
    for (const auto& [name, value] : expected) {
        const auto found = values.find(name);
        // A misspelt or renamed control has to fail the test instead of being passed over; the
        // remaining controls are still compared.
        if (found == values.end())
            ADD_FAILURE() << "no control " << name;
        else
            EXPECT_EQ(found->second, value) << name;
    }
}

std::string dec(std::int64_t v) { return std::to_string(v); }
// Builds the name a group member has in forEachControl: "txtAtt" and 3 give "txtAtt(3)".
std::string indexed(const std::string& name, int k) { return name + "(" + std::to_string(k) + ")"; }
std::string rows(const std::vector<std::string>& texts)
{
    // Goes through a fresh ListBox, so the expected string carries the default selection of an
    // untouched list.
    ListBox list;
    list.rows = texts;
    return render(list);
}

std::int32_t s32(const std::uint8_t* record, int offset)
{
    const auto* p = record + offset;
    // The low byte comes first, whatever the byte order of the machine. The bytes are widened to
    // unsigned before the shift, since a high byte of 128 or more would overflow a signed int.
    // Four bytes of 255 give -1, the mark for no record.
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                        | std::uint32_t(p[3]) << 24);
}
std::int16_t s16(const std::uint8_t* record, int offset)
{
    // Bytes 208 and 7 give 208 + 7 * 256 = 2000. The cast back to 16 bits restores the sign, so
    // two bytes of 255 give -1.
    return std::int16_t(record[offset] | record[offset + 1] << 8);
}

// The month and day of a BirthDay by the month-start table of a common year, one day later from March on in a
// leap ReferenceYear.
std::pair<int, int> monthAndDay(int birthDay, int birthYear)
{
    // birthDay counts from 0, and the leap test uses the year after birthYear. Day 59 with 1980
    // looks at 1981, a common year: March starts at 59, which gives 1 March. With 1979 it looks at
    // 1980, a leap year: March starts at 60, so the search stops at February and gives 59 - 31 + 1
    // = 29.
    const int ref = birthYear + 1;
    const bool leap = (ref % 4 == 0 && ref % 100 != 0) || ref % 400 == 0;
    const int commonStarts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int month = 12;
    // Walks back from December to the last month that has started. birthDay must not be negative:
    // January's start of 0 is what ends the loop.
    while (commonStarts[month - 1] + (leap && month >= 3) > birthDay)
        --month;
    return {month, birthDay - commonStarts[month - 1] - (leap && month >= 3) + 1};
}

class PersonFormTest : public OpenSampleSaveTest {
protected:
    // As the window starts: loaded, then activated, which fills the reference lists.
    void start()
    {
        // load has to come first, as activate fills the lists from the loaded workspace; the
        // selectors get their rows from these lists.
        main.load(log);
        main.activate();
    }

    // A search for the number lists the person; a click on the row shows them.
    void show(std::int32_t staff)
    {
        main.search(staffSearchText(staff), log);
        // Stops here if another person heads the results; the click on row 0 would otherwise show
        // the wrong record.
        ASSERT_EQ(main.results().staffAt(0), staff);
        main.showPerson(0);
    }

    // Record k of a directory entry, straight from the save's bytes.
    const std::uint8_t* record(int entry, int length, std::int64_t k) const
    {
        // Points into the original bytes, so it does not see later patches. The caller must pass
        // an index inside the table, since none is checked here.
        return original.data() + entryOf(original, entry).offset + k * length;
    }
    const std::uint8_t* staffRecord(std::int32_t k) const { return record(17, 110, k); }
    std::int64_t recordsIn(int entry, int length) const { return entryOf(original, entry).size / length; }

    std::string nameIn(int entry, std::int32_t index) const
    {
        // An index of -1, or one past the table, means the person has no such name, and the box is
        // expected to stay empty.
        if (index < 0 || index >= recordsIn(entry, 60))
            return "";
        return std::string(fieldText(record(entry, 60, index), 51));
    }
    std::string clubName(std::int32_t c) const { return std::string(fieldText(record(7, 581, c) + 4, 51)); }
    std::string row(std::int64_t value, std::int64_t rowCount) const
    {
        // A value outside the list selects nothing. With 17 rows, 16 gives "16", while 17 and -1
        // both give "-1".
        return dec(value >= 0 && value < rowCount ? value : -1);
    }
    std::string nationRow(std::int32_t nation) const
    {
        // A nation takes two steps: the index picks a nation record, and the number in its first
        // four bytes is the row to select.
        if (nation < 0 || nation >= facts.nations)
            return "-1";
        return row(s32(record(15, 290, nation), 0), facts.nations);
    }

    std::int32_t firstStaff(const std::function<bool(const std::uint8_t*)>& wanted) const
    {
        // Judges the original bytes, so a person patched earlier in a test is still found by the
        // old values. If nobody fits, the test is marked failed and index 0 lets it run on.
        for (std::int32_t k = 0; k < facts.staff; ++k)
            if (wanted(staffRecord(k)))
                return k;
        ADD_FAILURE() << "the sample world lacks a person this test needs";
        return 0;
    }

    Expected staffBoxes(std::int32_t k) const
    {
        const std::uint8_t* r = staffRecord(k);
        const auto [month, day] = monthAndDay(s16(r, 16), s16(r, 18));
        // Fourteen or more stored values share a list of five rows: 0 to 3 have a row each, 4 to 7
        // join row 3, and higher ones take row 4. A status of 5 gives row 3, and 8 gives row 4.
        const std::uint8_t status = r[94];
        Expected e = {
            {"lblID", dec(s32(r, 0))},
            {"txtFirstname", nameIn(3, s32(r, 4))},
            {"txtSurname", nameIn(4, s32(r, 8))},
            {"txtCommon", nameIn(5, s32(r, 12))},
            {"txtFirstnamid", dec(s32(r, 4))},
            {"txtsurnameid", dec(s32(r, 8))},
            {"txtIntGoals", dec(r[35])},
            {"txtCaps", dec(r[34])},
            {"txtBirthyear", dec(s16(r, 18))},
            {"txtMonth", dec(month)},
            {"txtDay", dec(day)},
            {"cmbClass", row(r[61], 17)},
            {"cmbClassification", row(r[95], 7)},
            {"cmbPlaysin", dec(status <= 3 ? status : status <= 7 ? 3 : 4)},
            {"cmbnations", nationRow(s32(r, 26))},
            {"cmbnations2", nationRow(s32(r, 30))},
            {"cmbClub", row(s32(r, 57), facts.clubs)},
            {"chkEuroSquadFlag", r[109] != 0 ? "ticked" : "unticked"},
        };
        // Eight single bytes, at offsets 86 to 93, directly before the status byte at 94.
        for (int m = 0; m < 8; ++m)
            e.push_back({indexed("txtMental", m), dec(r[86 + m])});
        return e;
    }

    Expected playerBoxes(std::int32_t k) const
    {
        // The player record is found through the index at offset 97 of the staff record, so k has
        // to be a player.
        const std::uint8_t* p = record(20, 70, s32(staffRecord(k), 97));
        Expected e;
        // In box order, which is not record order: box 3 shows the value at 13 and box 4 the one
        // at 11.
        const int ratings[5] = {5, 7, 9, 13, 11};
        for (int b = 0; b < 5; ++b)
            e.push_back({indexed("txtRatings", b), dec(s16(p, ratings[b]))});
        // The first eight boxes interleave in the record. Boxes 0 to 3 take the odd offsets 15 to
        // 21, boxes 4 to 7 the even ones 16 to 22, and the last four follow in a row from 23.
        const int positions[12] = {15, 17, 19, 21, 16, 18, 20, 22, 23, 24, 25, 26};
        for (int b = 0; b < 12; ++b)
            e.push_back({indexed("txtPosition", b), dec(p[positions[b]])});
        // Covers offsets 27 to 68; the byte after them, the last of the 70, is morale.
        for (int n = 0; n < 42; ++n)
            e.push_back({indexed("txtAtt", n), dec(p[27 + n])});
        e.push_back({"txtMorale", dec(p[69])});
        return e;
    }

    Expected nonPlayerBoxes(std::int32_t k) const
    {
        const std::uint8_t* r = staffRecord(k);
        // The index at offset 105 leads to the non-player record, so k must be a person who has
        // one.
        const std::uint8_t* n = record(19, 68, s32(r, 105));
        // National teams are numbered after the clubs, so the row is this value less the number of
        // clubs: clubs + 2 selects row 2. A club's own number comes out negative and selects
        // nothing.
        const std::int32_t team = s32(r, 36);
        Expected e = {
            {"txtMorale", "NA"},
            {"cmbNatTeam", team == -1 ? "-1" : row(std::int64_t{team} - facts.clubs, facts.nations)},
            {"cmbNatJob", row(r[40], 17)},
            {"cmbFormation", row(n[67], 10)},
        };
        // The last two are swapped against the record here too: box 3 reads offset 12 and box 4
        // offset 10.
        const int ratings[5] = {4, 6, 8, 12, 10};
        for (int b = 0; b < 5; ++b)
            e.push_back({indexed("txtRatings", b), dec(s16(n, ratings[b]))});
        for (int a = 0; a < 21; ++a)
            e.push_back({indexed("txtStaffAtt", a), dec(n[14 + a])});
        return e;
    }

    Expected preferenceLists(std::int32_t k) const
    {
        const std::int32_t index = s32(staffRecord(k), 101);
        // A person without a preference record still gets three "Empty" rows in each of the four
        // lists.
        if (index < 0) {
            const std::string empty = rows({"Empty", "Empty", "Empty"});
            return {{"lstFavClub", empty}, {"lstDisClub", empty}, {"lstFavStaff", empty}, {"lstDisStaff", empty}};
        }
        const std::uint8_t* p = record(18, 52, index);
        // Reads three slots of four bytes from the given offset. The blocks at 4, 16, 28 and 40
        // follow each other without a gap and end at 52, the record length. Values past the end of
        // a table are not handled, so this suits the sample's own records and not patched ones.
        const auto slots = [&](int offset, bool clubs) {
            std::vector<std::string> texts;
            for (int s = 0; s < 3; ++s) {
                const std::int32_t v = s32(p, offset + 4 * s);
                texts.push_back(v < 0 ? "Empty" : clubs ? clubName(v) : std::string(ws.FullNameCache()[std::size_t(v)]));
            }
            return rows(texts);
        };
        return {{"lstFavClub", slots(4, true)},
                {"lstDisClub", slots(16, true)},
                {"lstFavStaff", slots(28, false)},
                {"lstDisStaff", slots(40, false)}};
    }

    std::array<std::int32_t, 50> squadOf(std::int32_t club) const
    {
        std::array<std::int32_t, 50> places;
        // Fifty places of four bytes each, from offset 215 to 414 of the club record.
        for (int k = 0; k < 50; ++k)
            places[std::size_t(k)] = s32(record(7, 581, club), 215 + 4 * k);
        return places;
    }

    // Changes bytes of a stored record in place, at the record's own offsets.
    template <class R>
    void patch(std::int64_t k, int offset, std::int64_t value, int width)
    {
        // Reads the whole record, changes some bytes and writes it back, so its other fields keep
        // their values. The component file changes; original does not.
        auto r = ws.read<R>(k);
        ASSERT_TRUE(r.has_value());
        // Low byte first. The conversion to unsigned makes negative values work: -1 with a width
        // of 4 stores four bytes of 255.
        for (int b = 0; b < width; ++b)
            r->bytes[std::size_t(offset + b)] = std::uint8_t(std::uint64_t(value) >> (8 * b));
        ASSERT_TRUE(ws.write(k, *r));
    }

    MainForm main{ws, shell::InitialSearchText};
    MessageLog log;
    // Both references point into main and so have to be declared after it.
    const PersonForm& form = main.person();
    const PersonControls& controls = main.person().controls();
};

// Index 0 counts as a player; a negative index means there is no player record.
bool isPlayer(const std::uint8_t* r) { return s32(r, 97) >= 0; }

TEST_F(PersonFormTest, ShowsAPlayerAsHisRecordsHoldHim)
{
    start();
    EXPECT_FALSE(main.playerMenuEnabled());
    EXPECT_FALSE(main.updateEnabled());
    // Asks for a player with a club, a preference record and a nation, so that the comparisons
    // meet real values and not just empty selections.
    const std::int32_t k = firstStaff([](const std::uint8_t* r) {
        return isPlayer(r) && s32(r, 57) >= 0 && s32(r, 101) >= 0 && s32(r, 26) >= 0;
    });
    show(k);

    EXPECT_TRUE(main.playerMenuEnabled());
    EXPECT_TRUE(main.updateEnabled());
    expectControls(form, staffBoxes(k));
    expectControls(form, playerBoxes(k));
    expectControls(form, preferenceLists(k));
    expectControls(form, {{"picPlayer", "shown"}, {"fraPosition", "shown"}, {"PicStaffAtt", "hidden"}});
    EXPECT_TRUE(controls.chkEuroSquadFlag.visible);

    const std::int32_t club = s32(staffRecord(k), 57);
    EXPECT_EQ(form.CurrentClubIndex(), club);
    EXPECT_EQ(form.CurrentSquad(), squadOf(club));
    EXPECT_EQ(controls.cmdListSquad.caption, "List " + clubName(club) + " Squad");
    EXPECT_TRUE(controls.cmdListSquad.enabled);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(PersonFormTest, ANonPlayerUsesTheStaffPanelAndLeavesThePlayerBoxesAsTheyWere)
{
    start();
    const std::int32_t player = firstStaff(isPlayer);
    const std::int32_t nonPlayer = firstStaff([](const std::uint8_t* r) { return !isPlayer(r) && s32(r, 36) >= 0; });
    // The player comes first to put known values into the player boxes, which the non-player must
    // leave alone.
    show(player);
    const auto playerValues = valuesOf(form);

    show(nonPlayer);
    expectControls(form, staffBoxes(nonPlayer));
    expectControls(form, nonPlayerBoxes(nonPlayer));
    expectControls(form, preferenceLists(nonPlayer));
    expectControls(form, {{"picPlayer", "hidden"}, {"fraPosition", "hidden"}, {"PicStaffAtt", "shown"}});
    EXPECT_FALSE(controls.chkEuroSquadFlag.visible);
    for (const auto& [name, value] : valuesOf(form)) {
        // Ratings and morale are left out because both kinds of person use these boxes.
        if (name.starts_with("txtAtt(") || name.starts_with("txtPosition(")) {
            EXPECT_EQ(value, playerValues.at(name)) << name;
        }
    }

    const auto nonPlayerValues = valuesOf(form);
    // A different player from the first, so boxes still holding the earlier values would not pass
    // as freshly filled.
    const std::int32_t nextPlayer =
        firstStaff([&](const std::uint8_t* r) { return isPlayer(r) && s32(r, 0) > player; });
    show(nextPlayer);
    expectControls(form, playerBoxes(nextPlayer));
    EXPECT_TRUE(controls.chkEuroSquadFlag.visible);
    for (const auto& [name, value] : valuesOf(form)) {
        // The reverse check: these controls belong to non-players and have to keep what the last
        // one put there.
        const bool staffPanel = name.starts_with("txtStaffAtt(") || name == "cmbNatTeam" || name == "cmbNatJob"
            || name == "cmbFormation";
        if (staffPanel) {
            EXPECT_EQ(value, nonPlayerValues.at(name)) << name;
        }
    }
}

TEST_F(PersonFormTest, PlayerIndexZeroIsAPlayer)
{
    start();
    // A test for an index above 0 would take this person for a non-player and show the wrong
    // panel.
    const std::int32_t k = firstStaff([](const std::uint8_t* r) { return s32(r, 97) == 0; });
    show(k);
    EXPECT_TRUE(controls.picPlayer.visible);
    EXPECT_FALSE(controls.PicStaffAtt.visible);
    expectControls(form, playerBoxes(k));
}

TEST_F(PersonFormTest, AFreeAgentHasNoClubNoSquadAndNoSquadButton)
{
    start();
    // Shown first so that a club, squad or caption that is not reset would be noticed on the free
    // agent.
    show(firstStaff([](const std::uint8_t* r) { return isPlayer(r) && s32(r, 57) >= 0; }));
    ASSERT_NE(form.CurrentClubIndex(), -1);

    show(firstStaff([](const std::uint8_t* r) { return s32(r, 57) == -1; }));
    EXPECT_EQ(controls.cmbClub.row, -1);
    EXPECT_EQ(form.CurrentClubIndex(), -1);
    std::array<std::int32_t, 50> empty;
    empty.fill(-1);
    EXPECT_EQ(form.CurrentSquad(), empty);
    EXPECT_EQ(controls.cmdListSquad.caption, "List Squad");
    EXPECT_FALSE(controls.cmdListSquad.enabled);
}

TEST_F(PersonFormTest, TheSquadButtonNamesTheClubWithNothingElseBetween)
{
    const std::int32_t k = firstStaff([](const std::uint8_t* r) { return s32(r, 57) >= 0; });
    const std::int32_t club = s32(staffRecord(k), 57);
    const std::string rovers = "Rovers";
    // Writes the whole field, with zeros after the six letters, so nothing of the old name remains
    // behind "Rovers". It happens before start, so the club list is filled with the new name.
    for (int b = 0; b < 51; ++b)
        patch<ClubRecord>(club, 4 + b, b < int(rovers.size()) ? rovers[std::size_t(b)] : 0, 1);
    start();
    show(k);
    EXPECT_EQ(controls.cmdListSquad.caption, "List Rovers Squad");
}

TEST_F(PersonFormTest, SquadStatusShowsItsListPosition)
{
    start();
    const std::int32_t k = firstStaff(isPlayer);
    // The index is the stored status and the entry the row it must select. The loop covers 0 to
    // 13, and 255, the highest value of a byte, is checked after it.
    const int positions[] = {0, 1, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};
    for (int status = 0; status < int(std::size(positions)); ++status) {
        patch<StaffRecord>(k, 94, status, 1);
        show(k);
        EXPECT_EQ(controls.cmbPlaysin.row, positions[status]) << "SquadStatus " << status;
    }
    patch<StaffRecord>(k, 94, 255, 1);
    show(k);
    EXPECT_EQ(controls.cmbPlaysin.row, 4);
}

TEST_F(PersonFormTest, AValueBeyondItsListSelectsNothing)
{
    start();
    const std::int32_t player = firstStaff([](const std::uint8_t* r) { return isPlayer(r) && s32(r, 57) >= 0; });
    const std::int32_t nonPlayer = firstStaff([](const std::uint8_t* r) { return !isPlayer(r); });
    struct Case {
        std::int32_t staff;
        int offset;
        std::int64_t value;
        int width;
        const char* control;
        int row;
    };
    const std::int32_t clubs = facts.clubs, nations = facts.nations;
    // Values on both sides of a limit: with 17 classes, 16 is the last row and 17 the first one
    // beyond. For the national team, clubs - 1 lies just below the range and clubs + nations just
    // past it.
    const Case cases[] = {
        {player, 61, 17, 1, "cmbClass", -1},
        {player, 61, 16, 1, "cmbClass", 16},
        {player, 95, 7, 1, "cmbClassification", -1},
        {player, 26, nations, 4, "cmbnations", -1},
        {player, 30, -3, 4, "cmbnations2", -1},
        {player, 57, clubs, 4, "cmbClub", -1},
        {nonPlayer, 36, clubs + nations, 4, "cmbNatTeam", -1},
        {nonPlayer, 36, clubs - 1, 4, "cmbNatTeam", -1},
        {nonPlayer, 36, clubs + 2, 4, "cmbNatTeam", 2},
        {nonPlayer, 40, 17, 1, "cmbNatJob", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + dec(c.value));
        // Patches stay in place from one case to the next, so a case looks at its own control
        // alone.
        patch<StaffRecord>(c.staff, c.offset, c.value, c.width);
        show(c.staff);
        expectControls(form, {{c.control, dec(c.row)}});
    }
    // The club stored beyond the club list leaves the person without a club to list.
    show(player);
    // The club case above left this player with a club index equal to the club count, one past the
    // last.
    EXPECT_EQ(form.CurrentClubIndex(), -1);
    EXPECT_FALSE(controls.cmdListSquad.enabled);

    // The list has ten formations, so 10 is the first value without a row.
    patch<NonPlayerRecord>(s32(staffRecord(nonPlayer), 105), 67, 10, 1);
    show(nonPlayer);
    EXPECT_EQ(controls.cmbFormation.row, -1);
}

TEST_F(PersonFormTest, ARecordThatCannotBeReadEmptiesOnlyItsOwnBoxes)
{
    start();
    const std::int32_t first = firstStaff(isPlayer);
    const std::int32_t k = firstStaff([&](const std::uint8_t* r) { return isPlayer(r) && s32(r, 0) > first; });
    // No player or preference record has this index, so both reads fail while the staff record
    // itself can still be read.
    patch<StaffRecord>(k, 97, 1'000'000, 4);
    patch<StaffRecord>(k, 101, 1'000'000, 4);
    // Fills the player boxes with another player's values; without this, boxes that were not
    // cleared would be empty anyway and the test would prove nothing.
    show(first);
    show(k);

    Expected empty;
    // Only the names are taken from the first player's boxes; the expected text is empty
    // throughout.
    for (const auto& [name, value] : playerBoxes(first))
        empty.push_back({name, ""});
    expectControls(form, empty);
    // A record that cannot be read leaves the list without rows, unlike a person without a record,
    // who gets three "Empty" rows.
    expectControls(form, {{"lstFavClub", rows({})}, {"lstFavStaff", rows({})}});
    expectControls(form, {{"lblID", dec(k)}, {"txtCaps", dec(staffRecord(k)[34])}});
    // The index is not negative, so the person still counts as a player although the record cannot
    // be read.
    EXPECT_TRUE(controls.picPlayer.visible);
    EXPECT_TRUE(log.messages().empty());

    // Nobody at all: every box of the table shows nothing.
    main.person().ShowPerson(facts.staff);
    for (const auto& [name, value] : valuesOf(form)) {
        if (name.starts_with("txt") || name == "lblID") {
            EXPECT_EQ(value, "") << name;
        } else if (name.starts_with("cmb")) {
            EXPECT_EQ(value, "-1") << name;
        }
    }
    EXPECT_FALSE(controls.chkEuroSquadFlag.checked);
    EXPECT_EQ(form.CurrentClubIndex(), -1);
    EXPECT_FALSE(controls.cmdListSquad.enabled);
}

TEST_F(PersonFormTest, NamesOfThePersonBeforeDoNotCarryOver)
{
    start();
    const std::int32_t nicknamed = firstStaff([](const std::uint8_t* r) { return s32(r, 12) >= 0; });
    // Leaves out the first three records, whose names are special cases in the sample; records 0
    // and 1 are looked at separately below.
    const std::int32_t plain = firstStaff([&](const std::uint8_t* r) { return s32(r, 12) == -1 && s32(r, 0) > 2; });
    show(nicknamed);
    ASSERT_FALSE(controls.txtCommon.text.empty());
    show(plain);
    EXPECT_EQ(controls.txtCommon.text, "");

    show(0); // a forename of 51 bytes without NUL, then none at all
    EXPECT_EQ(controls.txtFirstname.text, std::string(51, 'W'));
    show(1);
    EXPECT_EQ(controls.txtFirstname.text, "");
    EXPECT_EQ(controls.txtFirstnamid.text, "-1");
}

TEST_F(PersonFormTest, PreferenceSlotsShowNamesEmptyOrUnknownIndexes)
{
    start();
    const std::int32_t k = firstStaff([](const std::uint8_t* r) { return s32(r, 101) >= 0; });
    const std::int32_t without = firstStaff([](const std::uint8_t* r) { return s32(r, 101) < 0; });
    const std::int32_t p = s32(staffRecord(k), 101);
    // In record order: three favourite clubs, three disliked clubs, three favourite people, three
    // disliked people. Any negative number, such as -5, means an empty slot. The club count is one
    // past the last club, so it has no name and has to appear as an unknown index.
    const std::int32_t slots[12] = {3, -5, facts.clubs, -1, -1, -1, 0, facts.staff + 7, -1, 2, -1, -1};
    for (int s = 0; s < 12; ++s)
        patch<PreferencesRecord>(p, 4 + 4 * s, slots[s], 4);

    show(k);
    const auto name = [&](std::size_t k) { return std::string(ws.FullNameCache()[k]); };
    expectControls(form, {
        {"lstFavClub", rows({clubName(3), "Empty", "(unknown " + dec(facts.clubs) + ")"})},
        {"lstDisClub", rows({"Empty", "Empty", "Empty"})},
        {"lstFavStaff", rows({name(0), "(unknown " + dec(facts.staff + 7) + ")", "Empty"})},
        {"lstDisStaff", rows({name(2), "Empty", "Empty"})},
    });

    // Follows a person with filled slots, so names left over in the lists would be found.
    show(without);
    const std::string empty = rows({"Empty", "Empty", "Empty"});
    for (const char* list : {"lstFavClub", "lstDisClub", "lstFavStaff", "lstDisStaff"})
        expectControls(form, {{list, empty}});
}

TEST_F(PersonFormTest, NoMatchesOrNoRowOnlyEnablesThePlayerFunctionsMenu)
{
    start();
    // Taken with the states, so a control that is merely enabled or shown by the click counts as a
    // change too.
    const auto before = valuesOf(form, true);
    main.showPerson(-1);
    EXPECT_TRUE(main.playerMenuEnabled());
    EXPECT_FALSE(main.updateEnabled());
    EXPECT_EQ(valuesOf(form, true), before);

    main.search("qqqqqq", log);
    // The notice takes up a row of the list but stands for nobody, so a click on it must not be
    // read as choosing a person.
    ASSERT_EQ(main.results().rows(), std::vector<std::string>{"No Matches"});
    main.showPerson(0);
    EXPECT_FALSE(main.updateEnabled());
    EXPECT_EQ(valuesOf(form, true), before);

    // The same click again with a person on display: the controls, the club and the squad must all
    // stay as they were.
    show(firstStaff([](const std::uint8_t* r) { return s32(r, 57) >= 0; }));
    const auto shown = valuesOf(form, true);
    const auto club = form.CurrentClubIndex();
    const auto squad = form.CurrentSquad();
    main.search("qqqqqq", log);
    main.showPerson(0);
    EXPECT_EQ(valuesOf(form, true), shown);
    EXPECT_EQ(form.CurrentClubIndex(), club);
    EXPECT_EQ(form.CurrentSquad(), squad);
}

TEST_F(PersonFormTest, ShowingWritesNothing)
{
    start();
    // Copies of the component files before a person is shown, compared once the different kinds of
    // person have been through.
    std::map<std::string, Bytes> files;
    for (const auto& p : ws.CreatedFiles())
        files[p.string()] = readFile(p);
    // A player, a non-player and somebody without a club, since each fills the pane in a different
    // way. The index past the last person is added after them.
    for (const auto& wanted : std::initializer_list<std::function<bool(const std::uint8_t*)>>{
             isPlayer, [](const std::uint8_t* r) { return !isPlayer(r); },
             [](const std::uint8_t* r) { return s32(r, 57) == -1; }})
        show(firstStaff(wanted));
    main.person().ShowPerson(facts.staff);
    for (const auto& [path, bytes] : files)
        EXPECT_EQ(readFile(path), bytes) << path;
    EXPECT_EQ(readFile(savePath), original);
}

// The windows bind widgets by these names and the command line reports them; none may change.
TEST_F(PersonFormTest, ControlsKeepTheirNamesOrderAndStartingStates)
{
    std::vector<std::string> expected = {"lblID", "txtFirstname", "txtSurname", "txtCommon", "txtFirstnamid",
                                         "txtsurnameid", "txtIntGoals", "txtCaps", "txtBirthyear", "txtMonth",
                                         "txtDay"};
    const auto group = [&](const std::string& name, int count) {
        for (int k = 0; k < count; ++k)
            expected.push_back(indexed(name, k));
    };
    group("txtMental", 8);
    for (const char* name : {"cmbClass", "cmbClassification", "cmbPlaysin", "cmbnations", "cmbnations2", "cmbClub",
                             "chkEuroSquadFlag"})
        expected.push_back(name);
    group("txtRatings", 5);
    group("txtPosition", 12);
    group("txtAtt", 42);
    for (const char* name : {"txtMorale", "cmbNatTeam", "cmbNatJob", "cmbFormation"})
        expected.push_back(name);
    group("txtStaffAtt", 21);
    for (const char* name : {"fraPosition", "picPlayer", "PicStaffAtt", "cmdListSquad", "lstFavClub", "lstDisClub",
                             "lstFavStaff", "lstDisStaff", "Frame1", "Frame2", "cmbClubs", "cmbPlayers", "cmdSearClub",
                             "cmdSearPlayr", "cmdSet2", "cmdSet", "lstMatches", "fraAbility", "fraMental",
                             "cmdPlayer20", "cmdPlayer127", "cmdPlayer1", "cmdMent20", "cmdMent127", "cmdMent1",
                             "cmdStaff20", "cmdStaff127", "cmdStaff1", "cmdRatingsMax", "cmdratingsMin"})
        expected.push_back(name);
    std::vector<std::string> names;
    form.forEachControl([&](std::string_view name, const auto&) { names.emplace_back(name); });
    // Compares whole sequences, so a control that is moved, missing or listed twice fails as well
    // as a renamed one.
    EXPECT_EQ(names, expected);

    const auto states = valuesOf(form, true);
    // The value comes first and the states follow after a blank, so an empty text box starts with
    // that blank. The list names a selection of controls, not the full set.
    const Expected starting = {
        {"lblID", " enabled hidden"},           {"txtFirstnamid", " enabled hidden"},
        {"txtsurnameid", " enabled hidden"},    {"txtFirstname", " disabled visible"},
        {"txtSurname", " disabled visible"},    {"txtCommon", " disabled visible"},
        {"cmbClass", "-1 disabled visible"},    {"cmbClassification", "-1 disabled visible"},
        {"cmbPlaysin", "-1 disabled visible"},  {"cmbClub", "-1 disabled visible"},
        {"cmbnations", "-1 enabled visible"},   {"cmdListSquad", "List Squad disabled visible"},
        {"lstFavClub", rows({"Empty", "Empty", "Empty"}) + " enabled visible"},
        {"lstDisStaff", rows({"Empty", "Empty", "Empty"}) + " enabled visible"},
        {"cmbClubs", "-1 enabled hidden"},      {"cmbPlayers", "-1 enabled hidden"},
        {"cmdSearClub", "Search enabled hidden"}, {"cmdSearPlayr", "Search enabled hidden"},
        {"cmdSet2", "Update Team Preferences enabled hidden"},
        {"cmdSet", "Update Player/Staff Preferences enabled hidden"},
        {"lstMatches", rows({}) + " enabled visible"},
        {"cmdPlayer20", "Set All to 20 enabled visible"}, {"cmdPlayer127", "Set All To 127 enabled visible"},
        {"cmdMent1", "Set All To 1 enabled visible"},     {"cmdRatingsMax", "Set All To Maximun enabled visible"},
        {"cmdratingsMin", "Set All to Minimum enabled visible"},
    };
    // The text of a selector is not part of its rendered value, which holds just the row, so it is
    // checked on its own.
    EXPECT_EQ(controls.cmbClubs.text, settings::ClubSelectorText);
    EXPECT_EQ(controls.cmbPlayers.text, settings::PersonSelectorText);
    // at() throws for an unknown name, so a wrong entry in the list fails the test.
    for (const auto& [name, state] : starting)
        EXPECT_EQ(states.at(name), state) << name;
}

} // namespace
} // namespace velmora::test
