// The club window's form: what opening a club shows, what a commit and a preference update write. Expected values
// are read from the files' bytes at the offsets of the save format, not through the editor's record tables.
#include "test_support.h"

#include "club/club_form.h"
#include "records/endian.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace velmora::test {
namespace {

// Record sizes in bytes. They serve for positions in the packed save, where the entry's offset is
// added, and in the unpacked component files, where record 0 starts at byte 0.
constexpr int ClubLength = 581;
constexpr int StadiumLength = 78;
constexpr int StaffLength = 110;
// The values are the entry numbers that entryOf takes. The enum is unscoped so that they convert
// to int without a cast.
enum EntryOf { Clubs = 7, Stadiums = 16, Staff = 17 };

// One overload per control type, picked by the generic lambda in valuesOf. A control of a type
// without an overload stops the tests from compiling instead of being skipped.
std::string render(const TextBox& c) { return c.text; }
std::string render(const Selector& c) { return std::to_string(c.row); }
std::string render(const CheckBox& c) { return c.checked ? "ticked" : "unticked"; }
// Visibility is part of the text for buttons only. Tests that care whether a selector is visible
// check its flag directly.
std::string render(const Button& c) { return c.caption + (c.visible ? "" : " hidden"); }
std::string render(const ListBox& c)
{
    std::string joined;
    for (const std::string& row : c.rows)
        joined += (joined.empty() ? "" : "|") + row;
    return joined;
}

// Keyed by control name, so comparing the whole map also fails when a control is missing or has
// been added.
std::map<std::string, std::string> valuesOf(const ClubForm& form)
{
    std::map<std::string, std::string> values;
    form.forEachControl([&](std::string_view name, const auto& c) { values[std::string(name)] = render(c); });
    return values;
}

std::int32_t s32(const Bytes& b, std::size_t at) { return loadLE<std::int32_t>(b.data() + at); }
std::string text(const Bytes& b, std::size_t at, std::size_t width)
{
    return std::string(fieldText(b.data() + at, width));
}
std::string dec(std::int64_t v) { return std::to_string(v); }

// A text field of `width` bytes holding s: cut to the field, NUL padded.
Bytes bytesOf(const std::string& s, std::size_t width)
{
    Bytes b(width, 0);
    std::memcpy(b.data(), s.data(), std::min(width, s.size()));
    return b;
}
Bytes slice(const Bytes& b, std::size_t at, std::size_t width)
{
    return Bytes(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + width));
}

// A test calls open, then openClub, changes the controls and commits, and then compares the
// component files on disk. Members are destroyed in reverse order, so the form goes before the
// main window and workspace it was built from, and the temporary directory goes last.
class ClubFormTest : public ::testing::Test {
protected:
    // GoogleTest calls this even when an ASSERT has ended the test body, so the workspace is
    // closed before the directory member is destroyed.
    void TearDown() override { ws.CloseWorkspace(); }

    // The sample world, patched where it lacks a case, opened with the main window's reference lists filled.
    void open(const std::function<void(Bytes&)>& patch = {})
    {
        SampleOptions options = smallWorld();
        // Tests link stadiums with indexes as high as 16, so the world needs more than a handful
        // of them.
        options.stadiums = 20;
        save = MakeSampleSave(options, &facts);
        // The patch must come before the save is written, since the workspace unpacks the written
        // file. It changes the same buffer in which inSave looks up entry offsets, so the two
        // agree.
        if (patch)
            patch(save);
        ASSERT_TRUE(ws.UnpackSaveGame(writeSave(dir, save)).opened());
        main.load(log);
        main.activate();
        // Built last because it takes the club and nation rows that the main window has just
        // filled.
        form = std::make_unique<ClubForm>(ws, main.clubRows(), main.nationRows());
    }

    void openClub(std::int32_t club)
    {
        // Clubs are opened by name, not by index. If a lower club had the same name, that one
        // would open and the later checks would read the wrong record, so the index is asserted as
        // well.
        ASSERT_TRUE(form->OpenClubEditor(main.clubRows()[std::size_t(club)]));
        ASSERT_EQ(form->EditedClubIndex(), club) << "another club has the same name";
    }

    // Positions in the whole save, for patching before it opens.
    std::size_t inSave(EntryOf entry, int length, std::int64_t k, int offset) const
    {
        // k is 64 bits wide, so the product is too. Club 3 at offset 105 gives 3 * 581 + 105 =
        // 1848 bytes past the start of the entry.
        return std::size_t(entryOf(save, entry).offset + k * length + offset);
    }
    void setClubS32(Bytes& b, int club, int offset, std::int32_t v)
    {
        setS32At(b, inSave(Clubs, ClubLength, club, offset), v);
    }
    void setClubByte(Bytes& b, int club, int offset, std::uint8_t v) { b[inSave(Clubs, ClubLength, club, offset)] = v; }
    void setStadiumS32(Bytes& b, int s, int offset, std::int32_t v)
    {
        setS32At(b, inSave(Stadiums, StadiumLength, s, offset), v);
    }
    void setStadiumByte(Bytes& b, int s, int offset, std::uint8_t v)
    {
        b[inSave(Stadiums, StadiumLength, s, offset)] = v;
    }
    // Either link may be -1 for no stadium. The two fields are five bytes apart because the
    // one-byte OwnsStadium flag sits between them at 109.
    void link(Bytes& b, int club, std::int32_t mainStadium, std::int32_t reserveStadium)
    {
        setClubS32(b, club, 105, mainStadium);
        setClubS32(b, club, 110, reserveStadium);
    }

