/*
 * Builds a random but consistent save in memory and can write it to disk. People are planned
 * first, with a job and perhaps a club each, because the person records and the club squads must
 * agree on who belongs where. Records then collect in numbered entries, and at the end header,
 * directory and data are joined into one byte vector. A single generator feeds every step, so
 * adding, removing or moving a draw changes the random bytes after it. WriteSampleSave checks the
 * number of people before it builds; MakeSampleSave accepts larger numbers too.
 */
#include "sample/sample_world.h"

#include "records/cp1252.h"
#include "records/records.h"
#include "workspace/container.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>

namespace velmora {
namespace {

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        // The state only moves on by a fixed step; the lines below scramble a copy of it, so the
        // sequence depends on the seed and the number of draws alone.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in lo..hi, both included.
    std::int32_t between(std::int32_t lo, std::int32_t hi)
    {
        // The + 1 counts both ends: 18 to 26 gives 9 values, so the remainder is 0 to 8. hi must
        // not be below lo, so a range such as 0 to count - 1 needs a count of at least 1.
        return lo + static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // Takes one draw whatever the percentage. With 75, the draws 0 to 74 are true and 75 to 99
    // false.
    bool chance(int percent) { return between(0, 99) < percent; }
    void fill(std::span<std::uint8_t> bytes)
    {
        // Spends a whole draw on each byte and keeps its low 8 bits, so the length of the span
        // decides where the sequence stands afterwards.
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(next());
    }

private:
    std::uint64_t m_state;
};

// Syllables in UTF-8 here, stored as Windows-1252 in the save.
constexpr std::array<const char*, 40> Syllables = {
    "an", "bel", "car", "dé", "el", "fer", "gio", "han", "is", "jo", "kar", "lu", "mar", "ñe", "o", "pé",
    "quin", "ro", "sø", "tor", "ul", "vin", "wes", "xa", "ys", "zé", "ça", "mü", "lå", "bø", "ri", "nå",
    "fra", "ßi", "co", "dan", "ël", "ar", "ton", "œu",
};
constexpr std::array<const char*, 12> ClubSuffixes = {
    "United", "Rovers", "Athletic", "City", "Wanderers", "Albion", "Sporting", "Rangers", "FC", "Town",
    "Olympique", "Réal",
};
constexpr std::array<const char*, 6> StadiumSuffixes = {"Park", "Arena", "Stadium", "Ground", "Stadion", "Estádio"};

// Converts before it raises the first letter: "é" is two bytes in UTF-8 but one in Windows-1252,
// so bytes[0] is then a whole character.
std::string capitalised(std::string utf8)
{
    std::string bytes = cp1252::fromUtf8(utf8);
    if (!bytes.empty())
        bytes[0] = cp1252::upper(bytes[0]);
    return bytes;
}

// The longest syllable has 4 bytes once converted, so 4 syllables give at most 16 bytes, well
// inside a 51-byte name field.
std::string makeName(Random& rnd, int minSyllables, int maxSyllables)
{
    std::string utf8;
    const int n = rnd.between(minSyllables, maxSyllables);
    for (int i = 0; i < n; ++i)
        utf8 += Syllables[std::size_t(rnd.between(0, Syllables.size() - 1))];
    return capitalised(utf8);
}

struct Entry {
    std::vector<std::uint8_t> data;
};

// Records lie back to back with no padding, so record k starts at k times the record length. The
// index links between tables and the edge-case patches depend on this.
template <class R>
void append(Entry& e, const R& r)
{
    e.data.insert(e.data.end(), r.bytes.begin(), r.bytes.end());
}

// Fills the whole record with noise, reserved bytes included. Callers set the fields that need
// sensible values afterwards; a field they leave out keeps its random bytes.
template <class R>
R randomRecord(Random& rnd)
{
    R r;
    rnd.fill(r.bytes);
    return r;
}

Entry nameTable(Random& rnd, std::int32_t count, int minSyllables, int maxSyllables)
{
    Entry e;
    for (std::int32_t i = 0; i < count; ++i) {
        auto r = randomRecord<NameRecord>(rnd);
        r.setText(name_fields::NameText, makeName(rnd, minSyllables, maxSyllables));
        append(e, r);
    }
    return e;
}

template <class R>
void setAll(R& r, const Field& f, Random& rnd, int lo, int hi)
{
    for (int k = 0; k < f.count; ++k)
        r.set(f, rnd.between(lo, hi), k);
}

// Abilities up to 180 with room to grow, reputations on the game's 1 to 10000 scale.
template <class R>
void setRatings(R& r, const std::array<Field, 5>& boxes, Random& rnd, int growth)
{
    // The first box is the ability and the second is never below it, capped at 200: ability 175
    // with a growth draw of 40 gives 200, not 215.
    const int ability = rnd.between(1, 180);
    r.set(boxes[0], ability);
    r.set(boxes[1], std::min(200, ability + rnd.between(0, growth)));
    for (std::size_t k = 2; k < boxes.size(); ++k)
        r.set(boxes[k], rnd.between(1, 10000));
}

// The plan for one person, made before any record is written. A club of -1 means none, and job 11
// is "Player" in JobNames.
struct Person {
    bool player = false;
    std::int32_t club = -1;
    int job = 11;
};

// Zero and negative sizes both select the automatic one.
std::int32_t autoSize(std::int32_t given, std::int32_t automatic)
{
    return given > 0 ? given : automatic;
}

} // namespace

std::vector<std::uint8_t> MakeSampleSave(const SampleOptions& options, SampleFacts* facts)
{
    // The added 7 gives seed 0 a starting state other than zero.
    Random rnd(options.seed * 0x2545F4914F6CDD1Dull + 7);
    const std::int32_t staffCount = std::max<std::int32_t>(options.staff, 1);
    // With the default 47001 people, 47001 / 31 is 1516, which the clamp lowers to 1500 clubs; 100
    // people would give 3, raised to 4.
    const std::int32_t clubCount = autoSize(options.clubs, std::clamp(staffCount / 31, 4, 1500));
    const std::int32_t nationCount = autoSize(options.nations, std::clamp(staffCount / 300, 3, 150));
    const std::int32_t stadiumCount = autoSize(options.stadiums, clubCount);
    // The directory has to reach the highest entry number filled below, so a smaller request is
    // raised.
    const std::int32_t entryCount = std::max(options.entryCount, HighestUsedEntry);
    const std::int16_t gameYear = 2026;
    const auto gameDay = static_cast<std::int16_t>(100 + options.seed % 200);

    std::map<int, Entry> entries;
    // The minimums keep small worlds supplied with names: 100 people get 20 forenames, not 6.
    const std::int32_t forenameCount = std::max(20, staffCount / 16);
    const std::int32_t surnameCount = std::max(40, staffCount / 6);
    const std::int32_t commonCount = std::max(10, staffCount / 100);
    entries[3] = nameTable(rnd, forenameCount, 1, 3);
    entries[4] = nameTable(rnd, surnameCount, 2, 4);
    entries[5] = nameTable(rnd, commonCount, 1, 2);

    // People: about three quarters play; each club gets a manager, two more staff and a squad of players.
    std::vector<Person> people(static_cast<std::size_t>(staffCount));
    for (Person& p : people) {
        p.player = rnd.chance(75);
        p.job = p.player ? 11 : rnd.between(1, 10);
        // Only the club loop below hands out ManagerJob, so a drawn 5 becomes 8, "Coach".
        // Otherwise people without a club, or a club's other staff, could be managers as well.
        if (p.job == ManagerJob)
            p.job = 8;
    }
    std::vector<std::int32_t> order(static_cast<std::size_t>(staffCount));
    std::iota(order.begin(), order.end(), 0);
    // A Fisher-Yates shuffle: place i - 1 is swapped with one of the places 0 to i - 1, and
    // everything from i up is final. People are then dealt out by popping from the back of the
    // lists, so nobody joins two clubs.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[std::size_t(rnd.next() % i)]);
    std::vector<std::int32_t> players, staff;
    for (std::int32_t i : order)
        (people[std::size_t(i)].player ? players : staff).push_back(i);

    std::vector<std::vector<std::int32_t>> squads(static_cast<std::size_t>(clubCount));
    std::vector<std::int32_t> managers(static_cast<std::size_t>(clubCount), -1);
    // Clubs are served in order until the lists run out. Later clubs of a world with few people
    // may get no players or no staff, and then their manager stays -1.
    for (std::int32_t c = 0; c < clubCount; ++c) {
        auto& squad = squads[std::size_t(c)];
        for (int k = 0; k < 3 && !staff.empty(); ++k) {
            const std::int32_t s = staff.back();
            staff.pop_back();
            people[std::size_t(s)].club = c;
            if (k == 0) {
                // The person's job and the club's manager link are set together, so both records
                // tell the same story.
                people[std::size_t(s)].job = ManagerJob;
                managers[std::size_t(c)] = s;
            }
            squad.push_back(s);
        }
        const int wanted = rnd.between(18, 26);
        for (int k = 0; k < wanted && !players.empty(); ++k) {
            const std::int32_t s = players.back();
            players.pop_back();
            people[std::size_t(s)].club = c;
            squad.push_back(s);
        }
    }

    Entry staffEntry, playerEntry, nonPlayerEntry, preferencesEntry;
    // Each counter is the position of the next record in its table. The link written to a person
    // is the counter's value before the matching record is appended.
    std::int32_t playerIndex = 0, nonPlayerIndex = 0, preferencesIndex = 0;
    for (std::int32_t i = 0; i < staffCount; ++i) {
        const Person& p = people[std::size_t(i)];
        namespace f = staff_fields;
        auto r = randomRecord<StaffRecord>(rnd);
        r.set(f::StaffId, i);
        r.set(f::FirstNameIndex, rnd.chance(3) ? -1 : rnd.between(0, forenameCount - 1));
        r.set(f::SurnameIndex, rnd.between(0, surnameCount - 1));
        r.set(f::CommonNameIndex, rnd.chance(90) ? -1 : rnd.between(0, commonCount - 1));
        r.set(f::BirthDay, rnd.between(0, 364));
        // Players are 16 to 38 years old, born 1988 to 2010; others may be up to 70.
        r.set(f::BirthYear, gameYear - rnd.between(16, p.player ? 38 : 70));
        r.set(f::Nation, rnd.between(0, nationCount - 1));
        r.set(f::SecondNation, rnd.chance(85) ? -1 : rnd.between(0, nationCount - 1));
        r.set(f::Caps, rnd.chance(70) ? 0 : rnd.between(1, 150));
        r.set(f::InternationalGoals, rnd.chance(80) ? 0 : rnd.between(1, 60));
        const bool national = !p.player && p.club < 0 && rnd.chance(30);
        // National teams are numbered after the clubs: with 1500 clubs, nation 0 has team 1500.
        // Only non-players without a club get one.
        r.set(f::NationalTeam, national ? clubCount + rnd.between(0, nationCount - 1) : -1);
        r.set(f::NationalJob, national ? (rnd.chance(50) ? ManagerJob : 8) : 0);
        r.set(f::Club, p.club);
        r.set(f::Job, p.job);
        r.set(f::ContractEndDay, rnd.between(0, 364));
        // People without a club have a contract that ended in 2025; for the others it ends in 2025
        // to 2030.
        r.set(f::ContractEndYear, p.club < 0 ? gameYear - 1 : gameYear + rnd.between(-1, 4));
        setAll(r, f::MentalAttributes, rnd, 1, 20);
        // Goes past the five names on purpose of range: 0 to 12 reaches every non-negative case of
        // squadStatusPosition.
        r.set(f::SquadStatus, rnd.between(0, 12));
        r.set(f::Classification, p.player ? 2 : 1);
        // Exactly one of this link and the next is set, and it must match the record appended in
        // the branch below, or isPlayer and the tables would disagree.
        r.set(f::PlayerIndex, p.player ? playerIndex : -1);
        r.set(f::NonPlayerIndex, p.player ? -1 : nonPlayerIndex);
        // The counter moves only when the person gets a link, so its final value is the number of
        // preference records the later loop has to make.
        r.set(f::PreferencesIndex, rnd.chance(85) ? preferencesIndex++ : -1);
        r.set(f::EuropeRegistration, rnd.chance(70) ? 0 : (rnd.chance(80) ? EuropeRegistered : 1));
        append(staffEntry, r);

        if (p.player) {
            auto pr = randomRecord<PlayerRecord>(rnd);
            setRatings(pr, PlayerRatingBoxes, rnd, 40);
            setAll(pr, player_fields::Positions, rnd, 1, 20);
            setAll(pr, player_fields::PlayingAttributes, rnd, 1, 20);
            pr.set(player_fields::Morale, rnd.between(1, 20));
            append(playerEntry, pr);
            ++playerIndex;
        } else {
            auto nr = randomRecord<NonPlayerRecord>(rnd);
            setRatings(nr, NonPlayerRatingBoxes, rnd, 20);
            setAll(nr, nonplayer_fields::StaffAttributes, rnd, 1, 20);
            nr.set(nonplayer_fields::FavouriteFormation, rnd.between(0, int(FormationNames.size()) - 1));
            append(nonPlayerEntry, nr);
            ++nonPlayerIndex;
        }
    }
    for (std::int32_t k = 0; k < preferencesIndex; ++k) {
        namespace pf = preferences_fields;
        auto pr = randomRecord<PreferencesRecord>(rnd);
        for (int s = 0; s < PreferenceSlots; ++s) {
            // Each slot is drawn on its own, so empty slots can come before used ones and the same
            // club can appear twice.
            pr.set(pf::FavouriteClubs, rnd.chance(50) ? -1 : rnd.between(0, clubCount - 1), s);
            pr.set(pf::DislikedClubs, rnd.chance(60) ? -1 : rnd.between(0, clubCount - 1), s);
            pr.set(pf::FavouriteStaff, rnd.chance(60) ? -1 : rnd.between(0, staffCount - 1), s);
            pr.set(pf::DislikedStaff, rnd.chance(70) ? -1 : rnd.between(0, staffCount - 1), s);
        }
        append(preferencesEntry, pr);
    }

    Entry clubEntry;
    for (std::int32_t c = 0; c < clubCount; ++c) {
        namespace f = club_fields;
        auto r = randomRecord<ClubRecord>(rnd);
        const std::string town = makeName(rnd, 2, 3);
        const std::string suffix = cp1252::fromUtf8(ClubSuffixes[std::size_t(rnd.between(0, ClubSuffixes.size() - 1))]);
        r.set(f::ClubId, c);
        r.setText(f::LongName, town + " " + suffix);
        r.setText(f::ShortName, town);
        r.set(f::ClubNation, rnd.between(0, nationCount - 1));
        r.set(f::Status, rnd.between(1, 3));
        // Club c plays in stadium c. When fewer stadiums than clubs were asked for, the clubs
        // beyond the last stadium get -1.
        r.set(f::MainStadium, c < stadiumCount ? c : -1);
        r.set(f::OwnsStadium, rnd.chance(60) ? OwnsStadiumYes : 0);
        r.set(f::ReserveStadium, rnd.chance(80) ? -1 : rnd.between(0, stadiumCount - 1));
        r.set(f::HomeMatchDay, rnd.chance(70) ? HomeMatchDayNotSet : rnd.between(0, 7));
        const int average = rnd.between(500, 60000);
        r.set(f::AverageAttendance, average);
        // Whole-number halves: an average of 501 gives a minimum of 250 and a maximum of 751.
        r.set(f::MinimumAttendance, average / 2);
        r.set(f::MaximumAttendance, average + average / 2);
        r.set(f::TrainingFacilities, rnd.between(1, 20));
        r.set(f::ClubReputation, rnd.between(1, 10000));
        r.set(f::Plc, rnd.chance(20) ? PlcYes : 0);
        for (int s = 0; s < PreferenceSlots; ++s) {
            r.set(f::ClubFavouriteStaff, rnd.chance(50) ? -1 : rnd.between(0, staffCount - 1), s);
            r.set(f::ClubDislikedStaff, rnd.chance(60) ? -1 : rnd.between(0, staffCount - 1), s);
            r.set(f::RivalClubs, rnd.chance(40) ? -1 : rnd.between(0, clubCount - 1), s);
        }
        r.set(f::Manager, managers[std::size_t(c)]);
        const auto& squad = squads[std::size_t(c)];
        // Staff come first in the squad, then players. Places past its end are set to -1, since
        // they would otherwise hold random links.
        for (int k = 0; k < SquadPlaces; ++k)
            r.set(f::Squad, k < static_cast<int>(squad.size()) ? squad[std::size_t(k)] : -1, k);
        r.set(f::EuroFlag, rnd.chance(85) ? 0 : rnd.between(1, 3));
        r.set(f::EuroSeeding, rnd.between(0, 255));
        r.set(f::HasLinkedClub, rnd.chance(10) ? 1 : 0);
        append(clubEntry, r);
    }
    entries[7] = std::move(clubEntry);

    Entry nationEntry;
    for (std::int32_t n = 0; n < nationCount; ++n) {
        auto r = randomRecord<NationRecord>(rnd);
        r.set(nation_fields::NationId, n);
        r.setText(nation_fields::NationName, makeName(rnd, 2, 3) + "ia");
        append(nationEntry, r);
    }
    entries[15] = std::move(nationEntry);

    Entry stadiumEntry;
    for (std::int32_t s = 0; s < stadiumCount; ++s) {
        namespace f = stadium_fields;
        auto r = randomRecord<StadiumRecord>(rnd);
        const auto suffix = StadiumSuffixes[std::size_t(rnd.between(0, StadiumSuffixes.size() - 1))];
        r.setText(f::StadiumName, makeName(rnd, 2, 3) + " " + cp1252::fromUtf8(suffix));
        const int capacity = rnd.between(1000, 90000);
        r.set(f::Capacity, capacity);
        // At least half the places are seats: a capacity of 1001 gives 501 to 1001.
        r.set(f::Seating, capacity - rnd.between(0, capacity / 2));
        r.set(f::Expansion, rnd.between(0, 20000));
        r.set(f::NearbyStadium, rnd.chance(85) ? -1 : rnd.between(0, stadiumCount - 1));
        r.set(f::RetractableRoof, rnd.chance(10) ? StadiumFlagYes : 0);
        r.set(f::UndersoilHeating, rnd.chance(40) ? StadiumFlagYes : 0);
        append(stadiumEntry, r);
    }
    entries[16] = std::move(stadiumEntry);
    entries[17] = std::move(staffEntry);
    entries[18] = std::move(preferencesEntry);
    entries[19] = std::move(nonPlayerEntry);
    entries[20] = std::move(playerEntry);

    Entry humanManager;
    humanManager.data.resize(64);
    rnd.fill(humanManager.data);
    // Only the day and year are meaningful here; the rest of the 64 bytes stays random.
    storeLE<std::int16_t>(humanManager.data.data() + GameDayOffset, gameDay);
    storeLE<std::int16_t>(humanManager.data.data() + GameYearOffset, gameYear);
    entries[26] = std::move(humanManager);

    if (options.edgeCases) {
        // Overwrites a field in the finished bytes: the surname link of person 2 lies at 2 * 110 +
        // 8 = 228. A number is always stored as four bytes, so it suits only s32 fields, and text
        // is copied without a closing NUL. The record must exist.
        auto patch = [&](int entry, std::size_t recordLength, std::int32_t index, const Field& field, auto value) {
            std::uint8_t* p = entries[entry].data.data() + std::size_t(index) * recordLength + field.offset;
            if constexpr (std::is_integral_v<decltype(value)>)
                storeLE<std::int32_t>(p, value);
            else
                std::copy(value.begin(), value.end(), p);
        };
        const std::string full51(51, 'W');
        patch(3, NameRecord::Length, 0, name_fields::NameText, full51);     // forename 0 fills its field
        patch(7, ClubRecord::Length, 0, club_fields::LongName, full51);      // so does club 0's long name
        patch(17, StaffRecord::Length, 0, staff_fields::FirstNameIndex, 0);  // person 0 has that forename
        patch(17, StaffRecord::Length, 1, staff_fields::FirstNameIndex, -1); // person 1 has no forename
        patch(17, StaffRecord::Length, 2, staff_fields::FirstNameIndex, -1); // person 2 has no name at all
        patch(17, StaffRecord::Length, 2, staff_fields::SurnameIndex, -1);
        // Trailing partial records: the editor must neither read nor write them.
        for (int entry : {3, 4, 5, 7, 15, 16, 17, 18, 19, 20}) {
            std::vector<std::uint8_t> tail(static_cast<std::size_t>(rnd.between(1, 50)));
            rnd.fill(tail);
            entries[entry].data.insert(entries[entry].data.end(), tail.begin(), tail.end());
        }
    }

    // Entries the editor does not use: opaque bytes, and filler that gives the default world its usual size.
    std::int64_t used = 0;
    for (const auto& [n, e] : entries)
        used += static_cast<std::int64_t>(e.data.size());
    // Multiplies before dividing, in 64 bits, so the share of 25 MB for a small world is not
    // rounded to nothing.
    const std::int64_t target = 25'000'000LL * staffCount / MaxStaff;
    const std::int64_t filler = options.fillerBytes >= 0 ? options.fillerBytes : std::max<std::int64_t>(0, target - used);
    const int fillerEntries = entryCount - HighestUsedEntry;
    for (int n = 1; n <= entryCount; ++n) {
        if (entries.count(n))
            continue;
        // The filler is split evenly and a remainder is dropped: 10 bytes over 4 entries gives 2
        // each.
        std::int64_t size = n > HighestUsedEntry ? filler / std::max(1, fillerEntries) : rnd.between(16, 4096);
        if (options.edgeCases && n == 6)
            size = 0;
        entries[n].data.resize(std::size_t(size));
        rnd.fill(entries[n].data);
    }

    // Header and directory space comes first, so data offsets are final as soon as the data is
    // appended, and the directory slots are filled in along the way.
    std::vector<std::uint8_t> save(std::size_t(DirectoryStart + entryCount * std::int64_t{SaveDirectoryEntry::Length}));
    SaveHeader header = randomRecord<SaveHeader>(rnd);
    header.set(header_fields::CompressionCode, UncompressedSave);
    header.set(header_fields::EntryCount, entryCount);
    std::copy(header.bytes.begin(), header.bytes.end(), save.begin());
    for (int n = 1; n <= entryCount; ++n) {
        if (options.edgeCases) {
            std::vector<std::uint8_t> gap(static_cast<std::size_t>(rnd.between(1, 37)));
            rnd.fill(gap);
            save.insert(save.end(), gap.begin(), gap.end());
        }
        const Entry& e = entries[n];
        SaveDirectoryEntry d;
        // Taken after the gap and before the data is appended, when the size of the save is
        // exactly where this entry will start.
        d.set(directory_fields::DataOffset, static_cast<std::int32_t>(save.size()));
        d.set(directory_fields::DataSize, static_cast<std::int32_t>(e.data.size()));
        char label[16];
        // Three digits are a minimum: entry 7 is "data007.dat", entry 1000 "data1000.dat".
        std::snprintf(label, sizeof label, "data%03d.dat", n);
        d.setText(directory_fields::Text1, label);
        d.setText(directory_fields::Text2, std::string("Velmora world data ") + label);
        // Entries count from 1 but slots from 0, hence n - 1. begin() is asked for anew each time
        // because the inserts can move the buffer.
        std::copy(d.bytes.begin(), d.bytes.end(),
                  save.begin() + DirectoryStart + (n - 1) * std::int64_t{SaveDirectoryEntry::Length});
        save.insert(save.end(), e.data.begin(), e.data.end());
    }

    // Reports the sizes really used, so an option left at 0 shows up here as the automatic count.
    if (facts)
        *facts = {staffCount, clubCount, nationCount, stadiumCount, gameDay, gameYear};
    return save;
}

std::string sampleStaffError(std::int64_t staff)
{
    if (staff >= 1 && staff <= MaxStaff)
        return {};
    return "A sample world holds 1 to " + std::to_string(MaxStaff)
           + " people, as the editor opens no save with more; not " + std::to_string(staff) + ".";
}

bool WriteSampleSave(const std::filesystem::path& path, const SampleOptions& options, SampleFacts* facts,
                     std::string& error)
{
    // The assignment also clears an old error when the number is accepted. A refusal comes before
    // the file is opened, so an existing one is kept and facts stays untouched.
    if (error = sampleStaffError(options.staff); !error.empty())
        return false;
    const std::vector<std::uint8_t> save = MakeSampleSave(options, facts);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
    out.close();
    // Checked after close, which flushes the buffer, so a late write failure is caught as well as
    // a failed open. By then facts is already filled in.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace velmora
