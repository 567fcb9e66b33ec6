/*
 * Writes values through field descriptors and then inspects the raw bytes, so a wrong offset or
 * byte order shows even where set and get agree with each other. Reading back through get and text
 * covers sign and text length. The tests share no state and can run in any order.
 */
#include "records/records.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Record, NumbersAreLittleEndianAndSigned)
{
    StaffRecord r;
    r.set(staff_fields::Club, -1);
    // As a two-byte little-endian number, -2 is FE FF, hence the checks on bytes 18 and 19.
    r.set(staff_fields::BirthYear, -2);
    r.set(staff_fields::Caps, 255);
    r.set(staff_fields::MentalAttributes, 9, 7);
    EXPECT_EQ(r.bytes[57], 0xFF);
    EXPECT_EQ(r.bytes[60], 0xFF);
    EXPECT_EQ(r.get(staff_fields::Club), -1);
    EXPECT_EQ(r.bytes[18], 0xFE);
    EXPECT_EQ(r.bytes[19], 0xFF);
    EXPECT_EQ(r.get(staff_fields::BirthYear), -2);
    EXPECT_EQ(r.get(staff_fields::Caps), 255);
    EXPECT_EQ(r.bytes[93], 9) << "the last mental attribute";
    r.set(staff_fields::StaffId, 0x01020304);
    EXPECT_EQ(r.bytes[0], 0x04);
    EXPECT_EQ(r.bytes[3], 0x01);
}

TEST(Record, TextsEndAtTheFirstNulOrFillTheField)
{
    NameRecord r;
    // A non-zero fill exposes leftovers: setText must clear the field through byte 50, not just
    // end the text at byte 5.
    r.bytes.fill(0x41);
    EXPECT_EQ(r.text(name_fields::NameText), std::string(51, 'A')) << "no NUL: all 51 bytes, nothing beyond";
    r.setText(name_fields::NameText, "Smith");
    EXPECT_EQ(r.text(name_fields::NameText), "Smith");
    EXPECT_EQ(r.bytes[5], 0);
    EXPECT_EQ(r.bytes[50], 0);
    EXPECT_EQ(r.bytes[51], 0x41) << "the reserved bytes after the text stay";
    ClubRecord club;
    club.setText(club_fields::ShortName, std::string(40, 'x'));
    EXPECT_EQ(club.text(club_fields::ShortName), std::string(26, 'x')) << "cut to the field's width";
    EXPECT_EQ(club.bytes[82], 0);
}

TEST(Record, SquadPlacesSitWhereTheGameKeepsThem)
{
    ClubRecord club;
    // The value comes before the index: 1234 goes into element 49.
    club.set(club_fields::Squad, 1234, 49);
    EXPECT_EQ(CVL(club.bytes.data() + 411), 1234);
    std::uint8_t four[4];
    MKL(four, -1);
    EXPECT_EQ(CVL(four), -1);
}

TEST(Record, FieldsAreFoundByName)
{
    const Field* f = findField(PlayerRecord::Layout, "Morale");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->offset, 69);
    EXPECT_EQ(findField(PlayerRecord::Layout, ""), nullptr) << "reserved ranges have no name";
    EXPECT_EQ(squadStatusPosition(3), 3);
    // Different statuses can share a position: 3 and 6 both give 3.
    EXPECT_EQ(squadStatusPosition(6), 3);
    EXPECT_EQ(squadStatusPosition(9), 4);
}

} // namespace
} // namespace velmora
