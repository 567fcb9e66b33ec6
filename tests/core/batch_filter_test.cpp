// The filter language of batch edits on a hand-made world: which records each expression matches, and where and
// why a filter that cannot be read fails.

#include "batch/batch_filter.h"
#include "batch_world_fixture.h"

#include "batch/batch_edit.h"
#include "records/cp1252.h"
#include "sample/sample_world.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Matches are record indexes in ascending order, and the comparison is exact, so order and
// duplicates count too.
struct MatchCase {
    ExportKind kind;
    const char* filter; // UTF-8
    std::vector<std::int64_t> matches;
};

using BatchFilterTest = BatchWorldTest;

// One small world serves all the expressions, so each case differs only in its filter. Together
// they cover comparisons, word operators, flags, text patterns, links by name or number, short
// field names and precedence.
TEST_F(BatchFilterTest, ExpressionsMatchTheirRecords)
{
    const ExportKind P = ExportKind::People;
    // A link always has a value, so Club != "Rovers" also takes the free agent, person 1. A field
    // of a record the person lacks has none, so Pace != 15 leaves out persons 2 and 4. In the
    // unbracketed case near the end, FreeAgent and Club = "United" match nobody together, leaving
    // {0, 2, 3}; binding "or" first would have given {2}.
    const MatchCase cases[] = {
        {P, "", {0, 1, 2, 3, 4}},
        {P, "Caps > 2", {0, 2, 3}},
        {P, "Caps >= 3 and Caps <= 10", {0, 2}},
        {P, "Caps = 255", {3}},
        {P, "Caps != 0", {0, 2, 3, 4}},
        {P, "Caps < 1 or Caps > 200", {1, 3}},
        {P, "not (Caps > 2)", {1, 4}},
        {P, "caps > 2 AND player", {0, 3}},
        {P, "Player", {0, 1, 3}},
        {P, "not Player", {2, 4}},
        {P, "FreeAgent", {1}},
        {P, "Age < 21", {0, 1}},
        {P, "Age = 30", {3}}, // a birthday on the game's date counts
        {P, "Age = 49", {2}}, // the birthday a day after it does not
        {P, "Club = \"Rovers\"", {0, 3}},
        {P, "Club = \"rovers\"", {0, 3}},
        {P, "Club = 1", {2, 4}},
        {P, "Club != \"Rovers\"", {1, 2, 4}},
        {P, "Club ~ \"*ted\"", {2, 4}},
        {P, "Club name = \"United\"", {2, 4}},
        {P, "Nation = \"Karzéia\"", {1, 3}},
        {P, "Nation = -1", {4}},
        {P, "FullName ~ \"*son\"", {3, 4}},
        {P, "FullName ~ \"?? L*\"", {2}},
        {P, "FullName = \"bo kim\"", {1}},
        {P, "MentalAttributes[3] >= 12", {0, 2}},
        {P, "Loyalty >= 12", {0, 2}},
        {P, "MentalAttributes[3] Loyalty >= 12", {0, 2}},
        {P, "Player PlayingAttributes[27] Pace > 10", {0, 1}},
        {P, "Pace > 10", {0, 1}},
        {P, "player pace > 10", {0, 1}},
        {P, "Player WorldReputation = 3000", {3}}, // not CurrentReputation, stored before it
        {P, "CurrentAbility >= 100", {0, 2, 3}},   // a player's or a non-player's, whichever they have
        {P, "Player CurrentAbility >= 100", {0, 3}},
        {P, "NonPlayer CurrentAbility >= 100", {2}},
        {P, "Pace != 15", {1, 3}}, // no player record, no value
        {P, "Index in (1, 4, 9)", {1, 4}},
        {P, "Player and Age < 21 and Player Positions[0] Goalie >= 15", {0}},
        {P, "(Caps > 2 or FreeAgent) and not Club = \"United\"", {0, 1, 3}},
        {P, "Caps > 2 or FreeAgent and Club = \"United\"", {0, 2, 3}}, // and binds first
        {ExportKind::Clubs, "LongName = \"Rovers\"", {0}},
        {ExportKind::Clubs, "ClubReputation > 5000", {1}},
        {ExportKind::Stadiums, "Seating >= 12000 and StadiumName ~ \"old*\"", {0}},
        {ExportKind::Nations, "NationName ~ \"K*\"", {1}},
    };
    // The filters only read, so one world can be shared by every case.
    const BatchWorld world(ws);
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.filter);
        // The cases are written in UTF-8 while names in the save use the game's code page, so the
        // filter is converted before parsing. Without this the é in "Karzéia" would be two bytes
        // and match nothing.
        const BatchFilter filter = BatchFilter::parse(c.kind, cp1252::fromUtf8(c.filter), world);
        // The error is dereferenced only when the assertion fails, which is when the filter has
        // one.
        ASSERT_TRUE(filter.ok()) << filter.error()->message;
        EXPECT_EQ(filter.matches(world), c.matches);
    }
}