    // The component files as they are on disk now.
    Bytes clubFile() const { return readFile(ws.componentPath(Component::Club)); }
    Bytes stadiumFile() const { return readFile(ws.componentPath(Component::Stadium)); }
    Bytes clubRecord(int club) const
    {
        const Bytes all = clubFile();
        return slice(all, std::size_t(club) * ClubLength, ClubLength);
    }
    Bytes stadiumRecord(int s) const
    {
        const Bytes all = stadiumFile();
        return slice(all, std::size_t(s) * StadiumLength, StadiumLength);
    }

    // Returned by reference: tests put values straight into the controls where a user would type
    // or click.
    ClubControls& c() { return form->controls(); }
    // Uses the fixture's shared log, so a later check that it is empty covers all commits made
    // through this helper so far. Tests that expect messages pass a log of their own.
    std::optional<Edit> commit() { return form->CommitClubEdit(log); }

    TempDir dir;
    Bytes save;
    SampleFacts facts;
    Workspace ws;
    MainForm main{ws, shell::InitialSearchText};
    std::unique_ptr<ClubForm> form;
    MessageLog log;
};

TEST_F(ClubFormTest, OpeningShowsEveryBoundFieldOfTheClubAndItsStadiums)
{
    constexpr int club = 3, mainStadium = 3, reserve = 7;
    open([&](Bytes& b) {
        link(b, club, mainStadium, reserve);
        setClubByte(b, club, 100, 2);   // Status
        setClubByte(b, club, 109, 1);   // OwnsStadium
        setClubByte(b, club, 114, 3);   // HomeMatchDay
        setClubByte(b, club, 127, 17);  // TrainingFacilities
        // The two bytes are a little-endian signed 16-bit number: 0x8ACF is 35535 unsigned, and
        // less 65536 that is -30001.
        setClubByte(b, club, 128, 0xCF); // ClubReputation -30001
        setClubByte(b, club, 129, 0x8A);
        // Ticked is stored as 255 here and for a stadium's roof and heating, but as 1 for
        // OwnsStadium and HasLinkedClub.
        setClubByte(b, club, 130, 255); // Plc
        setClubS32(b, club, 475, -3);   // EuroFlag
        setClubByte(b, club, 479, 200); // EuroSeeding
        setClubByte(b, club, 580, 1);   // HasLinkedClub
        // Three slots of four bytes per list: rivals from 179, favourite staff from 155, disliked
        // staff from 167. They mix valid indexes with -1 and -7, which both show as Empty, and
        // 999999, which is past the last person and shows as unknown with its number.
        for (const auto& [offset, value] : {std::pair{179, 2}, {183, -1}, {187, 5}, {155, -1}, {159, 10},
                                            {163, 11}, {167, 12}, {171, -7}, {175, 999999}})
            setClubS32(b, club, offset, value);
        setStadiumS32(b, mainStadium, 72, 4);
        setStadiumByte(b, mainStadium, 76, 255);
        setStadiumByte(b, mainStadium, 77, 0);
        setStadiumS32(b, reserve, 72, 12);
        setStadiumByte(b, reserve, 76, 1); // neither 255 nor 0: reads as no
        setStadiumByte(b, reserve, 77, 255);
    });
    openClub(club);

    const Bytes r = clubRecord(club);
    const Bytes m = stadiumRecord(mainStadium);
    const Bytes v = stadiumRecord(reserve);
    // Staff names come from the workspace's cache, and rival names below from the main window's
    // rows. These are the expected values not read from record bytes.
    const auto name = [&](std::int32_t staff) { return std::string(ws.FullNameCache()[std::size_t(staff)]); };
    // Lists all of the form's controls, so adding one to the form means adding it here. The two
    // update buttons start hidden and their selectors start at -1, because no list row has been
    // clicked yet.
    const std::map<std::string, std::string> expected = {
        {"lblID", dec(s32(r, 0))},
        {"txtLongName", text(r, 4, 51)},
        {"txtShortName", text(r, 56, 26)},
        {"cmbStatus", "2"},
        {"cmbNation", dec(s32(r, 83))},
        {"chkHasLinkedClub", "ticked"},
        {"chkPLC", "ticked"},
        {"txtAvgAttendance", dec(s32(r, 115))},
        {"txtMinAttendance", dec(s32(r, 119))},
        {"txtMaxAttendance", dec(s32(r, 123))},
        {"cmbHomeMatch", "3"},
        {"txtTrainingFacility", "17"},
        {"txtClubReputation", "-30001"},
        {"txtEuroFlg", "-3"},
        {"txtEuroSeeding", "200"},
        {"lblStaID", "3"},
        {"txtStaLongName", text(m, 4, 51)},
        {"txtStaCapacity", dec(s32(m, 60))},
        {"txtStaSeating", dec(s32(m, 64))},
        {"txtStaExpansion", dec(s32(m, 68))},
        {"cmbStaNear", "4"},
        {"chkOwnClub", "ticked"},
        {"chkRoof", "ticked"},
        {"chkHeating", "unticked"},
        {"lblStaResID", "7"},
        {"txtStaResLongname", text(v, 4, 51)},
        {"txtStaResCapacity", dec(s32(v, 60))},
        {"txtStaResSeating", dec(s32(v, 64))},
        {"txtStaResExpansion", dec(s32(v, 68))},
        {"cmbStaNearRes", "12"},
        {"chkRoofRes", "unticked"},
        {"chkHeatingRes", "ticked"},
        {"lstRivalClub", main.clubRows()[2] + "|Empty|" + main.clubRows()[5]},
        {"lstFavStaff", "Empty|" + name(10) + "|" + name(11)},
        {"lstDisStaff", name(12) + "|Empty|(unknown 999999)"},
        {"cmbClubs", "-1"},
        {"cmbPlayers", "-1"},
        {"cmdSet2", "Update List hidden"},
        {"cmdSet", "Update List hidden"},
        {"cmdUpdate", "&Update"},
        {"cmdOK", "&OK"},
    };
    EXPECT_EQ(valuesOf(*form), expected);
    EXPECT_TRUE(form->shown());
    EXPECT_EQ(form->stadiumRows().size(), 20u);
    EXPECT_EQ(form->stadiumRows()[12], text(stadiumFile(), 12 * StadiumLength + 4, 51));
    EXPECT_EQ(form->rowsOf(ClubRows::People).size(), std::size_t(facts.staff));
}

