/*
 * Fills a byte fixture for each record kind and reads or writes it through the layout tables,
 * comparing the results with values worked out by hand. The tables below name a kind at run time;
 * withRecord turns that kind into a record type, and the lambda it calls looks the field up by
 * name in that type's layout. Numbers, texts, element counts and writes each have their own test,
 * followed by the tables that tie boxes and lists to stored values. Fixtures are built anew for
 * each use, so no test depends on another.
 */
#include "records/records.h"
#include "workspace/container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every record kind read from bytes laid out by hand at the offsets the game uses. The expected values are written
// out, so a field that is swapped, shifted, resized or renamed in a layout table reads a different value here.
namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A new kind needs an entry in Kinds and a case in withRecord, because the tests reach its name,
// length and type through those two places.
enum class Rec { Header, Directory, Name, Staff, Player, NonPlayer, Club, Nation, Stadium, Preferences };

struct Kind {
    Rec rec;
    const char* name;
    std::size_t length;
};
// The lengths are written out and not taken from the record types, so a type that grows or shrinks
// disagrees with this table.
const Kind Kinds[] = {
    {Rec::Header, "SaveHeader", 12},        {Rec::Directory, "SaveDirectoryEntry", 268},
    {Rec::Name, "NameRecord", 60},          {Rec::Staff, "StaffRecord", 110},
    {Rec::Player, "PlayerRecord", 70},      {Rec::NonPlayer, "NonPlayerRecord", 68},
    {Rec::Club, "ClubRecord", 581},         {Rec::Nation, "NationRecord", 290},
    {Rec::Stadium, "StadiumRecord", 78},    {Rec::Preferences, "PreferencesRecord", 52},
};

const Kind& kindOf(Rec rec)
{
    // The result is used without a check for "not found", so Kinds must hold every kind. It does:
    // ten kinds, ten entries.
    return *std::find_if(std::begin(Kinds), std::end(Kinds), [rec](const Kind& k) { return k.rec == rec; });
}

// Calls fn with an empty record of the given kind.
template <class Fn>
decltype(auto) withRecord(Rec rec, Fn&& fn)
{
    // The kind is known only at run time, but the layout belongs to the type, so the function
    // passed in must be generic; it is compiled for all ten types. Its return type has to be the
    // same for each, as in the length test, or void.
    switch (rec) {
    case Rec::Header: return fn(SaveHeader{});
    case Rec::Directory: return fn(SaveDirectoryEntry{});
    case Rec::Name: return fn(NameRecord{});
    case Rec::Staff: return fn(StaffRecord{});
    case Rec::Player: return fn(PlayerRecord{});
    case Rec::NonPlayer: return fn(NonPlayerRecord{});
    case Rec::Club: return fn(ClubRecord{});
    case Rec::Nation: return fn(NationRecord{});
    case Rec::Stadium: return fn(StadiumRecord{});
    case Rec::Preferences: return fn(PreferencesRecord{});
    }
    // Reached only by a value outside the enumeration. A function with a deduced return type still
    // needs a way out here, and an exception fits any type.
    throw std::logic_error("unknown record kind");
}

// Byte i of every fixture: i itself in the first 256 bytes, i times 3 in the next 256 and i times 5 after that
// (mod 256). Every 2-byte and every 4-byte window of a 581-byte record then holds a value of its own, so a
// numeric field read one byte off, or at another field's place, gives another number.
std::uint8_t patternByte(std::size_t i)
{
    // The factor is 1, 3 or 5, being odd in each block of 256, so bytes within a block do not
    // repeat. For byte 580, 580 mod 256 is 68, times 5 is 340, and mod 256 that leaves 84, or
    // 0x54, the value expected for the last byte of a club.
    return std::uint8_t(i % 256 * (2 * (i / 256) + 1));
}

