/*
 * Edits a person through the form's controls, commits, and compares the stored bytes with a
 * snapshot taken beforehand. The usual path is to pick a person whose stored values suit the case,
 * take the snapshot, show the person, change boxes or selectors, call commitPerson and pass
 * expectOnly the full list of writes. A byte changed outside that list therefore fails a test just
 * as a missing write does. Failures are counted through the message log, and club moves are
 * checked in the club records as well as the person's own.
 */
#include "person_editor_test_support.h"

#include "build_settings.h"
#include "records/cp1252.h"

#include <functional>
#include <string>

namespace velmora::test {
namespace {

using enum Component;

// Failed steps share this one text, so the tests tell how many steps failed by counting its copies
// in the log.
const std::string UpdateError = std::string("Error updating player/staff. For bug reports, email ")
    + settings::SupportEmail;

// Turns person and club indexes into byte positions within the record files, and finds people
// whose stored state makes the expected writes predictable.
class CommitPersonTest : public PersonEditorTest {
protected:
    std::int64_t staffPos(std::int32_t k, int offset) const { return std::int64_t(k) * StaffLength + offset; }
    // A player's attributes sit in another file, under the record index stored at offset 97 of the
    // staff record. The staff index k itself must not be used as the player index.
    std::int64_t playerPos(std::int32_t k, int offset) const
    {
        return staffAt(k, 97, 4) * PlayerLength + offset;
    }
    // Same indirection as for players, but the record index comes from offset 105 of the staff
    // record.
    std::int64_t nonPlayerPos(std::int32_t k, int offset) const
    {
        return staffAt(k, 105, 4) * NonPlayerLength + offset;
    }
    // A squad is 50 places of 4 bytes starting at offset 215 of the club record. Place 20, for
    // example, is at 215 + 80 = 295, and the last place, 49, at 411.
    std::int64_t squadPos(std::int32_t club, int place) const
    {
        return std::int64_t(club) * ClubLength + 215 + 4 * place;
    }
    std::int64_t managerPos(std::int32_t club) const { return std::int64_t(club) * ClubLength + 207; }

    TextBox& box(const std::string& name) { return *findControl<TextBox>(person(), name); }

    // Fetches the club file anew on each call, so the result shows the squad at that moment. Call
    // it before a commit to learn a place which that commit will empty.
    std::vector<std::int32_t> squadOf(std::int32_t club) const
    {
        const Bytes clubs = file(Club);
        std::vector<std::int32_t> places;
        for (int k = 0; k < 50; ++k)
            places.push_back(loadLE<std::int32_t>(clubs.data() + squadPos(club, k)));
        return places;
    }
    // Gives the first place holding the person, even when a later one holds him too, or -1 when
    // none does.
    int placeOf(std::int32_t club, std::int32_t staff) const
    {
        const auto places = squadOf(club);
        const auto found = std::find(places.begin(), places.end(), staff);
        return found == places.end() ? -1 : int(found - places.begin());
    }

