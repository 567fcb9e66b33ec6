// The export's tables: a row per whole record, a column per field element, references named beside their index.
// Expected values are read from the save's bytes at offsets written out here by hand.

#include "export/table_export.h"
#include "export/world_export.h"
#include "sample_save_test.h"

#include "records/endian.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace velmora::test {
namespace {

// Owns its text, unlike the cells handed to a sink, so it can be kept and compared after the
// export ends. Equality covers all three members, so a number must leave the text empty and a text
// must leave the number 0.
struct Value {
    CellType type = CellType::Empty;
    std::int64_t number = 0;
    std::string text;
    friend bool operator==(const Value&, const Value&) = default;
    // GoogleTest uses this to print both sides of a failed comparison.
    friend std::ostream& operator<<(std::ostream& os, const Value& v)
    {
        // An empty cell prints without quotes, so it can be told from a text of length zero, which
        // prints as a pair of quotes. The two are unequal as values too, because their types
        // differ.
        return v.type == CellType::Empty ? os << "(empty)"
               : v.type == CellType::Number ? os << v.number
                                            : os << '"' << v.text << '"';
    }
};
Value num(std::int64_t n) { return {CellType::Number, n, {}}; }
Value txt(std::string t) { return {CellType::Text, 0, std::move(t)}; }
// Expected wherever a reference names nothing or the person lacks the linked record.
const Value None{};

// The table as handed over, texts copied out of the row they came with.
class CollectedTable : public TableSink {
public:
    // Replaces the headers instead of appending, while row() appends.
    void columns(std::span<const std::string> headers) override { m_headers.assign(headers.begin(), headers.end()); }
    void row(std::span<const Cell> cells) override
    {
        auto& row = m_rows.emplace_back();
        for (const Cell& c : cells)
            row.push_back({c.type, c.number, std::string(c.text)});
    }

    const std::vector<std::string>& headers() const { return m_headers; }
    const std::vector<std::vector<Value>>& rows() const { return m_rows; }
    // Looks a cell up by header text instead of position, so the tests don't depend on the column
    // order. It takes the first match, which is enough because the headers are checked to be
    // unique elsewhere.
    Value at(std::size_t row, std::string_view header) const
    {
        const auto column = std::find(m_headers.begin(), m_headers.end(), header);
        if (column == m_headers.end() || row >= m_rows.size()) {
            // The empty value returned below equals None, so without this recorded failure a
            // misspelt header would pass any case that expects an empty cell.
            ADD_FAILURE() << "no cell " << header << " in row " << row;
            return {};
        }
        return m_rows[row][std::size_t(column - m_headers.begin())];
    }

private:
    std::vector<std::string> m_headers;
    std::vector<std::vector<Value>> m_rows;
};

// Directory entries and record lengths of the format.
struct Table {
    // Number of the directory entry that holds the table, as entryOf takes it.
    int entry;
    // Bytes per record, the stride between one record and the next.
    std::size_t length;
};
constexpr Table Forenames{3, 60}, Surnames{4, 60}, Clubs{7, 581}, Nations{15, 290}, Stadiums{16, 78}, Staff{17, 110},
    Preferences{18, 52}, NonPlayers{19, 68}, Players{20, 70};

class WorldExportTest : public SampleSaveTest {
protected:
    void TearDown() override { ws.CloseWorkspace(); }

    // Writes the bytes as they stand now, so patches to original must come before this call to
    // reach the export. Patches made later change only the expected values. The function returns
    // void because ASSERT_TRUE leaves by a plain return.
    void open()
    {
        writeFile(savePath, original);
        ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    }
    // Exports from the open workspace with every table taken through viewAll, and collects the
    // result. This is also the reference that the reading in parts is compared with.
    CollectedTable exported(ExportKind kind)
    {
        WorldRecords world([this](Component c) { return ws.viewAll(c); });
        CollectedTable table;
        // The returned count is checked against the rows that arrived at the sink, so each test
        // using this helper covers it.
        const std::int64_t rows = exportTable(world, kind, table);
        EXPECT_EQ(rows, std::int64_t(table.rows().size()));
        return table;
    }