// Text fields carry a text of their own over the pattern. A text that fills its field has no NUL, and the pattern
// byte after it is not NUL either, so a text field read one byte too wide or too narrow differs too.
struct TextRow {
    Rec rec;
    const char* field;
    std::size_t offset;
    // The whole field in bytes, including any NUL. The text may be as long as this but not longer,
    // or it would run into the next field.
    std::size_t width;
    const char* text;
};
// Text2 is the one row shorter than its field: 27 characters from offset 59 put its NUL at 86,
// with pattern bytes after it that a read must ignore. The others fill their fields exactly. Text1
// ends at 59, where Text2 begins, so a wrong width there would show as a letter of the neighbour.
const TextRow TextRows[] = {
    {Rec::Directory, "Text1", 8, 51, "Text1 at 8, 51 bytes, no NUL: ABCDEFGHIJKLMNOPQRSTU"},
    {Rec::Directory, "Text2", 59, 209, "Text2 at 59, ended by a NUL"},
    {Rec::Name, "NameText", 0, 51, "NameText at 0, 51 bytes, no NUL: ABCDEFGHIJKLMNOPQR"},
    {Rec::Club, "LongName", 4, 51, "LongName at 4, 51 bytes, no NUL: ABCDEFGHIJKLMNOPQR"},
    {Rec::Club, "ShortName", 56, 26, "ShortName at 56, 26: ABCDE"},
    {Rec::Nation, "NationName", 4, 51, "NationName at 4, 51 bytes: ABCDEFGHIJKLMNOPQRSTUVWX"},
    {Rec::Stadium, "StadiumName", 4, 51, "StadiumName at 4, 51 bytes: ABCDEFGHIJKLMNOPQRSTUVW"},
};

Bytes fixtureBytes(Rec rec)
{
    Bytes bytes(kindOf(rec).length);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = patternByte(i);
    // The texts go on after the pattern, since they must replace it in their own fields and leave
    // it in place everywhere else.
    for (const TextRow& t : TextRows) {
        if (t.rec != rec)
            continue;
        // The view's length leaves out the NUL that ends the literal, so none is copied along.
        // Where the text is shorter than its field, the NUL is added separately.
        const std::string_view text = t.text;
        std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(t.offset));
        if (text.size() < t.width)
            bytes[t.offset + text.size()] = 0;
    }
    return bytes;
}

template <class R>
R fixture(Rec rec)
{
    const Bytes bytes = fixtureBytes(rec);
    // Checked before the copy, because a fixture longer than the record would be written past the
    // end of its bytes. It throws because a fatal gtest assertion cannot be used in a function
    // that returns a value.
    if (bytes.size() != R::Length)
        throw std::length_error(std::string(kindOf(rec).name) + " is not as long as the game's record");
    R r;
    std::copy(bytes.begin(), bytes.end(), r.bytes.begin());
    return r;
}

TEST(RecordLayout, EveryRecordHasTheGamesLength)
{
    // This compares the byte array inside the record with the table, so it holds even for kinds
    // that have few field rows below.
    for (const Kind& k : Kinds)
        EXPECT_EQ(withRecord(k.rec, [](auto r) { return r.bytes.size(); }), k.length) << k.name;
}

struct NumberRow {
    Rec rec;
    const char* field;
    // Single fields use 0. For an array the value lies at the field's offset plus element times
    // width: element 10 of Squad is at 215 + 40 = 255.
    int element;
    // One-byte fields are read without a sign, so 0x82 stays 130, while two-byte fields are
    // signed: 0x8180 is read as -32384. Four-byte patterns from 0x80000000 up are negative too,
    // which is why those rows carry a cast. Squad element 10 takes the bytes FF, 00, 03 and 06, as
    // the pattern restarts at 256, and so gives 0x060300FF.
    std::int32_t expected; // the little-endian value of the fixture's bytes at the field's offset
};