TEST_F(ClubFormTest, AClubWithoutStadiumsShowsThePlaceholdersWhateverWasShownBefore)
{
    // Club 2 gets both stadiums and values that differ from the placeholders: nearby row 6, a
    // roof, reserve heating and a home match day. Club 4 gets no stadium at all.
    open([&](Bytes& b) {
        link(b, 2, 2, 5);
        setStadiumS32(b, 2, 72, 6);
        setStadiumByte(b, 2, 76, 255);
        setStadiumByte(b, 5, 77, 255);
        setClubByte(b, 2, 114, 3);
        link(b, 4, -1, -1);
        setClubByte(b, 4, 109, 1); // kept and shown although there is no main stadium
        setClubByte(b, 4, 114, 255);
    });
    // The order matters: club 2 fills the panels first, so anything that opening club 4 fails to
    // reset would be left showing.
    openClub(2);
    openClub(4);

    const auto values = valuesOf(*form);
    // Looking up with at() throws for a name the form does not have, so a renamed control cannot
    // slip through. The home match byte 255 shows as no selection.
    for (const auto& [control, shown] : std::map<std::string, std::string>{
             {"txtStaLongName", "<Unknown>"}, {"txtStaCapacity", "0"}, {"txtStaSeating", "0"},
             {"txtStaExpansion", "0"}, {"cmbStaNear", "-1"}, {"chkRoof", "unticked"}, {"chkHeating", "unticked"},
             {"lblStaID", "N/A"}, {"txtStaResLongname", "<None>"}, {"txtStaResCapacity", "0"},
             {"txtStaResSeating", "0"}, {"txtStaResExpansion", "0"}, {"cmbStaNearRes", "-1"},
             {"chkRoofRes", "unticked"}, {"chkHeatingRes", "unticked"}, {"lblStaResID", "N/A"},
             {"chkOwnClub", "ticked"}, {"cmbHomeMatch", "-1"}})
        EXPECT_EQ(values.at(control), shown) << control;
}

struct UnchangedCase {
    const char* what;
    int club;
    // Stadium indexes, with -1 for no link.
    std::int32_t mainStadium, reserve;
};

class ClubUnchangedCommitTest : public ClubFormTest, public ::testing::WithParamInterface<UnchangedCase> {};

// The sample world's clubs and stadiums hold canonical values, so they go back byte for byte.
TEST_P(ClubUnchangedCommitTest, LeavesClubAndStadiumFilesAsTheyWere)
{
    const UnchangedCase& k = GetParam();
    open([&](Bytes& b) { link(b, k.club, k.mainStadium, k.reserve); });
    openClub(k.club);
    // Taken after the club is opened and before the commit, so a difference can only come from the
    // commit.
    const Bytes clubs = clubFile(), stadiums = stadiumFile();

    // A commit without edits still counts as an update and marks the clubs as changed. The flag
    // therefore says that a commit took place, not that bytes differ.
    EXPECT_EQ(commit(), Edit::ClubUpdate);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_TRUE(ws.dirtyFlags().ClubsChanged);
    EXPECT_EQ(clubFile(), clubs);
    EXPECT_EQ(stadiumFile(), stadiums);
    EXPECT_EQ(c().lblStaID.text, k.mainStadium < 0 ? "N/A" : dec(k.mainStadium));
    EXPECT_EQ(c().txtStaResLongname.text,
              k.reserve < 0 ? "<None>" : text(stadiums, std::size_t(k.reserve) * StadiumLength + 4, 51));
}

