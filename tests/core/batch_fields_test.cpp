// Which values a batch edit or an import may change: the columns, their places in the records, their ranges and
// the refusals of everything that links records. Offsets are written out by hand from the record layouts.

#include "batch/batch_fields.h"

#include "workspace/binary_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {
namespace {

// Collects only the headers of an exported table. They are copied because the span just refers to
// strings owned by the exporter, and rows are ignored.
class Headers : public TableSink {
public:
    void columns(std::span<const std::string> headers) override { all.assign(headers.begin(), headers.end()); }
    void row(std::span<const Cell>) override {}
    std::vector<std::string> all;
};

// Ties three things together for each kind of export: the headers printed, the stored columns a
// batch knows and the rule for changing each. A header added to the export without a rule fails
// here as Unknown.
TEST(BatchFields, EveryColumnOfTheExportIsEitherAStoredValueOrWorkedOut)
{
    for (const ExportKindName& k : ExportKinds) {
        // Every component yields an empty view, so the export has no records to print and the
        // headers do not depend on a save.
        WorldRecords empty([](Component) { return ReadView(); });
        Headers headers;
        exportTable(empty, k.kind, headers);
        std::size_t stored = 0;
        for (const std::string& h : headers.all) {
            const ChangeRule rule = changeRule(k.kind, h);
            EXPECT_NE(rule.verdict, ChangeVerdict::Unknown) << k.name << ": " << h;
            // A header with a column has bytes of its own in a record. One without must be worked
            // out from other fields, with no third possibility.
            if (columnNamed(k.kind, h))
                ++stored;
            else
                EXPECT_EQ(rule.verdict, ChangeVerdict::WorkedOut) << k.name << ": " << h;
        }
        // Equal counts close the other direction: a stored column that the export never prints
        // would make batchColumns the larger.
        EXPECT_EQ(stored, batchColumns(k.kind).size()) << k.name;
    }
}

// Here the offset counts from the start of the record, not of the file. For a text, lo and hi are
// limits on its length instead of on a value.
struct PlaceCase {
    ExportKind kind;
    const char* header;
    Component component;
    int offset, width;
    std::int32_t lo, hi;
};

// Guards the mapping from a header to its bytes. An offset wrong by one would make a batch
// overwrite the neighbouring field.
TEST(BatchFields, ChangeableColumnsNameTheirBytesAndRange)
{
    // Elements of one-byte arrays lie at the array's start plus their index, so with Positions[0]
    // at byte 15, Positions[1] is at 16. BirthDay shows a range narrower than its storage: two
    // bytes wide, yet held to 0 to 365.
    const PlaceCase cases[] = {
        {ExportKind::People, "Caps", Component::Staff, 34, 1, 0, 255},
        {ExportKind::People, "BirthDay", Component::Staff, 16, 2, 0, 365},
        {ExportKind::People, "BirthYear", Component::Staff, 18, 2, -32768, 32767},
        {ExportKind::People, "ContractEndYear", Component::Staff, 72, 2, -32768, 32767},
        {ExportKind::People, "MentalAttributes[3] Loyalty", Component::Staff, 89, 1, 0, 255},
        {ExportKind::People, "Player CurrentAbility", Component::Player, 5, 2, -32768, 32767},
        {ExportKind::People, "Player WorldReputation", Component::Player, 13, 2, -32768, 32767},
        {ExportKind::People, "Player PlayingAttributes[27] Pace", Component::Player, 54, 1, 0, 255},
        {ExportKind::People, "Player Positions[1] Sweeper", Component::Player, 16, 1, 0, 255},
        {ExportKind::People, "NonPlayer WorldReputation", Component::NonPlayer, 12, 2, -32768, 32767},
        {ExportKind::People, "NonPlayer StaffAttributes[20] Youngsters", Component::NonPlayer, 34, 1, 0, 255},
        {ExportKind::Clubs, "ClubReputation", Component::Club, 128, 2, -32768, 32767},
        {ExportKind::Clubs, "AverageAttendance", Component::Club, 115, 4, INT32_MIN, INT32_MAX},
        {ExportKind::Clubs, "ShortName", Component::Club, 56, 26, 0, 26},
        {ExportKind::Stadiums, "Seating", Component::Stadium, 64, 4, INT32_MIN, INT32_MAX},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.header);
        const BatchColumn* column = columnNamed(c.kind, c.header);
        // columnNamed returns null for a header without stored bytes, so this has to stop the test
        // before the pointer is used.
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->component, c.component);
        EXPECT_EQ(column->field.offset, c.offset);
        EXPECT_EQ(column->field.width, c.width);
        const ChangeRule rule = changeRule(c.kind, c.header);
        // An allowed rule carries an empty refusal, and the text is printed here only if the rule
        // is refused after all.
        EXPECT_TRUE(rule.allowed()) << rule.refusal;
        EXPECT_EQ(rule.refusal, "");
        EXPECT_EQ(rule.range.lo, c.lo);
        EXPECT_EQ(rule.range.hi, c.hi);
    }
}