// The comment of each row is the offset the game keeps the value at.
const NumberRow NumberRows[] = {
    {Rec::Header, "CompressionCode", 0, 0x03020100}, // 0
    {Rec::Header, "EntryCount", 0, 0x0B0A0908},      // 8
    {Rec::Directory, "DataOffset", 0, 0x03020100},   // 0
    {Rec::Directory, "DataSize", 0, 0x07060504},     // 4

    {Rec::Staff, "StaffId", 0, 0x03020100},            // 0
    {Rec::Staff, "FirstNameIndex", 0, 0x07060504},     // 4
    {Rec::Staff, "SurnameIndex", 0, 0x0B0A0908},       // 8
    {Rec::Staff, "CommonNameIndex", 0, 0x0F0E0D0C},    // 12
    {Rec::Staff, "BirthDay", 0, 0x1110},               // 16
    {Rec::Staff, "BirthYear", 0, 0x1312},              // 18
    {Rec::Staff, "Nation", 0, 0x1D1C1B1A},             // 26
    {Rec::Staff, "SecondNation", 0, 0x21201F1E},       // 30
    {Rec::Staff, "Caps", 0, 0x22},                     // 34
    {Rec::Staff, "InternationalGoals", 0, 0x23},       // 35
    {Rec::Staff, "NationalTeam", 0, 0x27262524},       // 36
    {Rec::Staff, "NationalJob", 0, 0x28},              // 40
    {Rec::Staff, "Reserved53", 0, 0x38373635},         // 53
    {Rec::Staff, "Club", 0, 0x3C3B3A39},               // 57
    {Rec::Staff, "Job", 0, 0x3D},                      // 61
    {Rec::Staff, "ContractEndDay", 0, 0x4746},         // 70
    {Rec::Staff, "ContractEndYear", 0, 0x4948},        // 72
    {Rec::Staff, "MentalAttributes", 0, 0x56},         // 86
    {Rec::Staff, "MentalAttributes", 7, 0x5D},         // 93
    {Rec::Staff, "SquadStatus", 0, 0x5E},              // 94
    {Rec::Staff, "Classification", 0, 0x5F},           // 95
    {Rec::Staff, "PlayerIndex", 0, 0x64636261},        // 97
    {Rec::Staff, "PreferencesIndex", 0, 0x68676665},   // 101
    {Rec::Staff, "NonPlayerIndex", 0, 0x6C6B6A69},     // 105
    {Rec::Staff, "EuropeRegistration", 0, 0x6D},       // 109

    {Rec::Player, "CurrentAbility", 0, 0x0605},        // 5
    {Rec::Player, "PotentialAbility", 0, 0x0807},      // 7
    {Rec::Player, "HomeReputation", 0, 0x0A09},        // 9
    {Rec::Player, "CurrentReputation", 0, 0x0C0B},     // 11
    {Rec::Player, "WorldReputation", 0, 0x0E0D},       // 13
    {Rec::Player, "Positions", 0, 0x0F},               // 15
    {Rec::Player, "Positions", 1, 0x10},               // 16
    {Rec::Player, "Positions", 11, 0x1A},              // 26
    {Rec::Player, "PlayingAttributes", 0, 0x1B},       // 27
    {Rec::Player, "PlayingAttributes", 33, 0x3C},      // 60, "Stamina"
    {Rec::Player, "PlayingAttributes", 34, 0x3D},      // 61, "Strength"
    {Rec::Player, "PlayingAttributes", 41, 0x44},      // 68
    {Rec::Player, "Morale", 0, 0x45},                  // 69

    {Rec::NonPlayer, "CurrentAbility", 0, 0x0504},     // 4
    {Rec::NonPlayer, "PotentialAbility", 0, 0x0706},   // 6
    {Rec::NonPlayer, "HomeReputation", 0, 0x0908},     // 8
    {Rec::NonPlayer, "CurrentReputation", 0, 0x0B0A},  // 10
    {Rec::NonPlayer, "WorldReputation", 0, 0x0D0C},    // 12
    {Rec::NonPlayer, "StaffAttributes", 0, 0x0E},      // 14
    {Rec::NonPlayer, "StaffAttributes", 20, 0x22},     // 34
    {Rec::NonPlayer, "FavouriteFormation", 0, 0x43},   // 67

    {Rec::Club, "ClubId", 0, 0x03020100},                          // 0
    {Rec::Club, "ClubNation", 0, 0x56555453},                      // 83
    {Rec::Club, "Status", 0, 0x64},                                // 100
    {Rec::Club, "MainStadium", 0, 0x6C6B6A69},                     // 105
    {Rec::Club, "OwnsStadium", 0, 0x6D},                           // 109
    {Rec::Club, "ReserveStadium", 0, 0x71706F6E},                  // 110
    {Rec::Club, "HomeMatchDay", 0, 0x72},                          // 114
    {Rec::Club, "AverageAttendance", 0, 0x76757473},               // 115
    {Rec::Club, "MinimumAttendance", 0, 0x7A797877},               // 119
    {Rec::Club, "MaximumAttendance", 0, 0x7E7D7C7B},               // 123
    {Rec::Club, "TrainingFacilities", 0, 0x7F},                    // 127
    {Rec::Club, "ClubReputation", 0, std::int16_t(0x8180)},        // 128
    {Rec::Club, "Plc", 0, 0x82},                                   // 130
    {Rec::Club, "ClubFavouriteStaff", 0, std::int32_t(0x9E9D9C9Bu)}, // 155
    {Rec::Club, "ClubFavouriteStaff", 2, std::int32_t(0xA6A5A4A3u)}, // 163
    {Rec::Club, "ClubDislikedStaff", 0, std::int32_t(0xAAA9A8A7u)},  // 167
    {Rec::Club, "ClubDislikedStaff", 2, std::int32_t(0xB2B1B0AFu)},  // 175
    {Rec::Club, "RivalClubs", 0, std::int32_t(0xB6B5B4B3u)},         // 179
    {Rec::Club, "RivalClubs", 2, std::int32_t(0xBEBDBCBBu)},         // 187
    {Rec::Club, "Manager", 0, std::int32_t(0xD2D1D0CFu)},            // 207
    {Rec::Club, "Squad", 0, std::int32_t(0xDAD9D8D7u)},              // 215
    {Rec::Club, "Squad", 10, 0x060300FF},                            // 255, across the first 256 bytes
    {Rec::Club, "Squad", 49, std::int32_t(0xDAD7D4D1u)},             // 411, the last place
    {Rec::Club, "EuroFlag", 0, std::int32_t(0x9A979491u)},           // 475
    {Rec::Club, "EuroSeeding", 0, 0x9D},                             // 479
    {Rec::Club, "HasLinkedClub", 0, 0x54},                           // 580

    {Rec::Nation, "NationId", 0, 0x03020100}, // 0

    {Rec::Stadium, "Capacity", 0, 0x3F3E3D3C},      // 60
    {Rec::Stadium, "Seating", 0, 0x43424140},       // 64
    {Rec::Stadium, "Expansion", 0, 0x47464544},     // 68
    {Rec::Stadium, "NearbyStadium", 0, 0x4B4A4948}, // 72
    {Rec::Stadium, "RetractableRoof", 0, 0x4C},     // 76
    {Rec::Stadium, "UndersoilHeating", 0, 0x4D},    // 77

    {Rec::Preferences, "FavouriteClubs", 0, 0x07060504}, // 4
    {Rec::Preferences, "FavouriteClubs", 1, 0x0B0A0908}, // 8
    {Rec::Preferences, "FavouriteClubs", 2, 0x0F0E0D0C}, // 12
    {Rec::Preferences, "DislikedClubs", 0, 0x13121110},  // 16
    {Rec::Preferences, "DislikedClubs", 2, 0x1B1A1918},  // 24
    {Rec::Preferences, "FavouriteStaff", 0, 0x1F1E1D1C}, // 28
    {Rec::Preferences, "FavouriteStaff", 2, 0x27262524}, // 36
    {Rec::Preferences, "DislikedStaff", 0, 0x2B2A2928},  // 40
    {Rec::Preferences, "DislikedStaff", 2, 0x33323130},  // 48
};