    // A player with a club who holds a place in its squad and is not registered as 1.
    std::int32_t clubPlayer()
    {
        // A commit turns registration 1 into 2, which would add a write to the expected list, so
        // the person must be registered as 0. Holding a squad place ensures that leaving the club
        // has a place to empty.
        return firstStaff([&](std::int32_t k) {
            const auto club = staffAt(k, 57, 4);
            return isPlayer(k) && club >= 0 && staffAt(k, 109, 1) == 0 && placeOf(std::int32_t(club), k) >= 0;
        });
    }
    // Wraps round at the end, so the last club is followed by club 0. The result differs from the
    // argument as long as there are at least two clubs.
    std::int32_t otherClub(std::int64_t club) const { return std::int32_t((club + 1) % facts.clubs); }
    std::int32_t managerOf(std::int32_t club) { return std::int32_t(at(Club, managerPos(club), 4)); }
    // A manager (Job 5) whom his club names as its manager, not registered as 1.
    std::int32_t clubManager()
    {
        // Both directions of the link are checked, the person's club and the club's manager,
        // because a move is expected to rewrite both.
        return firstStaff([&](std::int32_t s) {
            const auto club = staffAt(s, 57, 4);
            return staffAt(s, 61, 1) == 5 && club >= 0 && managerOf(std::int32_t(club)) == s && staffAt(s, 109, 1) != 1;
        });
    }
};

TEST_F(CommitPersonTest, CommittingEveryoneUnchangedOnlyTurnsRegistrationOneIntoTwo)
{
    // Taken once before the loop, so the comparison at the end covers the commits of all people
    // together, including any that touched somebody else's record.
    const auto before = snapshot();
    std::vector<Write> registrations;
    int players = 0, nonPlayers = 0;
    for (std::int32_t k = 0; k < facts.staff; ++k) {
        (isPlayer(k) ? players : nonPlayers)++;
        // Expected writes are derived from the snapshot: registration 1 becomes 2 in its single
        // byte, and people with other values must add nothing.
        if (before.at(Staff)[std::size_t(staffPos(k, 109))] == 1)
            registrations.push_back({Staff, staffPos(k, 109), 1, 2});
        show(k);
        main->commitPerson(log);
    }
    // These three checks keep the test from passing on a sample that lacks players, non-players or
    // anyone registered as 1.
    ASSERT_GT(players, 0);
    ASSERT_GT(nonPlayers, 0);
    ASSERT_FALSE(registrations.empty());
    EXPECT_TRUE(log.messages().empty());
    expectOnly(before, registrations);
    // The changed flag is set although no club record differs; the save button and the exit
    // caption must show unsaved changes too.
    EXPECT_TRUE(ws->dirtyFlags().ClubsChanged);
    EXPECT_TRUE(main->saveEnabled());
    EXPECT_STREQ(main->exitCaption(), "&Exit Without Saving");
}

// The boxes of the shown person as the case wants them, and the bytes that must then change.
struct EditCase {
    const char* name;
    bool player;
    // Runs after the person is shown, since showing fills the boxes from the stored record and
    // would overwrite the edit.
    std::function<void(PersonForm&)> edit;
    // Position within the person's record of each change; width; value.
    struct Change {
        Component file;
        int offset, width;
        std::int64_t value;
    };
    std::vector<Change> changes;
};

TEST_F(CommitPersonTest, EachBoxWritesItsOwnBytes)
{
    // Registered as 0 and 2, so that committing changes nothing else.
    const std::int32_t player = firstStaff([&](std::int32_t k) {
        // Nation 1 and second nation 2 are what two of the cases write, so the chosen player must
        // not have them already.
        return isPlayer(k) && staffAt(k, 109, 1) == 0 && staffAt(k, 26, 4) != 1 && staffAt(k, 30, 4) != 2;
    });
    const std::int32_t nonPlayer = firstStaff([&](std::int32_t k) {
        // Excludes the values that the job and national team cases write: job 16, team clubs + 2
        // and no team (-1).
        return !isPlayer(k) && staffAt(k, 109, 1) == 2 && staffAt(k, 36, 4) != -1 && staffAt(k, 40, 1) != 16
            && staffAt(k, 36, 4) != facts.clubs + 2;
    });
    const auto text = [](const char* box, const char* value) {
        return [box, value](PersonForm& form) { findControl<TextBox>(form, box)->text = value; };
    };
    const auto date = [](const char* year, const char* month, const char* day) {
        return [=](PersonForm& form) {
            form.controls().txtBirthyear.text = year;
            form.controls().txtMonth.text = month;
            form.controls().txtDay.text = day;
        };
    };
    // Takes a pointer to the selector member, so one helper serves the nation, formation, job and
    // team selectors.
    const auto select = [](Selector PersonControls::*selector, int row) {
        return [=](PersonForm& form) { (form.controls().*selector).row = row; };
    };
    const auto tick = [](bool ticked) {
        return [=](PersonForm& form) { form.controls().chkEuroSquadFlag.checked = ticked; };
    };
    const std::int64_t clubs = facts.clubs;
    // The cases run in this order on the same two people and nothing is undone between them, so
    // each starts from what the previous ones stored. Box numbers do not follow record order:
    // rating box 3 goes to offset 13 but box 4 to offset 11, and position box 4 goes to offset 16
    // but box 1 to offset 17.
    const std::vector<EditCase> cases = {
        {"caps", true, text("txtCaps", "77"), {{Staff, 34, 1, 77}}},
        {"caps 12.5 rounds to even", true, text("txtCaps", "12.5"), {{Staff, 34, 1, 12}}},
        {"caps 13.5 rounds to even", true, text("txtCaps", "13.5"), {{Staff, 34, 1, 14}}},
        {"caps with blanks around", true, text("txtCaps", " 200 "), {{Staff, 34, 1, 200}}},
        {"international goals", true, text("txtIntGoals", "99"), {{Staff, 35, 1, 99}}},
        {"first mental", true, text("txtMental(0)", "255"), {{Staff, 86, 1, 255}}},
        {"last mental", true, text("txtMental(7)", "0"), {{Staff, 93, 1, 0}}},
        {"birth date 31 December 1975", true, date("1975", "12", "31"), {{Staff, 16, 2, 365}, {Staff, 18, 2, 1975}}},
        {"birth date running on into March", true, date("1980", "2", "30"),
         {{Staff, 16, 2, 60}, {Staff, 18, 2, 1980}}},
        {"nation", true, select(&PersonControls::cmbnations, 1), {{Staff, 26, 4, 1}}},
        {"second nation", true, select(&PersonControls::cmbnations2, 2), {{Staff, 30, 4, 2}}},
        {"registered", true, tick(true), {{Staff, 109, 1, 2}}},
        {"current ability", true, text("txtRatings(0)", "-300"), {{Player, 5, 2, -300}}},
        {"potential ability", true, text("txtRatings(1)", "32767"), {{Player, 7, 2, 32767}}},
        {"home reputation", true, text("txtRatings(2)", "9999"), {{Player, 9, 2, 9999}}},
        {"world reputation", true, text("txtRatings(3)", "8888"), {{Player, 13, 2, 8888}}},
        {"current reputation", true, text("txtRatings(4)", "7777"), {{Player, 11, 2, 7777}}},
        {"goalie", true, text("txtPosition(0)", "99"), {{Player, 15, 1, 99}}},
        {"sweeper", true, text("txtPosition(4)", "98"), {{Player, 16, 1, 98}}},
        {"defender", true, text("txtPosition(1)", "97"), {{Player, 17, 1, 97}}},
        {"free role", true, text("txtPosition(11)", "96"), {{Player, 26, 1, 96}}},
        {"acceleration", true, text("txtAtt(0)", "200"), {{Player, 27, 1, 200}}},
        {"stamina", true, text("txtAtt(33)", "201"), {{Player, 60, 1, 201}}},
        {"strength", true, text("txtAtt(34)", "202"), {{Player, 61, 1, 202}}},
        {"work rate", true, text("txtAtt(41)", "203"), {{Player, 68, 1, 203}}},
        {"morale", true, text("txtMorale", "250"), {{Player, 69, 1, 250}}},
        {"staff current ability", false, text("txtRatings(0)", "150"), {{NonPlayer, 4, 2, 150}}},
        {"staff potential ability", false, text("txtRatings(1)", "-1"), {{NonPlayer, 6, 2, -1}}},
        {"staff home reputation", false, text("txtRatings(2)", "12345"), {{NonPlayer, 8, 2, 12345}}},
        {"staff world reputation", false, text("txtRatings(3)", "23456"), {{NonPlayer, 12, 2, 23456}}},
        {"staff current reputation", false, text("txtRatings(4)", "30000"), {{NonPlayer, 10, 2, 30000}}},
        {"attacking", false, text("txtStaffAtt(0)", "200"), {{NonPlayer, 14, 1, 200}}},
        {"youngsters", false, text("txtStaffAtt(20)", "201"), {{NonPlayer, 34, 1, 201}}},
        {"formation", false, select(&PersonControls::cmbFormation, 9), {{NonPlayer, 67, 1, 9}}},
        {"job for nation", false, select(&PersonControls::cmbNatJob, 16), {{Staff, 40, 1, 16}}},
        {"national team", false, select(&PersonControls::cmbNatTeam, 2), {{Staff, 36, 4, clubs + 2}}},
        {"no national team", false, select(&PersonControls::cmbNatTeam, -1), {{Staff, 36, 4, -1}}},
        {"not registered", false, tick(false), {{Staff, 109, 1, 0}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t k = c.player ? player : nonPlayer;
        // A fresh snapshot for each case, because the changes of earlier cases are still in the
        // files.
        const auto before = snapshot();
        std::vector<Write> writes;
        bool changes = false;
        for (const auto& change : c.changes) {
            // Offsets are relative to the record, so the file decides which index applies: the
            // staff index itself, or the attribute record it refers to.
            const std::int64_t position = change.file == Staff    ? staffPos(k, change.offset)
                                        : change.file == Player ? playerPos(k, change.offset)
                                                                : nonPlayerPos(k, change.offset);
            writes.push_back({change.file, position, change.width, change.value});
            // One differing value is enough. A date case may find its year already stored and
            // still be a real test through the other field.
            changes = changes || at(change.file, position, change.width) != change.value;
        }
        // Without this, a case could pass although the commit wrote nothing, because the expected
        // bytes were there beforehand.
        ASSERT_TRUE(changes) << "the stored value already is the one the case writes";
        show(k);
        c.edit(person());
        main->commitPerson(log);
        EXPECT_TRUE(log.messages().empty());
        expectOnly(before, writes);
    }
}

TEST_F(CommitPersonTest, ATextThatIsNoValueFailsItsOwnStepOnly)
{
    // Registration 1 is ruled out for both people, as its change to 2 would show up as an
    // unexpected write in every case.
    const std::int32_t player = firstStaff([&](std::int32_t k) { return isPlayer(k) && staffAt(k, 109, 1) != 1; });
    const std::int32_t nonPlayer = firstStaff([&](std::int32_t k) { return !isPlayer(k) && staffAt(k, 109, 1) != 1; });
    struct Case {
        const char* name;
        bool player;
        // Each entry counts as one failed step, so the case with three bad boxes expects three
        // messages.
        std::vector<std::pair<const char*, const char*>> bad; // box, text
        std::function<void(PersonControls&)> select;          // leaves a selector without a row
    };
    // The numeric cases sit just outside what the field holds: 256 and -1 for the single byte of
    // caps, 32768 for a signed 16-bit ability. A bad month or day must leave the whole birth date
    // unwritten, the year included.
    const std::vector<Case> cases = {
        {"bravery 300", true, {{"txtAtt(5)", "300"}}, {}},
        {"caps not a number", true, {{"txtCaps", "abc"}}, {}},
        {"caps empty", true, {{"txtCaps", ""}}, {}},
        {"caps 256", true, {{"txtCaps", "256"}}, {}},
        {"caps -1", true, {{"txtCaps", "-1"}}, {}},
        {"ability beyond 16 bits", true, {{"txtRatings(0)", "32768"}}, {}},
        {"morale typed as a word", true, {{"txtMorale", "NA"}}, {}},
        {"position", true, {{"txtPosition(3)", "x"}}, {}},
        {"month not a number", true, {{"txtMonth", "x"}}, {}},
        {"day empty", true, {{"txtDay", ""}}, {}},
        {"three boxes", true, {{"txtCaps", "x"}, {"txtAtt(0)", "-5"}, {"txtMental(2)", "1000"}}, {}},
        {"staff attribute", false, {{"txtStaffAtt(3)", "x"}}, {}},
        {"reputation beyond 16 bits", false, {{"txtRatings(2)", "99999"}}, {}},
        {"no job for nation", false, {}, [](PersonControls& c) { c.cmbNatJob.row = -1; }},
        {"no formation", false, {}, [](PersonControls& c) { c.cmbFormation.row = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t k = c.player ? player : nonPlayer;
        const auto before = snapshot();
        // Showing the person again refills the boxes, which clears the bad texts left by the
        // previous case.
        show(k);
        for (const auto& [name, value] : c.bad)
            box(name).text = value;
        if (c.select)
            c.select(controls());
        // A good box beside the bad ones is written all the same.
        const std::int64_t caps = staffAt(k, 34, 1) == 7 ? 8 : 7;
        const bool capsBad = std::any_of(c.bad.begin(), c.bad.end(),
                                         [](const auto& b) { return std::string(b.first) == "txtCaps"; });
        // When the caps box is itself the bad one, filling in a good number would remove the error
        // under test.
        if (!capsBad)
            controls().txtCaps.text = std::to_string(caps);
        // A log per case, so that messages of earlier cases do not add to the count.
        MessageLog messages;
        main->commitPerson(messages);
        const std::size_t failures = c.bad.size() + (c.select ? 1 : 0);
        EXPECT_EQ(messages.messages(), std::vector<std::string>(failures, UpdateError));
        std::vector<Write> writes;
        if (!capsBad)
            writes.push_back({Staff, staffPos(k, 34), 1, caps});
        // An empty list is expected when caps is bad: the failed step may not leave even a partial
        // change.
        expectOnly(before, writes);
    }
}

TEST_F(CommitPersonTest, AnAttributeRecordThatCannotBeReadIsOneFailedStep)
{
    const std::int32_t k = firstStaff([&](std::int32_t s) { return isPlayer(s) && staffAt(s, 109, 1) != 1; });
    // Points the player at attribute record 1,000,000, which cannot be read. The attribute boxes
    // then fail together with a single message, not one each.
    patch<StaffRecord>(k, 97, 1'000'000, 4);
    // Taken after the patch, so that the patched index belongs to the starting state and is not
    // reported as a change.
    const auto before = snapshot();
    const std::int64_t caps = staffAt(k, 34, 1) == 9 ? 10 : 9;
    show(k);
    controls().txtCaps.text = std::to_string(caps);
    main->commitPerson(log);
    EXPECT_EQ(log.messages(), std::vector<std::string>{UpdateError});
    // The staff record is written even though the attribute step failed.
    expectOnly(before, {{Staff, staffPos(k, 34), 1, caps}});
}

TEST_F(CommitPersonTest, AFailedWriteIsAFailedStep)
{
    // Registration need not be checked here, since no write is expected to get through.
    const std::int32_t player = firstStaff([&](std::int32_t k) { return isPlayer(k); });
    const std::int32_t nonPlayer = firstStaff([&](std::int32_t k) { return !isPlayer(k); });
    const auto before = snapshot();
    for (const std::int32_t k : {player, nonPlayer}) {
        show(k);
        controls().txtCaps.text = "99";
        MessageLog messages;
        {
            // Writes fail for as long as this object lives. The inner block ends that before the
            // messages are checked and before the next person is shown.
            const FailingWrites failing;
            main->commitPerson(messages);
        }
        // The attribute record and the staff record.
        EXPECT_EQ(messages.messages(), std::vector<std::string>(2, UpdateError)) << k;
    }
    // Compared once after both people, against the snapshot from before the loop.
    expectOnly(before, {});
}

TEST_F(CommitPersonTest, WithNobodyShownTheCommitFailsAndWritesNothing)
{
    const auto before = snapshot();
    main->commitPerson(log);
    // One message for the whole commit, not one for each box of the empty form.
    EXPECT_EQ(log.messages(), std::vector<std::string>{UpdateError});
    expectOnly(before, {});
    // The flag is set even by a commit that failed and wrote nothing.
    EXPECT_TRUE(ws->dirtyFlags().ClubsChanged);
}

TEST_F(CommitPersonTest, AReleaseToNoClubEmptiesTheFirstPlaceHoldingThePerson)
{
    const std::int32_t k = clubPlayer();
    const auto club = std::int32_t(staffAt(k, 57, 4));
    const int place = placeOf(club, k);
    // Listed twice: the later place stays.
    auto places = squadOf(club);
    // Searching from the back finds the last empty place, which is overwritten to list the person
    // a second time.
    const auto last = std::find(places.rbegin(), places.rend(), -1);
    ASSERT_NE(last, places.rend());
    *last = k;
    setSquad(club, places);
    // Converts the reverse position to a normal index. With 50 places, a hit on the very last one
    // gives 50 - 0 - 1 = 49.
    const int later = int(places.rend() - last) - 1;
    // The added entry must lie behind the original, otherwise it would be the first one and the
    // commit would empty it instead.
    ASSERT_GT(later, place);

    const auto before = snapshot();
    show(k);
    controls().cmbClub.row = -1;
    main->commitPerson(log);
    EXPECT_TRUE(log.messages().empty());
    // Two writes make up the release: the first squad place and the club field at offset 57 of the
    // staff record, both set to -1.
    expectOnly(before, {{Club, squadPos(club, place), 4, -1}, {Staff, staffPos(k, 57), 4, -1}});
    EXPECT_EQ(at(Club, squadPos(club, later), 4), k);
    EXPECT_EQ(person().CurrentClubIndex(), -1);
    const auto now = squadOf(club);
    // The form's own copy of the squad must follow the stored one, with the first place emptied
    // and the later entry kept.
    EXPECT_TRUE(std::equal(now.begin(), now.end(), person().CurrentSquad().begin()));
}

TEST_F(CommitPersonTest, ASquadOf49TakesThePersonIntoItsOneEmptyPlace)
{
    const std::int32_t k = clubPlayer();
    const auto from = std::int32_t(staffAt(k, 57, 4));
    const std::int32_t to = otherClub(from);
    // Staff index 0 holds a place; an index past the last person does not.
    std::vector<std::int32_t> places(50, 5 == k ? 6 : 5);
    places[3] = 0;
    // The first index past the last person, so it refers to nobody and place 20 counts as free.
    // Place 3 with index 0 comes earlier and must be passed over.
    places[20] = facts.staff;
    setSquad(to, places);

    const auto before = snapshot();
    show(k);
    // Looked up before the commit, which empties the place.
    const int place = placeOf(from, k);
    controls().cmbClub.row = to;
    main->commitPerson(log);
    EXPECT_TRUE(log.messages().empty());
    expectOnly(before, {{Club, squadPos(from, place), 4, -1},
                        {Club, squadPos(to, 20), 4, k},
                        {Staff, staffPos(k, 57), 4, to}});
    EXPECT_EQ(person().CurrentClubIndex(), to);
    // The place number belongs to the old club's squad, and the new one holds no -1. The form
    // therefore still has the squad that was left, with his place emptied.
    EXPECT_EQ(person().CurrentSquad()[std::size_t(place)], -1);
}

TEST_F(CommitPersonTest, AFullSquadNamesItsClubAndNothingMoves)
{
    const std::int32_t k = clubPlayer();
    const auto from = std::int32_t(staffAt(k, 57, 4));
    // A name outside ASCII, so that the message shows it as the user reads it.
    const std::int32_t to = firstStaff([&](std::int32_t c) {
        if (c >= facts.clubs || c == from)
            return false;
        const std::string name = main->clubRows()[std::size_t(c)];
        // The cast is needed because plain char may be signed, in which case a byte such as 0xE9
        // would be negative and never reach 0x80.
        return std::any_of(name.begin(), name.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
    });
    // All 50 places are taken, one of them by person 0, who must count as a member and not as an
    // empty place.
    std::vector<std::int32_t> places(50, 5 == k ? 6 : 5);
    places[0] = 0;
    setSquad(to, places);

    const auto before = snapshot();
    show(k);
    controls().cmbClub.row = to;
    main->commitPerson(log);
    // Club rows hold Windows-1252 text while the message is UTF-8, so the expected name has to be
    // converted before comparing.
    EXPECT_EQ(log.messages(), std::vector<std::string>{cp1252::toUtf8(main->clubRows()[std::size_t(to)])
                                                       + "'s Squad is full!"});
    // The old squad place must survive as well: a refused move may not release the person from the
    // club he is in.
    expectOnly(before, {});
    // The form takes over the chosen club although nothing was stored, and this is why the next
    // commit sees no difference.
    EXPECT_EQ(person().CurrentClubIndex(), to);

    // The club box already matches: a second commit makes no second attempt.
    MessageLog again;
    main->commitPerson(again);
    EXPECT_TRUE(again.messages().empty());
    expectOnly(before, {});
}

TEST_F(CommitPersonTest, AManagerMovesAndTheReplacedManagerIsReleased)
{
    const std::int32_t k = clubManager();
    const auto from = std::int32_t(staffAt(k, 57, 4));
    const std::int32_t to = otherClub(from);
    const std::int32_t replaced = managerOf(to);
    // The new club must have a manager other than the moving one, or the fourth expected write,
    // the release of the replaced person, would not exist.
    ASSERT_GE(replaced, 0);
    ASSERT_NE(replaced, k);

    const auto before = snapshot();
    show(k);
    controls().cmbClub.row = to;
    main->commitPerson(log);
    EXPECT_TRUE(log.messages().empty());
    // A manager's move goes through the manager field at offset 207 in both clubs; no squad place
    // may change. The replaced manager loses only his club field, although he is not the person
    // shown.
    expectOnly(before, {{Club, managerPos(from), 4, -1},
                        {Club, managerPos(to), 4, k},
                        {Staff, staffPos(k, 57), 4, to},
                        {Staff, staffPos(replaced, 57), 4, -1}});
}

TEST_F(CommitPersonTest, AManagerReplacingNobodyWritesNoOtherPersonsRecord)
{
    const std::int32_t k = clubManager();
    const auto from = std::int32_t(staffAt(k, 57, 4));
    const std::int32_t to = otherClub(from);
    // Leaves the new club without a manager, so there is nobody whose staff record would need a
    // release.
    patch<ClubRecord>(to, 207, -1, 4);

    // Not const, because it is taken again for the second half of the test.
    auto before = snapshot();
    show(k);
    controls().cmbClub.row = to;
    main->commitPerson(log);
    expectOnly(before, {{Club, managerPos(from), 4, -1},
                        {Club, managerPos(to), 4, k},
                        {Staff, staffPos(k, 57), 4, to}});

    // Released to no club: the club it leaves has no manager.
    before = snapshot();
    // The person is not shown again, so this commit relies on the form having followed the first
    // move: the club to clear is now the new one.
    controls().cmbClub.row = -1;
    main->commitPerson(log);
    EXPECT_TRUE(log.messages().empty());
    expectOnly(before, {{Club, managerPos(to), 4, -1}, {Staff, staffPos(k, 57), 4, -1}});
}

TEST_F(CommitPersonTest, ANationalTeamIsStoredAfterTheClubs)
{
    SampleOptions options = smallWorld();
    options.clubs = 140;
    options.nations = 10;
    // Replaces the sample data, so people have to be looked up after this call; earlier indexes
    // would belong to the previous sample.
    open(options);
    const std::int32_t k = firstStaff(
        [&](std::int32_t s) { return !isPlayer(s) && staffAt(s, 109, 1) != 1 && staffAt(s, 36, 4) != 143; });
    const auto before = snapshot();
    show(k);
    // A national team is stored as the number of clubs plus its row: 140 + 3 = 143. The person is
    // chosen so that 143 is not stored already.
    controls().cmbNatTeam.row = 3;
    main->commitPerson(log);
    EXPECT_TRUE(log.messages().empty());
    expectOnly(before, {{Staff, staffPos(k, 36), 4, 143}});
}

} // namespace
} // namespace velmora::test
