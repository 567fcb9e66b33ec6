#pragma once

// What the scout must find, read from a save's own bytes at the offsets of the save format, never through the
// editor's records or the scout's table.
#include "test_support.h"

#include "person/person_results.h"
#include "records/endian.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

// Where a field's value is: a signed 16-bit rating or a byte of the PlayerRecord, or a byte of the StaffRecord.
enum class In : char { Rating, Player, Staff };

// The 57 minimum fields as the scout window lists them: control, label, MaxLength, and the value each is compared
// with (for a person who plays).
struct ScoutFieldCase {
    const char* control;
    const char* label;
    int maxLength;
    In record;
    int offset;
};

inline constexpr std::array<ScoutFieldCase, 57> ScoutFieldCases = {{
    {"txtRating(0)", "Cur Ability", 3, In::Rating, 5},
    {"txtRating(1)", "Pot Ability", 3, In::Rating, 7},
    {"txtRating(2)", "Home Rep", 5, In::Rating, 9},
    {"txtRating(3)", "World Rep", 5, In::Rating, 13},
    {"txtRating(4)", "Current Rep", 5, In::Rating, 11},
    {"txtVis(0)", "Vision", 2, In::Player, 67},
    {"txtVis(1)", "Finishing", 2, In::Player, 39},
    {"txtVis(2)", "Free Kicks", 2, In::Player, 41},
    {"txtVis(3)", "Acceleration", 2, In::Player, 27},
    {"txtVis(4)", "Corners", 2, In::Player, 34},
    {"txtVis(5)", "Heading", 2, In::Player, 43},
    {"txtVis(6)", "Reflexes", 2, In::Player, 58},
    {"txtVis(7)", "Long Shots", 2, In::Player, 49},
    {"txtVis(8)", "Decision", 2, In::Player, 36},
    {"txtVis(9)", "Consistency", 2, In::Player, 33},
    {"txtVis(10)", "Leadership", 2, In::Player, 47},
    {"txtVis(11)", "Marking", 2, In::Player, 50},
    {"txtVis(12)", "One on One", 2, In::Player, 53},
    {"txtVis(13)", "Tackling", 2, In::Player, 62},
    {"txtVis(14)", "Team Work", 2, In::Player, 63},
    {"txtVis(15)", "Technique", 2, In::Player, 64},
    {"txtVis(16)", "Throw Ins", 2, In::Player, 65},
    {"txtVis(17)", "Handling", 2, In::Player, 42},
    {"txtVis(18)", "Anticipation", 2, In::Player, 30},
    {"txtVis(19)", "Balance", 2, In::Player, 31},
    {"txtVis(20)", "Bravery", 2, In::Player, 32},
    {"txtVis(21)", "Agility", 2, In::Player, 29},
    {"txtVis(22)", "Aggression", 2, In::Player, 28},
    {"txtVis(23)", "Movement", 2, In::Player, 51},
    {"txtVis(24)", "Passing", 2, In::Player, 55},
    {"txtVis(25)", "Penalties", 2, In::Player, 56},
    {"txtVis(26)", "Positioning", 2, In::Player, 57},
    {"txtVis(27)", "Flair", 2, In::Player, 40},
    {"txtVis(28)", "Left Foot", 2, In::Player, 48},
    {"txtVis(29)", "Right Foot", 2, In::Player, 59},
    {"txtVis(30)", "Nat Fitness", 2, In::Player, 52},
    {"txtVis(31)", "Stamina", 2, In::Player, 60},
    {"txtMental(0)", "Adaptibility", 3, In::Staff, 86},
    {"txtMental(1)", "Ambition", 3, In::Staff, 87},
    {"txtMental(2)", "Determination", 3, In::Staff, 88},
    {"txtMental(3)", "Loyalty", 3, In::Staff, 89},
    {"txtMental(4)", "Pressure", 3, In::Staff, 90},
    {"txtMental(5)", "Professionalism", 3, In::Staff, 91},
    {"txtMental(6)", "Sportsmanship", 3, In::Staff, 92},
    {"txtMental(7)", "Temperament", 3, In::Staff, 93},
    {"txtPositions(0)", "Goalkeeper", 4, In::Player, 15},
    {"txtPositions(1)", "Defender", 4, In::Player, 17},
    {"txtPositions(2)", "Midfield", 4, In::Player, 19},
    {"txtPositions(3)", "Attacker", 4, In::Player, 21},
    {"txtPositions(4)", "Sweeper", 4, In::Player, 16},
    {"txtPositions(5)", "Anchor", 4, In::Player, 18},
    {"txtPositions(6)", "Support", 4, In::Player, 20},
    {"txtPositions(7)", "Wingback", 4, In::Player, 22},
    {"txtPositions(8)", "Right", 4, In::Player, 23},
    {"txtPositions(9)", "Left", 4, In::Player, 24},
    {"txtPositions(10)", "Center", 4, In::Player, 25},
    {"txtPositions(11)", "Free Role", 4, In::Player, 26},
}};