// Columns count from 1 in characters of the filter. A mistake at the end is placed one past the
// last character, so "Caps >", six characters long, reports column 7.
struct ErrorCase {
    ExportKind kind;
    const char* filter;
    int column;
    const char* message;
};

// Position and wording are both part of what is checked, since the message is what a user has to
// correct the filter by.
TEST_F(BatchFilterTest, MistakesNameTheirColumnAndWhatWasExpected)
{
    const ExportKind P = ExportKind::People;
    // An unclosed bracket or quote is placed differently by kind. A missing ) is reported where it
    // was expected, with the column of its ( in the text, while an unclosed quote or [ is reported
    // where it starts. A field name shared by two records is refused with both full names, so the
    // parser does not pick one itself.
    const ErrorCase cases[] = {
        {P, "Caps >", 7, "Column 7: expected a whole number after >, found the end of the filter."},
        {P, "Caps > 2 and", 13, "Column 13: expected a field name, \"not\" or \"(\", found the end of the filter."},
        {P, "(Caps > 2", 10, "Column 10: expected ) to close the ( at column 1, found the end of the filter."},
        {P, "Caps > 2)", 9, "Column 9: expected \"and\", \"or\" or the end of the filter, found \")\"."},
        {P, "Caps 3", 6, "Column 6: expected = != < <= > >= ~ or \"in\" after Caps, found \"3\"."},
        {P, "Caps > 2 & Player", 10, "Column 10: unexpected \"&\"."},
        {P, "Caps ! 3", 6, "Column 6: expected \"!=\", found \"!\"."},
        {P, "Caps > 2x", 8, "Column 8: expected a whole number, found \"2x\"."},
        {P, "Caps > 99999999999", 8, "Column 8: the number 99999999999 is too large."},
        {P, "Caps = \"x\"", 8, "Column 8: Caps holds numbers: expected a whole number after =."},
        {P, "FullName > 3", 12, "Column 12: FullName holds text: expected a text in double quotes after >."},
        {P, "FullName < \"A\"", 10, "Column 10: a text is compared with = != or ~, not <."},
        {P, "Caps ~ 3", 6, "Column 6: ~ compares a text with a pattern; Caps holds numbers."},
        {P, "Player = 1", 8, "Column 8: Player is true or false: use it alone or after not."},
        {P, "Caps in 3", 9, "Column 9: expected ( after in, found \"3\"."},
        {P, "Caps in (1 2)", 12, "Column 12: expected , or ) in the list, found \"2\"."},
        {P, "Caps in (x)", 10, "Column 10: expected a whole number in the list, found \"x\"."},
        {P, "FullName in (1)", 10, "Column 10: in takes numbers; FullName holds text."},
        {P, "Club = Rovers", 8,
         "Column 8: expected a whole number or a name in double quotes after =, found \"Rovers\"."},
        {P, "FullName ~ \"*son", 12, "Column 12: the text that starts here has no closing \"."},
        {P, "FullName ~ \"[a\"", 12,
         "Column 12: the pattern \"[a\" has an unclosed [ or a range that runs backwards."},
        {P, "Club = \"Rovrs\"", 8,
         "Column 8: no record that Club can name is called \"Rovrs\"; the nearest are \"Rovers\" or \"United\"."},
        {P, "Age > 3 and Cpas > 2", 13,
         "Column 13: there is no field \"Cpas\" of people; the nearest are Caps, Club or Pace."},
        {P, "Marking > 3", 1,
         "Column 1: \"Marking\" is more than one field: write Player PlayingAttributes[23] Marking or NonPlayer "
         "StaffAttributes[12] Marking."},
        {P, "MentalAttributes[3 > 1", 17, "Column 17: the [ here has no closing ]."},
        {P, "Caps > 2 or Ħ", 13, "Column 13: a character the game's code page lacks."},
        {ExportKind::Clubs, "Caps > 1", 1,
         "Column 1: there is no field \"Caps\" of clubs; the nearest are Status, Plc or ClubId."},
    };
    // Parsing needs a world as well as the text, because names such as "Rovrs" are looked up among
    // the records and the nearest ones suggested.
    const BatchWorld world(ws);
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.filter);
        const BatchFilter filter = BatchFilter::parse(c.kind, cp1252::fromUtf8(c.filter), world);
        ASSERT_FALSE(filter.ok());
        EXPECT_EQ(filter.error()->column, c.column);
        EXPECT_EQ(filter.error()->message, c.message);
        // A filter that failed to parse matches nothing, unlike an empty filter, which matches
        // every record. Mixing the two up would turn a typing mistake into an edit of the whole
        // table.
        EXPECT_TRUE(filter.matches(world).empty());
    }
}

