#pragma once

#include "records/club_record.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// The items of the "&Player Functions" menu, in the menu's order.
enum class PlayerFunction : std::uint8_t {
    AbilitiesTo200,
    ConsistencyTo20,
    EqualizeAbilities,
    EverythingTo20,
    InjuryPronenessTo1,
    TrainWilling,
    MoraleTo20,
    RegisterForEurope,
    AttributesTo127,
    ReputationsTo10000,
};

struct PlayerFunctionItem {
    PlayerFunction function;
    std::string_view control;
    std::string_view caption;
};

inline constexpr std::array<PlayerFunctionItem, 10> PlayerFunctionItems = {{
    {PlayerFunction::AbilitiesTo200, "mnuAb200", "Abilities to 200"},
    {PlayerFunction::ConsistencyTo20, "mnuCons", "Consistency = 20"},
    {PlayerFunction::EqualizeAbilities, "mnuEqAb", "Equalize &Abilities"},
    {PlayerFunction::EverythingTo20, "mnuAll20", "Everything to 20"},
    {PlayerFunction::InjuryPronenessTo1, "mnuInj", "Injury Proneness = 1"},
    {PlayerFunction::TrainWilling, "mnuTrain", "Make All Players Train Willing"},
    {PlayerFunction::MoraleTo20, "mnuMorale", "Morale = 20"},
    {PlayerFunction::RegisterForEurope, "mnuEurope", "Register Whole Team For Europe"},
    {PlayerFunction::AttributesTo127, "mnuAtt127", "Set Attributes to 127"},
    {PlayerFunction::ReputationsTo10000, "mnuRep", "Set Reputations To 10000"},
}};

// Rewrites the item's fields of every member of the squad, one record at a time through the workspace. A place that
// is empty, or holds staff index 0, is skipped, as the game's editor does. A member whose PlayerIndex names no
// player record gets no player change, and the staff changes of the item all the same. A read or a write that
// fails ends the item with the person commit's error message: the members done before stay done. False then.
bool RunPlayerFunction(Workspace& workspace, PlayerFunction function, std::span<const std::int32_t, SquadPlaces> squad,
                       MessageSink& messages);

} // namespace velmora