    // Address of a field in original: staff record 2 at offset 97 lies 2 * 110 + 97 = 317 bytes
    // past the start of its entry. Nothing is range-checked, so callers pass an index that is
    // known to be in the table. The pointer is writable and lasts until original is replaced.
    std::uint8_t* at(Table t, std::int64_t record, std::size_t offset)
    {
        return original.data() + entryOf(original, t.entry).offset + std::size_t(record) * t.length + offset;
    }
    // Integer division drops an incomplete record at the end: a staff entry of 1150 bytes gives 10
    // records, and the last 50 bytes don't count.
    std::int64_t records(Table t) { return entryOf(original, t.entry).size / std::int64_t(t.length); }
    std::int32_t s32(Table t, std::int64_t record, std::size_t offset)
    {
        return loadLE<std::int32_t>(at(t, record, offset));
    }
    std::int16_t s16(Table t, std::int64_t record, std::size_t offset)
    {
        return loadLE<std::int16_t>(at(t, record, offset));
    }
    std::uint8_t u8(Table t, std::int64_t record, std::size_t offset) { return *at(t, record, offset); }
    // Reads a field of fixed width up to its first zero byte. If there is none, find returns npos
    // and substr keeps the full width.
    std::string text(Table t, std::int64_t record, std::size_t offset, std::size_t width)
    {
        const std::string all(reinterpret_cast<const char*>(at(t, record, offset)), width);
        return all.substr(0, all.find('\0'));
    }
    void setText(Table t, std::int64_t record, std::size_t offset, std::size_t width, const std::string& value)
    {
        // The whole field is cleared first, so the tail of a longer old text can't survive behind
        // the new one. The value must not exceed the width, since the copy isn't bounded by it.
        std::fill_n(at(t, record, offset), width, 0);
        std::copy(value.begin(), value.end(), at(t, record, offset));
    }
    // A name as the reference resolves it: a name table's text (offset 0), a club's or stadium's or nation's (4).
    Value nameIn(Table t, std::int32_t index, std::size_t offset = 4)
    {
        // Both ends of the range matter: a negative index means no reference, and an index equal
        // to the record count is already outside.
        return index < 0 || index >= records(t) ? None : txt(text(t, index, offset, 51));
    }
    // A person outside the table gives None, but a missing forename or surname gives only an empty
    // part. The space between them stays, so someone without a forename is expected as a text that
    // begins with a space.
    Value fullName(std::int32_t staff)
    {
        if (staff < 0 || staff >= records(Staff))
            return None;
        // Returns a plain string and not a Value, because a missing part must still be joined to
        // the other one.
        const auto part = [this](Table t, std::int32_t index) {
            return index < 0 || index >= records(t) ? std::string() : text(t, index, 0, 51);
        };
        return txt(part(Forenames, s32(Staff, staff, 4)) + " " + part(Surnames, s32(Staff, staff, 8)));
    }
    // The first record of the table that passes.
    template <class P>
    std::int32_t first(Table t, P pass)
    {
        // Searches original, not the open workspace, so patches made earlier in a test influence
        // which record is found. When nothing passes, the failure is recorded and 0 is returned,
        // which lets the test go on with an ordinary index.
        for (std::int32_t k = 0; k < records(t); ++k)
            if (pass(k))
                return k;
        ADD_FAILURE() << "the sample world has no such record in entry " << t.entry;
        return 0;
    }