// The shared stadium is written from both panels and must still come out unchanged. The name of 51
// bytes fills its field, so making room for a terminator would lose its last byte. Tests are named
// by index because GoogleTest allows no spaces in the names.
INSTANTIATE_TEST_SUITE_P(Clubs, ClubUnchangedCommitTest,
                         ::testing::Values(UnchangedCase{"both stadiums", 3, 3, 8},
                                           UnchangedCase{"no stadium", 5, -1, -1},
                                           UnchangedCase{"one stadium as main and reserve", 6, 11, 11},
                                           UnchangedCase{"a long name of 51 bytes without NUL", 0, 0, -1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ClubFormTest, EachEditChangesExactlyItsOwnBytes)
{
    constexpr int club = 2, mainStadium = 4, reserve = 9;
    // The flags start opposite to what the first edit of each will set: roofs and the club's boxes
    // off, heating on. Otherwise an edit could write nothing and still pass.
    open([&](Bytes& b) {
        link(b, club, mainStadium, reserve);
        setClubByte(b, club, 109, 0);
        setClubByte(b, club, 114, 3);
        setClubByte(b, club, 130, 0);
        setClubByte(b, club, 580, 0);
        setStadiumByte(b, mainStadium, 76, 0);
        setStadiumByte(b, mainStadium, 77, 255);
        setStadiumByte(b, reserve, 76, 0);
        setStadiumByte(b, reserve, 77, 255);
    });
    openClub(club);

    enum Where { Club, Main, Reserve };
    // The bytes are what must stand at the offset within the chosen record after the commit. The
    // rest of both files must stay as it was.
    struct Case {
        std::function<void(ClubControls&)> edit;
        Where where;
        std::size_t offset;
        Bytes bytes;
    };
    // Longer than the 51-byte field, so the stored name is cut and fills it without a NUL.
    const std::string sixty(60, 'Q');
    // Leading spaces are dropped and trailing ones kept, so " Town  " is stored as "Town  ".
    // Halves round to the even number: 12.5 gives 12 and 13.5 gives 14. Numbers are little-endian,
    // so 123456, which is 0x0001E240, becomes 40 E2 01 00. The 28 letters and spaces of the long
    // short name are cut to 26.
    const std::vector<Case> cases = {
        {[](ClubControls& k) { k.txtLongName.text = "  New Town FC"; }, Club, 4, bytesOf("New Town FC", 51)},
        {[&](ClubControls& k) { k.txtLongName.text = sixty; }, Club, 4, bytesOf(sixty, 51)},
        {[](ClubControls& k) { k.txtShortName.text = "Townsville Athletic Reserves"; }, Club, 56,
         bytesOf("Townsville Athletic Reserv", 26)},
        {[](ClubControls& k) { k.txtShortName.text = " Town  "; }, Club, 56, bytesOf("Town  ", 26)},
        {[](ClubControls& k) { k.txtTrainingFacility.text = "12.5"; }, Club, 127, {12}},
        {[](ClubControls& k) { k.txtTrainingFacility.text = "13.5"; }, Club, 127, {14}},
        {[](ClubControls& k) { k.txtClubReputation.text = "9999"; }, Club, 128, {0x0F, 0x27}},
        {[](ClubControls& k) { k.cmbHomeMatch.row = 7; }, Club, 114, {7}},
        {[](ClubControls& k) { k.cmbHomeMatch.row = 0; }, Club, 114, {0}},
        {[](ClubControls& k) { k.cmbHomeMatch.row = -1; }, Club, 114, {255}},
        {[](ClubControls& k) { k.txtAvgAttendance.text = "123456"; }, Club, 115, {0x40, 0xE2, 0x01, 0x00}},
        {[](ClubControls& k) { k.txtMinAttendance.text = "7"; }, Club, 119, {7, 0, 0, 0}},
        {[](ClubControls& k) { k.txtMaxAttendance.text = "2147483647"; }, Club, 123, {0xFF, 0xFF, 0xFF, 0x7F}},
        {[](ClubControls& k) { k.chkPLC.checked = true; }, Club, 130, {255}},
        {[](ClubControls& k) { k.chkOwnClub.checked = true; }, Club, 109, {1}},
        {[](ClubControls& k) { k.chkHasLinkedClub.checked = true; }, Club, 580, {1}},
        {[](ClubControls& k) { k.chkPLC.checked = false; }, Club, 130, {0}},
        {[](ClubControls& k) { k.chkOwnClub.checked = false; }, Club, 109, {0}},
        {[](ClubControls& k) { k.txtEuroFlg.text = "-2"; }, Club, 475, {0xFE, 0xFF, 0xFF, 0xFF}},
        {[](ClubControls& k) { k.txtEuroSeeding.text = "255"; }, Club, 479, {255}},
        {[](ClubControls& k) { k.txtStaLongName.text = "Grand Arena"; }, Main, 4, bytesOf("Grand Arena", 51)},
        {[](ClubControls& k) { k.txtStaCapacity.text = "45000"; }, Main, 60, {0xC8, 0xAF, 0, 0}},
        {[](ClubControls& k) { k.txtStaSeating.text = "10000"; }, Main, 64, {0x10, 0x27, 0, 0}},
        {[](ClubControls& k) { k.txtStaExpansion.text = "65536"; }, Main, 68, {0, 0, 1, 0}},
        {[](ClubControls& k) { k.cmbStaNear.row = 9; }, Main, 72, {9, 0, 0, 0}},
        {[](ClubControls& k) { k.cmbStaNear.row = -1; }, Main, 72, {0xFF, 0xFF, 0xFF, 0xFF}},
        {[](ClubControls& k) { k.chkRoof.checked = true; }, Main, 76, {255}},
        {[](ClubControls& k) { k.chkHeating.checked = false; }, Main, 77, {0}},
        {[](ClubControls& k) { k.txtStaResLongname.text = "  Old Ground"; }, Reserve, 4, bytesOf("Old Ground", 51)},
        {[](ClubControls& k) { k.txtStaResCapacity.text = "123"; }, Reserve, 60, {123, 0, 0, 0}},
        {[](ClubControls& k) { k.txtStaResSeating.text = "99"; }, Reserve, 64, {99, 0, 0, 0}},
        {[](ClubControls& k) { k.txtStaResExpansion.text = "256"; }, Reserve, 68, {0, 1, 0, 0}},
        {[](ClubControls& k) { k.cmbStaNearRes.row = 2; }, Reserve, 72, {2, 0, 0, 0}},
        {[](ClubControls& k) { k.chkRoofRes.checked = true; }, Reserve, 76, {255}},
        {[](ClubControls& k) { k.chkHeatingRes.checked = false; }, Reserve, 77, {0}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& k = cases[i];
        // The cases run in order on one open form and build on each other, so each compares with
        // the files as the case before left them. That is how unticking chkPLC can follow ticking
        // it.
        const Bytes clubs = clubFile(), stadiums = stadiumFile();
        k.edit(c());
        ASSERT_EQ(commit(), Edit::ClubUpdate);
        ASSERT_TRUE(log.messages().empty());

        Bytes expectedClubs = clubs, expectedStadiums = stadiums;
        // A reference to one of the two copies, so the bytes are patched into the right file and
        // the other copy stands for no change.
        Bytes& file = k.where == Club ? expectedClubs : expectedStadiums;
        // For the reserve stadium 9 and offset 72 this gives 9 * 78 + 72 = 774.
        const std::size_t start = k.where == Club      ? std::size_t(club) * ClubLength
                                  : k.where == Main ? std::size_t(mainStadium) * StadiumLength
                                                    : std::size_t(reserve) * StadiumLength;
        std::copy(k.bytes.begin(), k.bytes.end(), file.begin() + std::ptrdiff_t(start + k.offset));
        EXPECT_EQ(clubFile(), expectedClubs);
        EXPECT_EQ(stadiumFile(), expectedStadiums);
    }
}

TEST_F(ClubFormTest, ARoofStoredAsOneReadsAsNoAndIsWrittenAsZero)
{
    open([&](Bytes& b) {
        link(b, 1, 6, -1);
        setStadiumByte(b, 6, 76, 1);
    });
    openClub(1);
    // A roof counts as present only at 255. The stored 1 is not kept: byte 76 becomes 0 although
    // only the capacity is edited, because committing a panel writes its tick boxes too. A
    // selector treats a value it cannot show differently and leaves it as stored.
    EXPECT_FALSE(c().chkRoof.checked);
    c().txtStaCapacity.text = "5000";
    ASSERT_EQ(commit(), Edit::ClubUpdate);
    const Bytes stadium = stadiumRecord(6);
    EXPECT_EQ(stadium[76], 0);
    EXPECT_EQ(s32(stadium, 60), 5000);
}

TEST_F(ClubFormTest, APlaceholderInAnyLetterCaseUnlinksOnlyItsOwnPanelsStadium)
{
    // The two flags tell which links must be -1 after the commit. They are given apart from the
    // names because a placeholder typed into the wrong panel cuts nothing.
    struct Case {
        int club;
        const char* mainName; // nullptr: as shown
        const char* reserveName;
        bool mainCut, reserveCut;
    };
    const Case cases[] = {
        {1, "<unknown>", nullptr, true, false},
        {2, "<UNKNOWN>", nullptr, true, false},
        {3, nullptr, "<none>", false, true},
        {4, nullptr, "<nOnE>", false, true},
        {5, "<Unknown>", "<None>", true, true},
        // Each panel answers to its own placeholder only.
        {6, "<None>", "<Unknown>", false, false},
    };
    // Club k gets main stadium k and reserve stadium k + 10, that is 1 to 6 and 11 to 16. No
    // stadium is shared, so one case cannot disturb the next.
    open([&](Bytes& b) {
        for (const Case& k : cases)
            link(b, k.club, k.club, k.club + 10);
    });
    for (const Case& k : cases) {
        SCOPED_TRACE("club " + std::to_string(k.club));
        openClub(k.club);
        const Bytes stadiums = stadiumFile();
        if (k.mainName)
            c().txtStaLongName.text = k.mainName;
        if (k.reserveName)
            c().txtStaResLongname.text = k.reserveName;
        ASSERT_EQ(commit(), Edit::ClubUpdate);

        const Bytes r = clubRecord(k.club);
        EXPECT_EQ(s32(r, 105), k.mainCut ? -1 : k.club);
        EXPECT_EQ(s32(r, 110), k.reserveCut ? -1 : k.club + 10);
        // Unlinking changes the club record only. The stadium that was let go keeps all its bytes,
        // so the expected file starts as a plain copy. In the case of club 6 both names are
        // ordinary text: stadium 6 is renamed "<None>" and stadium 16 "<Unknown>".
        Bytes expected = stadiums;
        // A panel that keeps its stadium writes what it shows, the typed name included.
        if (!k.mainCut && k.mainName) {
            const Bytes name = bytesOf(k.mainName, 51);
            std::copy(name.begin(), name.end(), expected.begin() + k.club * StadiumLength + 4);
        }
        if (!k.reserveCut && k.reserveName) {
            const Bytes name = bytesOf(k.reserveName, 51);
            std::copy(name.begin(), name.end(), expected.begin() + (k.club + 10) * StadiumLength + 4);
        }
        EXPECT_EQ(stadiumFile(), expected);
        // The commit also refreshes the panel, so placeholders replace the old stadium's values
        // without the club being opened again.
        if (k.mainCut) {
            EXPECT_EQ(c().txtStaLongName.text, "<Unknown>");
            // Joining the three texts checks three zeros at once.
            EXPECT_EQ(c().txtStaCapacity.text + c().txtStaSeating.text + c().txtStaExpansion.text, "000");
            EXPECT_EQ(c().cmbStaNear.row, -1);
            EXPECT_EQ(c().lblStaID.text, "N/A");
        } else {
            EXPECT_EQ(c().lblStaID.text, dec(k.club));
        }
        if (k.reserveCut) {
            EXPECT_EQ(c().txtStaResLongname.text, "<None>");
            EXPECT_EQ(c().txtStaResCapacity.text + c().txtStaResSeating.text + c().txtStaResExpansion.text, "000");
            EXPECT_EQ(c().lblStaResID.text, "N/A");
        }
    }
}

// One stadium as main and reserve is written from both panels, the reserve panel last: where the two differ, the
// reserve panel's value stays.
TEST_F(ClubFormTest, AStadiumThatIsBothTakesTheReservePanelLast)
{
    constexpr int club = 6, stadium = 11;
    open([&](Bytes& b) { link(b, club, stadium, stadium); });
    openClub(club);
    c().txtStaLongName.text = "Main Park";
    c().txtStaCapacity.text = "1000";
    // Both panels are edited so that the surviving value shows which was written last. An edit in
    // the main panel alone would be overwritten as well, by the old value that the reserve panel
    // still shows.
    c().txtStaResLongname.text = "Reserve Park";
    c().txtStaResCapacity.text = "2000";
    ASSERT_EQ(commit(), Edit::ClubUpdate);
    const Bytes r = stadiumRecord(stadium);
    EXPECT_EQ(slice(r, 4, 51), bytesOf("Reserve Park", 51));
    EXPECT_EQ(s32(r, 60), 2000);
}

TEST_F(ClubFormTest, AClubWithoutMainStadiumCannotBeLinkedThroughItsPanel)
{
    open([&](Bytes& b) { link(b, 7, -1, -1); });
    openClub(7);
    const Bytes clubs = clubFile(), stadiums = stadiumFile();
    c().txtStaLongName.text = "Grand Arena";
    c().txtStaCapacity.text = "not a number"; // not written, so not checked
    c().cmbStaNear.row = 3;

    // The commit succeeds although neither file changes: with no main stadium linked, the panel's
    // contents are dropped and the placeholders come back. The name box renames a linked stadium
    // and does not look one up.
    ASSERT_EQ(commit(), Edit::ClubUpdate);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(clubFile(), clubs);
    EXPECT_EQ(stadiumFile(), stadiums);
    EXPECT_EQ(c().txtStaLongName.text, "<Unknown>");
    EXPECT_EQ(c().txtStaCapacity.text, "0");
    EXPECT_EQ(c().cmbStaNear.row, -1);
}

TEST_F(ClubFormTest, ABoxWithoutAFittingNumberRefusesTheWholeCommitNamingTheBoxes)
{
    struct Case {
        std::function<void(ClubControls&)> edit;
        std::string named;
    };
    const std::string s32Range = " (-2147483648 to 2147483647)";
    // The cases cover an empty box, letters, a lone minus sign and numbers outside the field, such
    // as 256 for one byte and 3000000000 for a signed 32-bit field. All failing boxes are named in
    // one message, the club's before the stadiums'.
    const std::vector<Case> cases = {
        {[](ClubControls& k) { k.txtAvgAttendance.text = ""; }, "Average Attendance" + s32Range},
        {[](ClubControls& k) {
             k.txtEuroFlg.text = "abc";
             k.txtEuroSeeding.text = "256";
             k.txtStaResCapacity.text = "3000000000";
         },
         "Euro Flag" + s32Range + ", Euro Seed (0 to 255), Reserve Stadium Capacity" + s32Range},
        {[](ClubControls& k) {
             k.txtTrainingFacility.text = "300";
             k.txtClubReputation.text = "40000";
             k.txtStaSeating.text = "-";
         },
         "Training Facilities (0 to 255), Reputation (-32768 to 32767), Main Stadium Seating" + s32Range},
    };
    open([&](Bytes& b) { link(b, 3, 3, 12); });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Opening the club again throws away what the previous case typed, so only this case's
        // boxes are at fault.
        openClub(3);
        const Bytes clubs = clubFile(), stadiums = stadiumFile();
        // Two valid edits, one for each file. They would be written if the boxes were checked one
        // at a time while writing, so they prove that all checks come first.
        c().txtLongName.text = "Not Written FC";
        c().txtStaLongName.text = "Not Written Park";
        cases[i].edit(c());
        // A fresh log for each case, so the comparison below can demand exactly one message.
        MessageLog messages;
        EXPECT_EQ(form->CommitClubEdit(messages), std::nullopt);
        EXPECT_EQ(messages.messages(),
                  std::vector<std::string>{
                      "Nothing was updated. Each of these boxes needs a whole number that fits its field: "
                      + cases[i].named + "."});
        EXPECT_EQ(clubFile(), clubs);
        EXPECT_EQ(stadiumFile(), stadiums);
        // No commit succeeds in this test, so the flag must still be false after each case.
        EXPECT_FALSE(ws.dirtyFlags().ClubsChanged);
    }
}

TEST_F(ClubFormTest, StoredValuesThatNameNoRowShowNoSelectionAndStayAsStored)
{
    // Each value lies outside its selector's rows: a status of 7, nation 9999, match day 9, and
    // nearby stadiums 500 and -4 among twenty.
    open([&](Bytes& b) {
        link(b, 4, 4, 5);
        setClubByte(b, 4, 100, 7);            // Status
        setClubS32(b, 4, 83, 9999);           // ClubNation
        setClubByte(b, 4, 114, 9);            // HomeMatchDay
        setStadiumS32(b, 4, 72, 500);         // NearbyStadium
        setStadiumS32(b, 5, 72, -4);
    });
    openClub(4);
    EXPECT_EQ(c().cmbStatus.row, -1);
    EXPECT_EQ(c().cmbNation.row, -1);
    EXPECT_EQ(c().cmbHomeMatch.row, -1);
    EXPECT_EQ(c().cmbStaNear.row, -1);
    EXPECT_EQ(c().cmbStaNearRes.row, -1);
    const Bytes clubs = clubFile(), stadiums = stadiumFile();

    // A row of -1 that was there on opening means no choice was made, so 500 stays 500 and does
    // not become -1. A selector the user changes to -1 does write it, as the edit cases for
    // cmbHomeMatch and cmbStaNear show.
    ASSERT_EQ(commit(), Edit::ClubUpdate);
    EXPECT_EQ(clubFile(), clubs);
    EXPECT_EQ(stadiumFile(), stadiums);

    // A choice made replaces them.
    c().cmbHomeMatch.row = 2;
    // Only the main panel gets a choice. The reserve stadium keeps its -4, so each selector is
    // decided by itself.
    c().cmbStaNear.row = 1;
    ASSERT_EQ(commit(), Edit::ClubUpdate);
    EXPECT_EQ(clubRecord(4)[114], 2);
    EXPECT_EQ(s32(stadiumRecord(4), 72), 1);
    EXPECT_EQ(s32(stadiumRecord(5), 72), -4);
}

TEST_F(ClubFormTest, OfTwoClubsWithOneNameTheLowerIndexOpens)
{
    open([&](Bytes& b) {
        // Offset 4 starts the 51-byte long name. The copy is made in the patch because the main
        // window's rows, by which clubs are found, are filled while opening.
        const std::size_t from = inSave(Clubs, ClubLength, 2, 4), to = inSave(Clubs, ClubLength, 6, 4);
        std::copy_n(b.begin() + std::ptrdiff_t(from), 51, b.begin() + std::ptrdiff_t(to));
    });
    ASSERT_EQ(main.clubRows()[2], main.clubRows()[6]);
    ASSERT_TRUE(form->OpenClubEditor(main.clubRows()[6]));
    EXPECT_EQ(form->EditedClubIndex(), 2);
    EXPECT_EQ(c().lblID.text, dec(s32(clubRecord(2), 0)));
    // A name that is not found returns false and leaves the club opened before in place.
    EXPECT_FALSE(form->OpenClubEditor("No club is called this"));
    EXPECT_EQ(form->EditedClubIndex(), 2);
}

TEST_F(ClubFormTest, AStaffPreferenceUpdateWritesOnlyItsSlot)
{
    open([&](Bytes& b) {
        for (const auto& [offset, value] : {std::pair{167, 12}, {171, 13}, {175, 14}})
            setClubS32(b, 2, offset, value);
    });
    openClub(2);
    c().txtLongName.text = "Unsaved Edit"; // goes nowhere without "&Update"
    c().lstDisStaff.row = 2;
    // The click needs the row selected first. It reveals the selector and its button, puts the
    // selector on the person now in the slot, and records which of the two staff lists the next
    // update will write.
    form->clickDislikedStaff();
    EXPECT_TRUE(c().cmbPlayers.visible);
    EXPECT_TRUE(c().cmdSet.visible);
    EXPECT_EQ(c().cmbPlayers.row, 14);
    EXPECT_FALSE(form->FavClubStaff());

    const Bytes before = clubFile();
    c().cmbPlayers.row = 40;
    // The result is ClubListUpdate, not the ClubUpdate of a full commit. It writes the slot at 167
    // + 2 * 4 = 175.
    EXPECT_EQ(form->UpdateClubStaffPreference(log), Edit::ClubListUpdate);
    // The whole file is compared, so the long name typed above would show if this update wrote it.
    Bytes expected = before;
    setS32At(expected, 2 * ClubLength + 175, 40);
    EXPECT_EQ(clubFile(), expected);
    EXPECT_TRUE(ws.dirtyFlags().ClubsChanged);
    // The row takes the new name at once and the selector and button are hidden again, so another
    // update starts with another click.
    EXPECT_EQ(c().lstDisStaff.rows[2], ws.FullNameCache()[40]);
    EXPECT_FALSE(c().cmbPlayers.visible);
    EXPECT_FALSE(c().cmdSet.visible);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(ClubFormTest, AnEmptyRowChosenForNobodyStaysEmpty)
{
    // Offset 159 is slot 1 of the favourite staff.
    open([&](Bytes& b) { setClubS32(b, 2, 159, -1); });
    openClub(2);
    c().lstFavStaff.row = 1;
    form->clickFavouriteStaff();
    EXPECT_EQ(c().cmbPlayers.row, -1);
    EXPECT_TRUE(form->FavClubStaff());
    const Bytes before = clubFile();
    // With the selector left at -1 the update stores -1 again, so the file is the same byte for
    // byte and the row still reads Empty.
    form->UpdateClubStaffPreference(log);
    EXPECT_EQ(clubFile(), before);
    EXPECT_EQ(c().lstFavStaff.rows[1], "Empty");
}

TEST_F(ClubFormTest, ClickingOneStaffListClearsTheOther)
{
    open();
    openClub(2);
    c().lstFavStaff.row = 0;
    form->clickFavouriteStaff();
    // Both staff lists share the cmbPlayers selector and one update call, so just one of them may
    // hold the selection. Otherwise it would be unclear which slot an update should write.
    c().lstDisStaff.row = 1;
    form->clickDislikedStaff();
    EXPECT_EQ(c().lstFavStaff.row, -1);
    EXPECT_FALSE(form->FavClubStaff());
    c().lstDisStaff.row = -1;
    form->clickDislikedStaff(); // no row selected: nothing happens
    EXPECT_FALSE(form->FavClubStaff());
}

TEST_F(ClubFormTest, ARivalUpdateWritesOnlyItsSlotAndShowsTheClubsName)
{
    open([&](Bytes& b) { setClubS32(b, 3, 179, -1); });
    openClub(3);
    // Rivals have their own selector, button and update call, but follow the same steps: select a
    // row, click, choose, update.
    c().lstRivalClub.row = 0;
    form->clickRivalClub();
    EXPECT_TRUE(c().cmbClubs.visible);
    EXPECT_TRUE(c().cmdSet2.visible);
    EXPECT_EQ(c().cmbClubs.row, -1);
    const Bytes before = clubFile();
    // The selector's row is the club index, so 6 is what gets stored at 179, the first rival slot.
    c().cmbClubs.row = 6;
    EXPECT_EQ(form->UpdateRivalClub(log), Edit::ClubListUpdate);
    Bytes expected = before;
    setS32At(expected, 3 * ClubLength + 179, 6);
    EXPECT_EQ(clubFile(), expected);
    EXPECT_EQ(c().lstRivalClub.rows[0], main.clubRows()[6]);
    EXPECT_FALSE(c().cmbClubs.visible);
}

// The selector finds a row's person by name from row 1 upwards and row 0 last, so of two people with one name the
// lower index from 1 on is chosen, and an update without choosing again stores that one.
TEST_F(ClubFormTest, APersonSharingANameIsFoundFromRowOneUpwards)
{
    // Staff 20 and 50 take the two name fields of 35, so three people share one name and 20 is the
    // lowest. Person 0 takes the name of 60. Slot 0 of the favourites then holds 50 and slot 1
    // holds 0, neither of which the search finds first.
    open([&](Bytes& b) {
        for (int staff : {20, 50}) {
            for (int offset : {4, 8})
                setS32At(b, inSave(Staff, StaffLength, staff, offset), s32(b, inSave(Staff, StaffLength, 35, offset)));
        }
        for (int offset : {4, 8})
            setS32At(b, inSave(Staff, StaffLength, 0, offset), s32(b, inSave(Staff, StaffLength, 60, offset)));
        setClubS32(b, 2, 155, 50);
        setClubS32(b, 2, 159, 0);
    });
    openClub(2);
    // Confirms that copying the fields at 4 and 8 is enough to make the full names equal. Without
    // that the rows below would prove nothing.
    ASSERT_EQ(ws.FullNameCache()[20], ws.FullNameCache()[50]);
    ASSERT_EQ(ws.FullNameCache()[0], ws.FullNameCache()[60]);
    // Stored person 50 is found as 20, the first match going up from row 1. Stored person 0 is
    // found as 60, since row 0 is tried last.
    for (const auto& [row, found] : {std::pair{0, 20}, {1, 60}}) {
        c().lstFavStaff.row = row;
        form->clickFavouriteStaff();
        EXPECT_EQ(c().cmbPlayers.row, found) << "row " << row;
    }
    // The last click was on row 1, so the update writes slot 1 at offset 159. It stores 60 in
    // place of 0 although nobody was chosen.
    form->UpdateClubStaffPreference(log);
    EXPECT_EQ(s32(clubRecord(2), 159), 60);
}

} // namespace
} // namespace velmora::test
