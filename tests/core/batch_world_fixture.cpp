/*
 * Builds a small save by hand. For each table it starts from zeroed records of a fixed length,
 * overwrites some of their fields at given byte offsets, joins the records and stores the result
 * under a numbered entry. Records refer to one another by position, so the order in which names,
 * people, players, clubs and nations are appended is itself part of the data.
 */
#include "batch_world_fixture.h"

namespace velmora::test {

HandMadeSave batchWorld()
{
    // Each text fills one 60-byte record, so text n starts at byte 60 * n: "Olsson", surname 2,
    // starts at 120.
    const auto names = [](std::initializer_list<const char*> texts) {
        Bytes table;
        for (const char* t : texts) {
            Bytes record(60);
            putText(record, 0, t, 51);
            table.insert(table.end(), record.begin(), record.end());
        }
        return table;
    };
    struct Person {
        int forename, surname, club, nation, player, nonPlayer, birthYear, birthDay, caps, loyalty;
    };
    // Birth days count from 0 in the calendar of the year after birthYear: 101 with 1980 is 12
    // April, as 1981 is no leap year. Against game day 100 Cy is still 49, while Di, born on day
    // 100, is already 30.
    const Person people[] = {
        {0, 0, 0, 0, 0, -1, 2010, 50, 3, 20},   {1, 1, -1, 1, 1, -1, 2011, 100, 0, 5},
        {2, 0, 1, 0, -1, 0, 1980, 101, 10, 12}, {3, 2, 0, 1, 2, -1, 2000, 100, 255, 1},
        {4, 3, 1, -1, -1, -1, 1990, 0, 1, 0},
    };
    HandMadeSave save;
    save.entries[3] = names({"Ann", "Bo", "Cy", "Di", "Ed"});
    save.entries[4] = names({"Lee", "Kim", "Olsson", "Son"});
    Bytes staff;
    for (int id = 0; id < 5; ++id) {
        const Person& p = people[id];
        Bytes r(110, 0);
        putLE(r, 0, std::uint32_t(id), 4);
        putLE(r, 4, std::uint32_t(p.forename), 4);
        putLE(r, 8, std::uint32_t(p.surname), 4);
        putLE(r, 12, std::uint32_t(-1), 4);
        putLE(r, 16, std::uint32_t(p.birthDay), 2);
        putLE(r, 18, std::uint32_t(p.birthYear), 2);
        putLE(r, 26, std::uint32_t(p.nation), 4);
        putLE(r, 30, std::uint32_t(-1), 4);
        r[34] = std::uint8_t(p.caps);
        putLE(r, 36, std::uint32_t(-1), 4);
        // Bo's club of -1 is cast to 0xFFFFFFFF and stored as four FF bytes; a zero here would put
        // him in Rovers.
        putLE(r, 57, std::uint32_t(p.club), 4);
        r[89] = std::uint8_t(p.loyalty);
        putLE(r, 97, std::uint32_t(p.player), 4);
        putLE(r, 101, std::uint32_t(-1), 4);
        putLE(r, 105, std::uint32_t(p.nonPlayer), 4);
        staff.insert(staff.end(), r.begin(), r.end());
    }
    save.entries[17] = staff;
    Bytes players;
    const int ability[] = {120, 90, 150}, reputation[] = {1000, 2000, 3000};
    const int pace[] = {15, 18, 5}, goalie[] = {20, 1, 0};
    for (int k = 0; k < 3; ++k) {
        Bytes r(70, 0);
        putLE(r, 5, std::uint32_t(ability[k]), 2);
        putLE(r, 13, std::uint32_t(reputation[k]), 2);
        r[15] = std::uint8_t(goalie[k]);
        r[54] = std::uint8_t(pace[k]);
        players.insert(players.end(), r.begin(), r.end());
    }
    save.entries[20] = players;
    Bytes nonPlayer(68, 0);
    putLE(nonPlayer, 4, 100, 2);
    save.entries[19] = nonPlayer;
    Bytes clubs;
    const char* clubNames[] = {"Rovers", "United"};
    for (int c = 0; c < 2; ++c) {
        Bytes r(581, 0);
        putLE(r, 0, std::uint32_t(c), 4);
        putText(r, 4, clubNames[c], 51);
        putLE(r, 83, 0, 4);
        putLE(r, 105, 0, 4);
        putLE(r, 110, std::uint32_t(-1), 4);
        putLE(r, 128, std::uint32_t(4000 + 2000 * c), 2);
        putLE(r, 207, std::uint32_t(-1), 4);
        for (int place = 0; place < 50; ++place)
            putLE(r, 215 + 4 * place, std::uint32_t(-1), 4);
        clubs.insert(clubs.end(), r.begin(), r.end());
    }
    save.entries[7] = clubs;
    Bytes nations;
    // \xE9 is é as a single Latin-1 byte. The escape ends before the i, which is no hex digit.
    const char* nationNames[] = {"Velmoria", "Karz\xE9ia"};
    for (int n = 0; n < 2; ++n) {
        Bytes r(290, 0);
        putLE(r, 0, std::uint32_t(n), 4);
        putText(r, 4, nationNames[n], 51);
        nations.insert(nations.end(), r.begin(), r.end());
    }
    save.entries[15] = nations;
    Bytes stadium(78, 0);
    putText(stadium, 4, "Old Ground", 51);
    putLE(stadium, 60, 20000, 4);
    putLE(stadium, 64, 12000, 4);
    putLE(stadium, 72, std::uint32_t(-1), 4);
    save.entries[16] = stadium;
    Bytes humanManager(26, 0);
    // The ages rest on this date: day 100 of 2030, counted from 0, is 11 April.
    putLE(humanManager, 22, 100, 2);
    putLE(humanManager, 24, 2030, 2);
    save.entries[26] = humanManager;
    return save;
}

} // namespace velmora::test