// Staff record offsets the scout reads besides its minima.
inline constexpr int StaffIdAt = 0, ClubAt = 57, ContractEndDayAt = 70, ContractEndYearAt = 72, PlayerIndexAt = 97,
                     NonPlayerIndexAt = 105;
inline constexpr std::array<int, 5> PlayerRatingsAt = {5, 7, 9, 11, 13};

// A save's staff and player records where the save holds them, for reading and patching.
class SaveRecords {
public:
    explicit SaveRecords(Bytes& save) : m_save(save) {}

    int staffCount() const { return int(entryOf(m_save, 17).size / 110); }
    int playerCount() const { return int(entryOf(m_save, 20).size / 70); }
    std::uint8_t* staff(int i) const { return m_save.data() + entryOf(m_save, 17).offset + std::int64_t{i} * 110; }
    // The player record of staff index i; null for a person who has none.
    std::uint8_t* player(int i) const
    {
        const std::int32_t p = s32(staff(i), PlayerIndexAt);
        if (p < 0 || p >= playerCount())
            return nullptr;
        return m_save.data() + entryOf(m_save, 20).offset + std::int64_t{p} * 70;
    }
    std::uint8_t* recordOf(int i, In record) const { return record == In::Staff ? staff(i) : player(i); }

    // Staff indices of people who play, in staff order.
    std::vector<int> players() const
    {
        std::vector<int> found;
        for (int i = 0; i < staffCount(); ++i)
            if (player(i))
                found.push_back(i);
        return found;
    }

    static std::int32_t s32(const std::uint8_t* r, int at) { return loadLE<std::int32_t>(r + at); }
    static std::int16_t s16(const std::uint8_t* r, int at) { return loadLE<std::int16_t>(r + at); }
    static void setS32(std::uint8_t* r, int at, std::int32_t v) { storeLE<std::int32_t>(r + at, v); }
    static void setS16(std::uint8_t* r, int at, std::int16_t v) { storeLE<std::int16_t>(r + at, v); }

    // The value of person i that a field's minimum is compared with.
    int value(int i, const ScoutFieldCase& f) const
    {
        const std::uint8_t* r = recordOf(i, f.record);
        return f.record == In::Rating ? s16(r, f.offset) : r[f.offset];
    }

    // StaffId of each person who plays, has no negative rating and meets `keep`, in staff order, at most 500: the
    // rows a scout search must give when every other field is "0".
    std::vector<std::int32_t> expected(const std::function<bool(int staffIndex)>& keep) const
    {
        std::vector<std::int32_t> ids;
        for (int i = 0; i < staffCount() && ids.size() < 500; ++i) {
            const std::uint8_t* p = player(i);
            if (!p)
                continue;
            bool negative = false;
            for (int at : PlayerRatingsAt)
                negative = negative || s16(p, at) < 0;
            if (!negative && keep(i))
                ids.push_back(s32(staff(i), StaffIdAt));
        }
        return ids;
    }

private:
    Bytes& m_save;
};

// The staff index behind each row of a result list.
inline std::vector<std::int32_t> staffOfRows(const PersonResults& results)
{
    std::vector<std::int32_t> ids;
    for (int r = 0; r < int(results.rows().size()); ++r)
        if (const auto staff = results.staffAt(r))
            ids.push_back(*staff);
    return ids;
}

} // namespace velmora::test
