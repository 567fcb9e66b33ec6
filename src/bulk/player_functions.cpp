/*
 * Applies one bulk edit to a squad: for each listed member it reads the staff record, follows its
 * player index to the player record, changes fields in these copies and writes them back through
 * the workspace. changeStaff and changePlayer hold what an item sets, while runForMember decides
 * which of the two records is touched and in which order. Nothing is rolled back, so the first
 * failed read or write leaves the squad partly changed, and the caller gets one message and false.
 */
#include "bulk/player_functions.h"

#include "build_settings.h"
#include "person/commit_person.h"
#include "person/person_form.h"

#include <algorithm>

namespace velmora {
namespace {

namespace p = player_fields;
namespace s = staff_fields;

// Finds a name's position during constant evaluation, so the attribute numbers below follow the
// order of the name tables. The comparison is exact, case and blanks included.
template <std::size_t N>
constexpr int indexOf(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return int(i);
    throw "no such name"; // a compile-time error where the lookups below are constant
}

constexpr int Consistency = indexOf(PlayingAttributeNames, "Consistency");
constexpr int NaturalFitness = indexOf(PlayingAttributeNames, "Nat Fitness");
constexpr int InjuryProne = indexOf(PlayingAttributeNames, "Injury Prone");
constexpr int Dirtiness = indexOf(PlayingAttributeNames, "Dirtiness");
constexpr int Determination = indexOf(MentalAttributeNames, "Determination");
constexpr int Professionalism = indexOf(MentalAttributeNames, "Professionalism");
// Pins the looked-up positions to fixed numbers: reordering a name table stops the build here
// instead of sending values to another attribute.
static_assert(Consistency == 6 && NaturalFitness == 25 && InjuryProne == InjuryProneAttribute
              && Dirtiness == DirtinessAttribute && Determination == 2 && Professionalism == 5);

// Every playing attribute and the morale to one value; dirtiness and injury proneness to 1.
void setAllAttributes(PlayerRecord& player, int value)
{
    for (int n = 0; n < p::PlayingAttributes.count; ++n)
        player.set(p::PlayingAttributes, value, n);
    player.set(p::Morale, value);
    // These two must follow the loop, which has just given them the common value too: with 127
    // they would otherwise end at 127 instead of 1.
    player.set(p::PlayingAttributes, 1, Dirtiness);
    player.set(p::PlayingAttributes, 1, InjuryProne);
}

// Changes the record in memory only; the caller writes it. Items without a staff part reach the
// default and leave it as it was.
void changeStaff(PlayerFunction f, StaffRecord& staff)
{
    switch (f) {
    case PlayerFunction::EverythingTo20:
        for (int k = 0; k < s::MentalAttributes.count; ++k)
            staff.set(s::MentalAttributes, 20, k);
        staff.set(s::Reserved53, 20);
        return;
    case PlayerFunction::TrainWilling:
        staff.set(s::MentalAttributes, 20, Determination);
        staff.set(s::MentalAttributes, 20, Professionalism);
        return;
    case PlayerFunction::RegisterForEurope: staff.set(s::EuropeRegistration, EuropeRegistered); return;
    default: return;
    }
}

void changePlayer(PlayerFunction f, PlayerRecord& player)
{
    switch (f) {
    case PlayerFunction::AbilitiesTo200:
        player.set(p::CurrentAbility, 200);
        player.set(p::PotentialAbility, 200);
        return;
    case PlayerFunction::ConsistencyTo20: player.set(p::PlayingAttributes, 20, Consistency); return;
    // Copies the potential as stored, with no range check: 120 of 165 becomes 165 of 165.
    case PlayerFunction::EqualizeAbilities: player.set(p::CurrentAbility, player.get(p::PotentialAbility)); return;
    case PlayerFunction::EverythingTo20: setAllAttributes(player, 20); return;
    case PlayerFunction::InjuryPronenessTo1: player.set(p::PlayingAttributes, 1, InjuryProne); return;
    case PlayerFunction::TrainWilling: player.set(p::PlayingAttributes, 20, NaturalFitness); return;
    case PlayerFunction::MoraleTo20: player.set(p::Morale, 20); return;
    // The registration is a staff field, so the player record has nothing to change.
    case PlayerFunction::RegisterForEurope: return;
    case PlayerFunction::AttributesTo127: setAllAttributes(player, 127); return;
    case PlayerFunction::ReputationsTo10000:
        player.set(p::HomeReputation, 10000);
        player.set(p::CurrentReputation, 10000);
        player.set(p::WorldReputation, 10000);
        return;
    }
}

// The player record changes first where the item says so, else the staff record does; only Europe writes a staff
// record it did not change (a member without a player record). False as soon as a read or a write fails: what was
// written before stays, nothing after it is tried.
bool runForMember(Workspace& ws, PlayerFunction f, std::int32_t member)
{
    std::optional<StaffRecord> staff = ws.read<StaffRecord>(member);
    if (!staff)
        return false;
    const std::int32_t playerIndex = staff->get(s::PlayerIndex);
    // Only -1 counts as having no player record. Another index outside the table, such as -2 or
    // the record count itself, still sets hasPlayer, so Europe and TrainWilling make their staff
    // changes while changePlayerRecord returns true without writing.
    const bool hasPlayer = playerIndex != -1;
    const auto changePlayerRecord = [&] {
        // An index that names no record gets no player change; a record that is there must be read and written.
        if (playerIndex < 0 || playerIndex >= ws.recordCount(Component::Player))
            return true;
        std::optional<PlayerRecord> player = ws.read<PlayerRecord>(playerIndex);
        if (!player)
            return false;
        changePlayer(f, *player);
        return ws.write(playerIndex, *player);
    };
    switch (f) {
    case PlayerFunction::EverythingTo20:
        changeStaff(f, *staff);
        return ws.write(member, *staff) && (!hasPlayer || changePlayerRecord());
    case PlayerFunction::RegisterForEurope:
        if (hasPlayer)
            changeStaff(f, *staff);
        return ws.write(member, *staff);
    case PlayerFunction::TrainWilling:
        // Without a player record this item leaves the staff record alone too, and the member
        // counts as done.
        if (!hasPlayer)
            return true;
        if (!changePlayerRecord())
            return false;
        changeStaff(f, *staff);
        return ws.write(member, *staff);
    // The remaining items touch the player record alone, so the staff record is read but not
    // written back.
    default: return !hasPlayer || changePlayerRecord();
    }
}

} // namespace

bool RunPlayerFunction(Workspace& workspace, PlayerFunction function, std::span<const std::int32_t, SquadPlaces> squad,
                       MessageSink& messages)
{
    for (const std::int32_t member : squad) {
        if (!isListedSquadMember(member, workspace.StaffCount()))
            continue;
        if (!runForMember(workspace, function, member)) {
            messages.show(std::string(PersonUpdateErrorMessage) + settings::SupportEmail);
            return false;
        }
    }
    // Also reached when every place was skipped: a squad with no listed member is a success.
    return true;
}

} // namespace velmora