TEST(RecordLayout, NumbersAreReadFromTheGamesOffsets)
{
    for (const NumberRow& row : NumberRows) {
        SCOPED_TRACE(std::string(kindOf(row.rec).name) + "." + row.field + "[" + std::to_string(row.element) + "]");
        // The record passed in serves just to name the type R; the values come from a filled
        // fixture of that type.
        withRecord(row.rec, [&](auto empty) {
            using R = decltype(empty);
            const Field* f = findField(R::Layout, row.field);
            // A field that was renamed or removed ends this row before the pointer is used. The
            // assertion leaves only the lambda, so the remaining rows are still checked.
            ASSERT_NE(f, nullptr);
            // The element must be inside the array before get is called, or a wrong count in the
            // layout would lead to a read outside the field.
            ASSERT_LT(row.element, f->count);
            EXPECT_EQ(fixture<R>(row.rec).get(*f, row.element), row.expected);
        });
    }
}

TEST(RecordLayout, TextsAreReadFromTheGamesOffsets)
{
    for (const TextRow& row : TextRows) {
        SCOPED_TRACE(std::string(kindOf(row.rec).name) + "." + row.field);
        withRecord(row.rec, [&](auto empty) {
            using R = decltype(empty);
            const Field* f = findField(R::Layout, row.field);
            ASSERT_NE(f, nullptr);
            // The whole text has to match. One that fills its field must stop at the field's
            // width, since no NUL follows, and Text2 must stop at its NUL although the field goes
            // on.
            EXPECT_EQ(fixture<R>(row.rec).text(*f), row.text);
        });
    }
}