// A world of a few thousand people, whose tables take several parts of the records a filter reads at a time, so
// that a filter and a preview cross from one part to the next and look at linked records out of order.
TEST(BatchWorldParts, FiltersAndPreviewsSeeTheSavesRecordsAcrossParts)
{
    SampleOptions options = smallWorld();
    // The small world is enlarged only in its people, enough for the staff table to span several
    // parts.
    options.staff = 4000;
    TempDir dir;
    const std::filesystem::path save = writeSave(dir, MakeSampleSave(options));
    // The same checks run for both ways of opening. Nothing is applied to the save, so the second
    // pass starts from the same file as the first.
    for (const Workspace::OpenFor open : {Workspace::OpenFor::EditingInMemory, Workspace::OpenFor::Editing}) {
        SCOPED_TRACE(int(open));
        Workspace ws;
        ASSERT_TRUE(ws.UnpackSaveGame(save, open).opened());
        // The smaller of the two counts is used, so that every index in the loop has both a staff
        // record and a cached name.
        const std::int64_t people = std::min<std::int64_t>(ws.StaffCount(), ws.FullNameCache().stored());
        ASSERT_GT(people, 3000);
        // What the filter and the assignment below see of person i, read a record at a time.
        std::vector<std::int64_t> expected;
        // -1 marks a person without a player record, a value that a stored Pace of one unsigned
        // byte cannot take.
        std::vector<std::int32_t> paces(std::size_t(people), -1);
        for (std::int64_t i = 0; i < people; ++i) {
            const auto staff = ws.read<StaffRecord>(i);
            ASSERT_TRUE(staff);
            // The link is the index into the player table, which need not equal the person's own
            // index, so the two tables are read at different places.
            const std::int32_t player = staff->get(staff_fields::PlayerIndex);
            if (player < 0)
                continue;
            const auto attributes = ws.read<PlayerRecord>(player);
            ASSERT_TRUE(attributes);
            paces[std::size_t(i)] = attributes->get(player_fields::PlayingAttributes, 27);
            // The filter's condition written out in plain code. People without a player record
            // were skipped above, just as a comparison on a missing value does not match in the
            // filter.
            if (staff->get(staff_fields::Caps) > 20 && paces[std::size_t(i)] < 10)
                expected.push_back(i);
        }
        // These two limits keep the test from passing for nothing: a filter that matched nobody or
        // nearly everybody would prove little.
        ASSERT_GT(expected.size(), 10u);
        ASSERT_LT(expected.size(), std::size_t(people) / 2);

        // Made after the expected list, which was read through the workspace alone, so the two
        // results come by separate routes.
        BatchWorld world(ws);
        const BatchFilter filter =
            BatchFilter::parse(ExportKind::People, "Caps > 20 and Player PlayingAttributes[27] < 10", world);
        ASSERT_TRUE(filter.ok());
        // Expected was filled by rising index, so matches must come in that order too.
        EXPECT_EQ(filter.matches(world), expected);

        // Backwards, and so out of order: the bytes of every record are still the save's.
        for (const Component c : {Component::Staff, Component::Player}) {
            std::vector<std::uint8_t> stored(std::size_t(info(c).recordLength));
            // The index is signed, so it can reach -1 and end the loop; an unsigned one would wrap
            // round and never go below zero.
            for (std::int64_t i = ws.recordCount(c) - 1; i >= 0; --i) {
                ASSERT_TRUE(ws.readRecords(c, i, stored));
                // The pointer is compared at once, before the next call to record, so the check
                // does not rely on an earlier part staying in memory.
                const std::uint8_t* seen = world.record(c, i);
                ASSERT_NE(seen, nullptr);
                ASSERT_TRUE(std::equal(stored.begin(), stored.end(), seen)) << "record " << i;
            }
            // One past the last record gives null instead of a pointer beyond the table. Valid
            // indexes run from 0 to the count less one.
            EXPECT_EQ(world.record(c, ws.recordCount(c)), nullptr);
        }

        // Each write goes to the player record of a matched person, with that person's Pace raised by one.
        const BatchPreview preview = previewBatchEdit(ws, ExportKind::People,
                                                      "Caps > 20 and Player PlayingAttributes[27] < 10",
                                                      {"Player PlayingAttributes[27]+=1"});
        ASSERT_TRUE(preview.ok());
        // Every match must give exactly one write. Pace is below 10 for all of them, so adding 1
        // cannot be stopped at 255 and drop a write.
        ASSERT_EQ(preview.writes().size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            // Writes come in the order of the matches, which lets write k be compared with
            // expected[k].
            const BatchPreview::Write& w = preview.writes()[k];
            const auto staff = ws.read<StaffRecord>(expected[k]);
            EXPECT_EQ(w.component, Component::Player);
            // The write names the player record and not the person, so the index has to be the
            // person's link.
            EXPECT_EQ(w.index, staff->get(staff_fields::PlayerIndex));
            PlayerRecord after;
            // bytesOf gives the record as it would be written; copying it into a PlayerRecord lets
            // the field be read through the usual accessor.
            std::copy_n(preview.bytesOf(w).begin(), PlayerRecord::Length, after.bytes.begin());
            // The new value is measured against the Pace read one record at a time, so a preview
            // that took its starting value from the wrong part would be caught.
            EXPECT_EQ(after.get(player_fields::PlayingAttributes, 27), paces[std::size_t(expected[k])] + 1);
        }
        ws.CloseWorkspace();
    }
}

} // namespace
} // namespace velmora::test