    // Opened by open() and closed after each test by TearDown.
    Workspace ws;
};

TEST_F(WorldExportTest, ARowPerWholeRecordUnderHeadersThatAreUnique)
{
    open();
    const std::pair<ExportKind, Table> kinds[] = {
        {ExportKind::People, Staff}, {ExportKind::Clubs, Clubs}, {ExportKind::Stadiums, Stadiums},
        {ExportKind::Nations, Nations}};
    for (const auto& [kind, table] : kinds) {
        SCOPED_TRACE(int(kind));
        const CollectedTable t = exported(kind);
        // The sample's entries end in part of a record, which is no row.
        EXPECT_EQ(std::int64_t(t.rows().size()), records(table));
        // Has to stop the test here, because the next check reads the first header.
        ASSERT_FALSE(t.headers().empty());
        EXPECT_EQ(t.headers()[0], "Index");
        // A set drops duplicates, so the sizes agree only if no header occurs twice.
        EXPECT_EQ(std::set<std::string>(t.headers().begin(), t.headers().end()).size(), t.headers().size());
        for (std::size_t r = 0; r < t.rows().size(); ++r) {
            // Fatal because a row of another width would make the index of a header point at the
            // wrong cell or past the end.
            ASSERT_EQ(t.rows()[r].size(), t.headers().size());
            EXPECT_EQ(t.rows()[r][0], num(std::int64_t(r)));
        }
    }
    // The other row counts are derived from the entry sizes; this one comes from what the sample's
    // maker reports, so it doesn't rest on the same division.
    EXPECT_EQ(exported(ExportKind::People).rows().size(), std::size_t(facts.staff));
}

// The command line reads the rows' own table in parts, and the tables a person links to as well while the links go
// through them in order, and takes the names opening made: the same table as read whole. A part that cannot be read
// ends the table there, after the rows before it.
TEST_F(WorldExportTest, ATableReadInPartsIsTheTableReadWhole)
{
    // The fixture's sample is replaced by a larger one, and facts is refreshed along with it. This
    // has to happen before any record is looked up through original.
    SampleOptions options = smallWorld();
    options.staff = 1500; // a people table of three parts
    original = MakeSampleSave(options, &facts);
    // The player links of the last third of the people go backwards through the table: as links all over it would,
    // they make the export read the player table whole after a few parts.
    std::vector<std::int64_t> players;
    // Only people with a player record are collected, so the exchange below never moves an empty
    // link.
    for (std::int64_t s = 1000; s < records(Staff); ++s)
        if (s32(Staff, s, 97) >= 0)
            players.push_back(s);
    // Exchanges the first link with the last, the second with the last but one, and so on. With
    // five players, places 0 and 4 and places 1 and 3 trade links and place 2 keeps its own. Each
    // player record is still linked exactly as often as before.
    for (std::size_t k = 0; k < players.size() / 2; ++k) {
        std::uint8_t* a = at(Staff, players[k], 97);
        std::uint8_t* b = at(Staff, players[players.size() - 1 - k], 97);
        std::swap_ranges(a, a + 4, b);
    }
    open();
    const struct {
        bool linkedInParts;
        // The table whose read is made to fail. With failingRead at 0 it has no effect beyond
        // deciding which kinds run the case.
        Component failing;
        // Counted from 1, so 2 lets the first part through and refuses the second.
        int failingRead; // of that table, 0 for none
    } cases[] = {
        {false, Component::Staff, 0},
        {false, Component::Staff, 2},
        {true, Component::Staff, 0},
        {true, Component::Staff, 2},
        {true, Component::Preferences, 1},
        {true, Component::Player, 2},
    };
    // Each kind runs against the cases that apply to it, and every run starts with fresh counters
    // and a fresh WorldRecords, so nothing read in one case can help the next.
    for (const ExportKindName& k : ExportKinds) {
        for (const auto& c : cases) {
            // Reading linked tables in parts is expected for people only. Another kind skips such
            // a case unless the failing table is the one its own rows come from.
            const bool linked = c.linkedInParts && k.kind == ExportKind::People;
            if (c.linkedInParts && !linked && c.failing != rowComponent(k.kind))
                continue;
            SCOPED_TRACE(std::string(k.name) + (c.linkedInParts ? ", linked tables in parts" : "")
                         + (c.failingRead ? ", read " + std::to_string(c.failingRead) + " of "
                                                + std::string(info(c.failing).fileName) + " failing"
                                          : ""));
            const CollectedTable whole = exported(k.kind);
            // Tables the export asked for in one piece, which shows at the end whether it gave up
            // reading a linked table in parts.
            std::set<Component> readWhole;
            WorldRecords world([&](Component t) {
                readWhole.insert(t);
                return ws.viewAll(t);
            });
            std::map<Component, int> reads;
            const ExportSource source{world,
                                      [&](Component t, std::int64_t first, std::span<std::uint8_t> out) {
                                          // Without linked tables in parts, only the table of the
                                          // rows themselves may be requested here; the others have
                                          // to come through world.
                                          EXPECT_TRUE(t == rowComponent(k.kind) || linked) << info(t).fileName;
                                          // The counter is raised before the comparison, so it is
                                          // at least 1 and a failingRead of 0 never matches. On
                                          // the chosen read the && stops before readRecords, and
                                          // the buffer stays unfilled.
                                          return ++reads[t] != (t == c.failing ? c.failingRead : 0)
                                              && ws.readRecords(t, first, out);
                                      },
                                      [this](Component t) { return ws.recordCount(t); }, &ws.FullNameCache(),
                                      c.linkedInParts};
            CollectedTable parts;
            // Holds the row count on success and nullopt when a part couldn't be read.
            const std::optional<std::int64_t> rows = exportTable(source, k.kind, parts);
            // Checked before the branches, since the headers must be complete even when a read
            // fails later.
            EXPECT_EQ(parts.headers(), whole.headers());
            // The read meant to fail was never requested, either because the table fits in fewer
            // parts or because this kind doesn't read that table in parts. The export must then be
            // complete.
            if (c.failingRead && reads[c.failing] < c.failingRead) {
                EXPECT_EQ(rows, std::int64_t(whole.rows().size())) << "a table of one part";
                continue;
            }
            if (c.failingRead) {
                EXPECT_EQ(rows, std::nullopt);
                // Fatal because std::equal below takes no end for the second range and relies on
                // whole having at least as many rows.
                ASSERT_LT(parts.rows().size(), whole.rows().size());
                // The rows delivered before the failure must be the beginning of the full table,
                // in the same order.
                EXPECT_TRUE(std::equal(parts.rows().begin(), parts.rows().end(), whole.rows().begin()));
                continue;
            }
            // Guards the test itself: if the people fitted into fewer parts, the comparison would
            // no longer cover the joins between parts.
            EXPECT_GE(reads[rowComponent(k.kind)], k.kind == ExportKind::People ? 3 : 1);
            EXPECT_EQ(rows, std::int64_t(whole.rows().size()));
            EXPECT_EQ(parts.rows(), whole.rows());
            // The reversed player links must have caused a switch to reading that table whole,
            // while the preferences must have stayed in parts. Both outcomes are checked so that
            // one run covers both ways of following a link.
            if (linked) {
                EXPECT_TRUE(readWhole.contains(Component::Player)) << "after links out of order";
                EXPECT_FALSE(readWhole.contains(Component::Preferences));
                EXPECT_GE(reads[Component::Preferences], 1);
            }
        }
    }
}

// Works in a fixed order: choose records, patch original, compute the expected values from the
// patched bytes, then open the save and compare. A patch placed after the table of cases would
// reach the export but not the expectations.
TEST_F(WorldExportTest, CellsHoldWhatTheRecordsHold)
{
    // Offsets of the staff record: 4 FirstNameIndex, 36 NationalTeam, 57 Club, 97 PlayerIndex, 101 PreferencesIndex.
    const std::int32_t player =
        first(Staff, [&](std::int32_t s) { return s32(Staff, s, 97) >= 0 && s32(Staff, s, 57) >= 0; });
    // A person without a player record; the index of the non-player record is read from offset 105
    // further down.
    const std::int32_t nonPlayer = first(Staff, [&](std::int32_t s) { return s32(Staff, s, 97) < 0; });
    const std::int32_t withoutPreferences = first(Staff, [&](std::int32_t s) { return s32(Staff, s, 101) < 0; });
    // Needs preferences that name both a favourite person (offset 28) and a favourite club (offset
    // 4). The check of p comes first, so a negative index is never used to address a record.
    const std::int32_t preferring = first(Staff, [&](std::int32_t s) {
        const std::int32_t p = s32(Staff, s, 101);
        return p >= 0 && s32(Preferences, p, 28) >= 0 && s32(Preferences, p, 4) >= 0;
    });
    const std::int32_t national = first(Staff, [&](std::int32_t s) { return s32(Staff, s, 36) >= 0; });
    const std::int32_t nearby = 2;
    // Stored before the search for a stadium without a nearby one, so that search can't settle on
    // this stadium.
    storeLE<std::int32_t>(at(Stadiums, nearby, 72), 5); // few sample stadiums have a nearby one
    const std::int32_t notNearby = first(Stadiums, [&](std::int32_t s) { return s32(Stadiums, s, 72) < 0; });
    const std::int32_t club = 1, nation = 2;
    const std::int32_t playerRecord = s32(Staff, player, 97), nonPlayerRecord = s32(Staff, nonPlayer, 105);
    const std::int32_t preferences = s32(Staff, preferring, 101);
    // Place 49 lies at 215 + 49 * 4 = 411. The case for an empty squad place would prove nothing
    // if the sample had someone there.
    ASSERT_LT(s32(Clubs, club, 215 + 49 * 4), 0) << "squad place 49 of club 1 is empty in the sample";

    // A person born in 1979 on BirthDay 59: 1980, the year the day counts in, is a leap year.
    storeLE<std::int16_t>(at(Staff, player, 16), 59);
    storeLE<std::int16_t>(at(Staff, player, 18), 1979);
    // The same day with another year of birth. With day 0 as 1 January, day 59 is 29 February in a
    // leap year and 1 March in a common one. The two cases expect one of each, and both keep the
    // person's own year of birth in the date.
    storeLE<std::int16_t>(at(Staff, nonPlayer, 16), 59);
    storeLE<std::int16_t>(at(Staff, nonPlayer, 18), 1980);

    // References at the ends of what they name: the last record, the first index past it, the extremes. A national
    // team past the clubs is a nation, up to the last one.
    const std::int32_t clubs = std::int32_t(records(Clubs)), nations = std::int32_t(records(Nations));
    const std::int32_t forenames = std::int32_t(records(Forenames)), people = std::int32_t(records(Staff));
    std::vector<std::int32_t> edge; // three people whose references are not looked at otherwise
    // Goes down from the last person and passes over those chosen above, whose names and national
    // teams other cases check unpatched.
    for (std::int32_t s = people - 1; edge.size() < 3; --s)
        if (s != player && s != nonPlayer && s != withoutPreferences && s != preferring && s != national)
            edge.push_back(s);
    const std::int32_t lastForename = forenames - 1, lastClub = clubs - 1, lastPerson = people - 1;
    // Each pair is a forename index and a national team. With 100 clubs and 20 nations the teams
    // would be 99, the last club; 119, which is nation 19 and the last; and 120, which names
    // nothing.
    const std::int32_t edgeNames[][2] = {
        {lastForename, lastClub}, {forenames, clubs + nations - 1}, {INT32_MIN, clubs + nations}};
    for (std::size_t k = 0; k < edge.size(); ++k) {
        storeLE<std::int32_t>(at(Staff, edge[k], 4), edgeNames[k][0]);
        storeLE<std::int32_t>(at(Staff, edge[k], 36), edgeNames[k][1]);
    }
    // The three staff references cover a negative extreme, the first index past the people and the
    // last valid person. Only the last of them is expected to have a name.
    storeLE<std::int32_t>(at(Preferences, s32(Staff, preferring, 101), 32), INT32_MIN); // FavouriteStaff[1]
    storeLE<std::int32_t>(at(Preferences, s32(Staff, preferring, 101), 40), people);    // DislikedStaff[0]
    storeLE<std::int32_t>(at(Preferences, s32(Staff, preferring, 101), 44), lastPerson); // DislikedStaff[1]
    storeLE<std::int32_t>(at(Clubs, 1, 155), INT32_MAX); // ClubFavouriteStaff[0]
    storeLE<std::int32_t>(at(Clubs, 1, 179), clubs);     // RivalClubs[0]
    storeLE<std::int32_t>(at(Clubs, 1, 183), lastClub);  // RivalClubs[1]

    struct Case {
        ExportKind kind;
        std::int64_t row;
        std::string header;
        Value expected;
    };
    // The expected values are computed here, while the list is built, from the patched bytes. This
    // is why a changed forename also shows up in the full name of a person it belongs to.
    const std::vector<Case> cases = {
        {ExportKind::People, player, "StaffId", num(s32(Staff, player, 0))},
        {ExportKind::People, player, "FullName", fullName(player)},
        {ExportKind::People, player, "FirstNameIndex name", nameIn(Forenames, s32(Staff, player, 4), 0)},
        {ExportKind::People, 1, "FirstNameIndex name", None}, // person 1 has no forename
        {ExportKind::People, player, "BirthDay", num(59)},
        {ExportKind::People, player, "BirthDate", txt("1979-02-29")},
        {ExportKind::People, nonPlayer, "BirthDate", txt("1980-03-01")},
        {ExportKind::People, player, "Caps", num(u8(Staff, player, 34))},
        {ExportKind::People, player, "Reserved53", num(s32(Staff, player, 53))},
        {ExportKind::People, player, "Club", num(s32(Staff, player, 57))},
        {ExportKind::People, player, "Club name", nameIn(Clubs, s32(Staff, player, 57))},
        {ExportKind::People, player, "Nation name", nameIn(Nations, s32(Staff, player, 26))},
        {ExportKind::People, player, "MentalAttributes[3] Loyalty", num(u8(Staff, player, 89))},
        {ExportKind::People, national, "NationalTeam name",
         nameIn(Nations, s32(Staff, national, 36) - std::int32_t(records(Clubs)))},
        {ExportKind::People, player, "Player WorldReputation", num(s16(Players, playerRecord, 13))},
        {ExportKind::People, player, "Player Positions[1] Sweeper", num(u8(Players, playerRecord, 16))},
        {ExportKind::People, player, "Player PlayingAttributes[27] Pace", num(u8(Players, playerRecord, 54))},
        {ExportKind::People, player, "NonPlayer CurrentAbility", None},
        {ExportKind::People, nonPlayer, "NonPlayer StaffAttributes[20] Youngsters",
         num(u8(NonPlayers, nonPlayerRecord, 34))},
        {ExportKind::People, nonPlayer, "NonPlayer FavouriteFormation", num(u8(NonPlayers, nonPlayerRecord, 67))},
        {ExportKind::People, nonPlayer, "Player Morale", None},
        {ExportKind::People, preferring, "Preferences FavouriteClubs[0] name",
         nameIn(Clubs, s32(Preferences, preferences, 4))},
        {ExportKind::People, preferring, "Preferences FavouriteStaff[0]", num(s32(Preferences, preferences, 28))},
        {ExportKind::People, preferring, "Preferences FavouriteStaff[0] name",
         fullName(s32(Preferences, preferences, 28))},
        {ExportKind::People, withoutPreferences, "Preferences DislikedStaff[2]", None},
        {ExportKind::People, edge[0], "FirstNameIndex name", nameIn(Forenames, lastForename, 0)},
        {ExportKind::People, edge[1], "FirstNameIndex name", None},
        {ExportKind::People, edge[2], "FirstNameIndex name", None},
        {ExportKind::People, edge[0], "NationalTeam name", nameIn(Clubs, lastClub)},
        {ExportKind::People, edge[1], "NationalTeam name", nameIn(Nations, nations - 1)},
        {ExportKind::People, edge[2], "NationalTeam name", None},
        {ExportKind::People, preferring, "Preferences FavouriteStaff[1] name", None},
        {ExportKind::People, preferring, "Preferences DislikedStaff[0] name", None},
        {ExportKind::People, preferring, "Preferences DislikedStaff[1] name", fullName(lastPerson)},
        {ExportKind::Clubs, club, "LongName", txt(text(Clubs, club, 4, 51))},
        {ExportKind::Clubs, club, "ShortName", txt(text(Clubs, club, 56, 26))},
        {ExportKind::Clubs, club, "ClubNation name", nameIn(Nations, s32(Clubs, club, 83))},
        {ExportKind::Clubs, club, "MainStadium name", nameIn(Stadiums, s32(Clubs, club, 105))},
        {ExportKind::Clubs, club, "ClubReputation", num(s16(Clubs, club, 128))},
        {ExportKind::Clubs, club, "Manager name", fullName(s32(Clubs, club, 207))},
        {ExportKind::Clubs, club, "Squad[3] name", fullName(s32(Clubs, club, 215 + 3 * 4))},
        {ExportKind::Clubs, club, "Squad[49] name", None},
        {ExportKind::Clubs, club, "ClubFavouriteStaff[0] name", None},
        {ExportKind::Clubs, club, "RivalClubs[0] name", None},
        {ExportKind::Clubs, club, "RivalClubs[1] name", nameIn(Clubs, lastClub)},
        {ExportKind::Clubs, club, "EuroSeeding", num(u8(Clubs, club, 479))},
        {ExportKind::Stadiums, nearby, "NearbyStadium name", nameIn(Stadiums, s32(Stadiums, nearby, 72))},
        {ExportKind::Stadiums, notNearby, "NearbyStadium name", None},
        {ExportKind::Stadiums, nearby, "Capacity", num(s32(Stadiums, nearby, 60))},
        {ExportKind::Nations, nation, "NationId", num(s32(Nations, nation, 0))},
        {ExportKind::Nations, nation, "NationName", txt(text(Nations, nation, 4, 51))},
    };
    open();
    // Each kind is exported once and all its cases look into that one table.
    std::map<ExportKind, CollectedTable> tables;
    for (const ExportKindName& k : ExportKinds)
        tables[k.kind] = exported(k.kind);
    for (const Case& c : cases)
        EXPECT_EQ(tables[c.kind].at(std::size_t(c.row), c.header), c.expected) << c.header << " of row " << c.row;
}

// Covers two sources of change: bytes already in the save when it is opened, and a record written
// to the workspace afterwards. The export has to show both, with the text byte for byte and no
// quoting or conversion before the sink.
TEST_F(WorldExportTest, TextsAreTheRecordsOfTheOpenSaveAsStored)
{
    // A forename patched into the save, with a comma, a quote and an accented letter in Windows-1252.
    const std::int32_t person =
        first(Staff, [&](std::int32_t s) { return s32(Staff, s, 4) >= 0 && s32(Staff, s, 57) >= 0; });
    // A hex escape takes in all hex digits that follow, so the character after \xe9 matters: the
    // comma ends it here, whereas a letter from a to f would become part of it.
    const std::string forename = "Jo\"s\xe9, Jr";
    setText(Forenames, s32(Staff, person, 4), 0, 51, forename);
    open();

    // A club's long name changed in the open save, not yet saved.
    const std::int32_t club = s32(Staff, person, 57);
    auto record = ws.read<ClubRecord>(club);
    // Stops the test before the record is dereferenced.
    ASSERT_TRUE(record);
    const std::string longName = "Caf\xe9 \"Real\", Town";
    record->setText(club_fields::LongName, longName);
    // Changes the workspace only. The bytes in original keep the old name, so the expectations
    // below use longName and don't read the club's text from there.
    ASSERT_TRUE(ws.write(club, *record));

    // Exported after the write, so the changed club name is there to be picked up.
    const CollectedTable people = exported(ExportKind::People);
    EXPECT_EQ(people.at(std::size_t(person), "FirstNameIndex name"), txt(forename));
    EXPECT_EQ(people.at(std::size_t(person), "FullName"),
              txt(forename + " " + text(Surnames, s32(Staff, person, 8), 0, 51)));
    // The new name has to appear where a person refers to the club as well as in the club's own
    // row, which the next check reads.
    EXPECT_EQ(people.at(std::size_t(person), "Club name"), txt(longName));
    EXPECT_EQ(exported(ExportKind::Clubs).at(std::size_t(club), "LongName"), txt(longName));
}

} // namespace
} // namespace velmora::test