TEST(RecordLayout, ArraysHaveTheGamesNumberOfElements)
{
    // The number rows test the first and last elements of most arrays but cannot show that an
    // array is too long. That is what the count checks here: 50 squad places of four bytes from
    // offset 215 end at 415.
    struct Row {
        Rec rec;
        const char* field;
        int count;
    };
    const Row rows[] = {
        {Rec::Staff, "MentalAttributes", 8},    {Rec::Player, "Positions", 12},
        {Rec::Player, "PlayingAttributes", 42}, {Rec::NonPlayer, "StaffAttributes", 21},
        {Rec::Club, "ClubFavouriteStaff", 3},   {Rec::Club, "ClubDislikedStaff", 3},
        {Rec::Club, "RivalClubs", 3},           {Rec::Club, "Squad", 50},
        {Rec::Preferences, "FavouriteClubs", 3}, {Rec::Preferences, "DislikedClubs", 3},
        {Rec::Preferences, "FavouriteStaff", 3}, {Rec::Preferences, "DislikedStaff", 3},
    };
    for (const Row& row : rows)
        withRecord(row.rec, [&](auto empty) {
            const Field* f = findField(decltype(empty)::Layout, row.field);
            // The lambda has no trace around it, so the field's name is added to the messages to
            // tell the rows apart.
            ASSERT_NE(f, nullptr) << row.field;
            EXPECT_EQ(f->count, row.count) << row.field;
        });
}

// Record::set changes the field's own bytes to the little-endian value and nothing else.
TEST(RecordLayout, WritingChangesOnlyTheFieldsBytes)
{
    struct Row {
        Rec rec;
        const char* field;
        int element;
        std::int32_t value;
        std::size_t offset;
        Bytes bytes;
    };
    // Negative values show the two's complement form: -2 fills all four bytes, and -300 is 0xFED4,
    // stored as D4 FE. 1987 is 0x07C3, stored as C3 07. The one-byte values 200 and 255 must be
    // read back as they are, not as negative numbers.
    const Row rows[] = {
        {Rec::Header, "EntryCount", 0, 26, 8, {0x1A, 0x00, 0x00, 0x00}},
        {Rec::Staff, "Club", 0, -2, 57, {0xFE, 0xFF, 0xFF, 0xFF}},
        {Rec::Staff, "BirthYear", 0, 1987, 18, {0xC3, 0x07}},
        {Rec::Staff, "Caps", 0, 200, 34, {0xC8}},
        {Rec::Staff, "MentalAttributes", 7, 17, 93, {0x11}},
        {Rec::Player, "WorldReputation", 0, -300, 13, {0xD4, 0xFE}},
        {Rec::Player, "PlayingAttributes", 33, 99, 60, {0x63}},
        {Rec::NonPlayer, "CurrentReputation", 0, 0x1234, 10, {0x34, 0x12}},
        {Rec::Club, "ClubReputation", 0, 9999, 128, {0x0F, 0x27}},
        {Rec::Club, "Squad", 49, 0x0A0B0C0D, 411, {0x0D, 0x0C, 0x0B, 0x0A}},
        {Rec::Stadium, "UndersoilHeating", 0, 255, 77, {0xFF}},
        {Rec::Preferences, "FavouriteClubs", 1, 0x11223344, 8, {0x44, 0x33, 0x22, 0x11}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(kindOf(row.rec).name) + "." + row.field + "[" + std::to_string(row.element) + "]");
        withRecord(row.rec, [&](auto empty) {
            using R = decltype(empty);
            const Field* f = findField(R::Layout, row.field);
            ASSERT_NE(f, nullptr);
            // Starting from the pattern and not from zeros matters: a stray write of zero into a
            // neighbouring field would go unseen in an empty record.
            R r = fixture<R>(row.rec);
            const Bytes before(r.bytes.begin(), r.bytes.end());
            // The value comes before the element here, whereas get takes the element right after
            // the field. Both are integers, so a mix-up would compile.
            r.set(*f, row.value, row.element);
            EXPECT_EQ(r.get(*f, row.element), row.value);
            for (std::size_t i = 0; i < R::Length; ++i) {
                // The range includes its first byte and excludes its end. For the club of a staff
                // record it covers bytes 57 to 60, and byte 61, the job, must keep its old value.
                const bool inside = i >= row.offset && i < row.offset + row.bytes.size();
                EXPECT_EQ(r.bytes[i], inside ? row.bytes[i - row.offset] : before[i]) << "byte " << i;
            }
        });
    }
}