// The verdict is the reason as code sees it and the refusal is the sentence a user reads, so both
// are compared.
struct RefusalCase {
    ExportKind kind;
    const char* header;
    ChangeVerdict verdict;
    const char* refusal;
};

// Links are refused because other records may depend on them, and each message says which editor
// makes that change or why the value stays as it is. The same sentences come back word for word as
// the problems of a batch edit, so a change of wording here affects the tests of both.
TEST(BatchFields, LinksAndWorkedOutColumnsAreRefusedSayingWhy)
{
    // The verdict depends on the kind as well as the header: Squad[3] is a link for clubs but
    // unknown for people, and Caps is unknown for clubs. Refusals for array elements repeat the
    // index, as in RivalClubs[0]. BirthDate is worked out, but its message names the two stored
    // fields that can be changed instead.
    const RefusalCase cases[] = {
        {ExportKind::People, "Club", ChangeVerdict::Link, "Club links records: move people with the person editor."},
        {ExportKind::People, "Nation", ChangeVerdict::Link,
         "Nation links records: change a person's nations with the person editor."},
        {ExportKind::People, "StaffId", ChangeVerdict::Link,
         "StaffId links records: it is the person's own index, which squads, managers and preferences name."},
        {ExportKind::People, "FirstNameIndex", ChangeVerdict::Link,
         "FirstNameIndex links records: names are chosen from the name tables, which a batch does not change."},
        {ExportKind::People, "PlayerIndex", ChangeVerdict::Link,
         "PlayerIndex links records: a person keeps the attribute record they have."},
        {ExportKind::People, "NationalTeam", ChangeVerdict::Link,
         "NationalTeam links records: change a national team's staff with the person editor."},
        {ExportKind::People, "Preferences FavouriteClubs[1]", ChangeVerdict::Link,
         "Preferences FavouriteClubs[1] links records: change preferences with the person editor."},
        {ExportKind::Clubs, "Squad[3]", ChangeVerdict::Link,
         "Squad[3] links records: move people with the person editor."},
        {ExportKind::Clubs, "Manager", ChangeVerdict::Link,
         "Manager links records: move managers with the person editor."},
        {ExportKind::Clubs, "MainStadium", ChangeVerdict::Link,
         "MainStadium links records: change stadiums with the club editor."},
        {ExportKind::Clubs, "RivalClubs[0]", ChangeVerdict::Link,
         "RivalClubs[0] links records: change a club's preferences with the club editor."},
        {ExportKind::Stadiums, "NearbyStadium", ChangeVerdict::Link,
         "NearbyStadium links records: change stadiums with the club editor."},
        {ExportKind::Nations, "NationName", ChangeVerdict::NeverSaved,
         "Nations are never saved: NationName cannot be changed."},
        {ExportKind::People, "BirthDate", ChangeVerdict::WorkedOut,
         "BirthDate is worked out from BirthYear and BirthDay: change those."},
        {ExportKind::People, "Club name", ChangeVerdict::WorkedOut,
         "Club name is worked out from other fields and cannot be changed."},
        {ExportKind::People, "FullName", ChangeVerdict::WorkedOut,
         "FullName is worked out from other fields and cannot be changed."},
        {ExportKind::Clubs, "Index", ChangeVerdict::WorkedOut,
         "Index is worked out from other fields and cannot be changed."},
        {ExportKind::Clubs, "Caps", ChangeVerdict::Unknown, "Caps is not a column of clubs."},
        {ExportKind::People, "Squad[3]", ChangeVerdict::Unknown, "Squad[3] is not a column of people."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.header);
        const ChangeRule rule = changeRule(c.kind, c.header);
        // All four verdicts in the table, Link, NeverSaved, WorkedOut and Unknown, must count as
        // not allowed.
        EXPECT_FALSE(rule.allowed());
        EXPECT_EQ(rule.verdict, c.verdict);
        EXPECT_EQ(rule.refusal, c.refusal);
    }
}

} // namespace
} // namespace velmora::test
