#pragma once

#include "records/records.h"
#include "workspace/container.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// The component files whose records have a field table, for everything that walks records field by field: the
// change list, the comparison of two saves and the export.
namespace velmora {

struct RecordTable {
    Component component;
    std::string_view label; // what one record is, for people reading a list of changes
    std::span<const Field> layout;
    std::size_t length;
};

inline constexpr std::array<RecordTable, 10> RecordTables = {{
    {Component::Firstnames, "forename", NameRecord::Layout, NameRecord::Length},
    {Component::Secondnames, "surname", NameRecord::Layout, NameRecord::Length},
    {Component::CommonNames, "common name", NameRecord::Layout, NameRecord::Length},
    {Component::Club, "club", ClubRecord::Layout, ClubRecord::Length},
    {Component::Nation, "nation", NationRecord::Layout, NationRecord::Length},
    {Component::Stadium, "stadium", StadiumRecord::Layout, StadiumRecord::Length},
    {Component::Staff, "person", StaffRecord::Layout, StaffRecord::Length},
    {Component::NonPlayer, "non-player", NonPlayerRecord::Layout, NonPlayerRecord::Length},
    {Component::Player, "player", PlayerRecord::Layout, PlayerRecord::Length},
    {Component::Preferences, "preferences", PreferencesRecord::Layout, PreferencesRecord::Length},
}};

constexpr const RecordTable* recordTable(Component c)
{
    for (const RecordTable& t : RecordTables)
        if (t.component == c)
            return &t;
    return nullptr;
}

// The game's own label of element i of an array field where the game names its elements ("Pace" for
// PlayingAttributes element 27), else empty.
constexpr std::string_view elementLabel(const Field& f, int i)
{
    const auto pick = [i](auto const& names) {
        return i >= 0 && std::size_t(i) < names.size() ? names[std::size_t(i)] : std::string_view();
    };
    if (f.name == player_fields::PlayingAttributes.name)
        return pick(PlayingAttributeNames);
    if (f.name == nonplayer_fields::StaffAttributes.name)
        return pick(StaffAttributeNames);
    if (f.name == staff_fields::MentalAttributes.name)
        return pick(MentalAttributeNames);
    if (f.name == player_fields::Positions.name)
        for (std::size_t box = 0; box < PositionOfBox.size(); ++box)
            if (PositionOfBox[box] == i)
                return PositionBoxLabels[box];
    return {};
}

} // namespace velmora