// The rating boxes txtRatings(0) to (4): current ability, potential ability, home, world, current reputation.
TEST(RecordLayout, RatingBoxesShowTheirOwnRatings)
{
    const PlayerRecord player = fixture<PlayerRecord>(Rec::Player);
    const NonPlayerRecord nonPlayer = fixture<NonPlayerRecord>(Rec::NonPlayer);
    // The boxes do not follow the stored order: box 3 shows the world reputation and box 4 the
    // current one, yet the current one is stored first, at offset 11 against 13.
    const std::int32_t playerValues[5] = {0x0605, 0x0807, 0x0A09, 0x0E0D, 0x0C0B};    // offsets 5, 7, 9, 13, 11
    // These values lie one byte earlier than a player's, so using the player's fields for a
    // non-player would give different numbers.
    const std::int32_t nonPlayerValues[5] = {0x0504, 0x0706, 0x0908, 0x0D0C, 0x0B0A}; // offsets 4, 6, 8, 12, 10
    // Both sizes are settled before the loop, which uses one index for the tables and the expected
    // values.
    ASSERT_EQ(PlayerRatingBoxes.size(), 5u);
    ASSERT_EQ(NonPlayerRatingBoxes.size(), 5u);
    for (std::size_t box = 0; box < 5; ++box) {
        EXPECT_EQ(player.get(PlayerRatingBoxes[box]), playerValues[box]) << "txtRatings(" << box << ")";
        EXPECT_EQ(nonPlayer.get(NonPlayerRatingBoxes[box]), nonPlayerValues[box]) << "txtRatings(" << box << ")";
    }
}

TEST(RecordLayout, PositionBoxesShowTheirOwnPositions)
{
    struct Row {
        int box;
        int offset; // in the fixture the byte at an offset below 256 holds the offset itself
        const char* label;
    };
    // The box order differs from the stored order. Box 1, the defender, shows the byte at 17,
    // which is element 2 of the positions starting at 15, and box 4, the sweeper, shows element 1
    // at 16.
    const Row rows[] = {
        {0, 15, "Goalie"},   {1, 17, "Defender"},   {2, 19, "Midfielder"}, {3, 21, "Attacker"},
        {4, 16, "Sweeper"},  {5, 18, "Def Mid"},    {6, 20, "Att Mid"},    {7, 22, "Wing Back"},
        {8, 23, "Right"},    {9, 24, "Left"},       {10, 25, "Centre"},    {11, 26, "Free Role"},
    };
    const PlayerRecord player = fixture<PlayerRecord>(Rec::Player);
    ASSERT_EQ(PositionOfBox.size(), std::size(rows));
    ASSERT_EQ(PositionBoxLabels.size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE("txtPosition(" + std::to_string(row.box) + ")");
        // PositionOfBox gives the element within the array, not an offset. Element 2 is read from
        // 15 + 2 = 17, and the fixture holds 17 there, so the value read names the place it came
        // from.
        EXPECT_EQ(player.get(player_fields::Positions, PositionOfBox[std::size_t(row.box)]), row.offset);
        EXPECT_EQ(PositionBoxLabels[std::size_t(row.box)], row.label);
    }
}

// Arrays of different lengths are different types; as vectors they fit in one table. The views
// still point at the characters of the original names, which must outlive the result.
template <std::size_t N>
std::vector<std::string_view> listOf(const std::array<std::string_view, N>& names)
{
    return {names.begin(), names.end()};
}

TEST(RecordLayout, ListsSpellTheirEntriesAsTheGameShowsThem)
{
    struct Row {
        const char* list;
        std::vector<std::string_view> actual;
        std::vector<std::string_view> expected;
    };
    // Spelling, order and blanks all count. "Agression" and "Adaptibility" are expected as they
    // stand, and four squad statuses end in a blank while the last does not. An entry's place is
    // its number, so the second "Reserve Team Manager", at 14, may not be merged with the one at
    // 7.
    const Row rows[] = {
        {"PlayingAttributeNames", listOf(PlayingAttributeNames),
         {"Acceleration", "Agression", "Agility", "Anticipation", "Balance", "Bravery", "Consistency", "Corners",
          "Crossing", "Decision", "Dirtiness", "Dribbling", "Finishing", "Flair", "Free Kicks", "Handling",
          "Heading", "Impt Match", "Injury Prone", "Jumping", "Leadership", "Left Foot", "Long Shots", "Marking",
          "Movement", "Nat Fitness", "One on One", "Pace", "Passing", "Penalties", "Positioning", "Reflexes",
          "Right Foot", "Stamina", "Strength", "Tackling", "Team Work", "Technique", "Throw Ins", "Versatility",
          "Vision", "Work Rate"}},
        {"StaffAttributeNames", listOf(StaffAttributeNames),
         {"Attacking", "Business", "Coaching", "Coach GKs", "Coach Tech", "Directness", "Discipline", "FreeRoles",
          "Interference", "Judgement", "Judg Potent", "Man Handling", "Marking", "Motivating", "Offside",
          "Patience", "Physiotherapy", "Pressing", "Resources", "Tactics", "Youngsters"}},
        {"MentalAttributeNames", listOf(MentalAttributeNames),
         {"Adaptibility", "Ambition", "Determination", "Loyalty", "Pressure", "Professionalism", "Sportsmanship",
          "Temperament"}},
        {"JobNames", listOf(JobNames),
         {"Invalid", "Chairman", "Managing Director", "General Manager", "Director of Football", "Manager",
          "Assistant Manager", "Reserve Team Manager", "Coach", "Scout", "Physio", "Player", "Player Manager",
          "Assistant Player Manager", "Reserve Team Manager", "Player Coach", "Player Retired"}},
        {"ClassificationNames", listOf(ClassificationNames),
         {"Invalid", "Non-Player", "Player", "Player/Non-Player", "Youth-Player", "New Human Manager",
          "Spare Non Player"}},
        {"SquadStatusNames", listOf(SquadStatusNames),
         {"Invalid ", "Senior ", "Reserve ", "Nation Main ", "Nation B"}},
        {"FormationNames", listOf(FormationNames),
         {"None", "5-3-2SW", "5-3-2", "4-4-2", "4-3-3", "4-2-4", "3-5-2", "41212", "4-5-1", "3-4-3"}},
        {"ClubStatusNames", listOf(ClubStatusNames), {"Invalid", "Professional", "Semi-Professional", "Amateur"}},
        {"MatchDayNames", listOf(MatchDayNames),
         {"None", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.list;

    // Ties the named constants to the lists, so an entry inserted before them is noticed. Counting
    // from 0, they must pick entries 10 and 18 of the playing attributes and entry 5 of the jobs.
    EXPECT_EQ(PlayingAttributeNames[DirtinessAttribute], "Dirtiness");
    EXPECT_EQ(PlayingAttributeNames[InjuryProneAttribute], "Injury Prone");
    EXPECT_EQ(JobNames[ManagerJob], "Manager");
}

TEST(RecordLayout, StoredSquadStatusesShareListPositions)
{
    // The list has five entries but a stored byte has more values. Stored 3, 4 and 7 share
    // position 3, and 8, 9 and 255 share position 4, the last one, so even the highest byte gives
    // a position inside the list.
    const std::pair<int, int> storedToPosition[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3},
                                                    {7, 3}, {8, 4}, {9, 4}, {255, 4}};
    for (auto [stored, position] : storedToPosition)
        EXPECT_EQ(squadStatusPosition(stored), position) << "stored " << stored;
}

} // namespace
} // namespace velmora
