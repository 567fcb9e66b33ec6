#pragma once

#include "records/record.h"

#include <array>
#include <cstdint>
#include <string_view>

// The save container: a 12-byte header, a directory of 268-byte entries, and the entries' data.
namespace velmora {

namespace header_fields {
inline constexpr Field CompressionCode = s32("CompressionCode", 0);
inline constexpr Field EntryCount = s32("EntryCount", 8);
inline constexpr Field Layout[] = {CompressionCode, reserved(4, 4), EntryCount};
} // namespace header_fields

struct SaveHeader : Record<12> {
    static constexpr std::span<const Field> Layout = header_fields::Layout;
};
static_assert(tilesRecord(SaveHeader::Layout, 12));

namespace directory_fields {
inline constexpr Field DataOffset = s32("DataOffset", 0);
inline constexpr Field DataSize = s32("DataSize", 4);
inline constexpr Field Text1 = text("Text1", 8, 51);
inline constexpr Field Text2 = text("Text2", 59, 209);
inline constexpr Field Layout[] = {DataOffset, DataSize, Text1, Text2};
} // namespace directory_fields

// Entry n (counted from 1) of the directory, at position 12 + (n - 1) * 268 of the save.
struct SaveDirectoryEntry : Record<268> {
    static constexpr std::span<const Field> Layout = directory_fields::Layout;
};
static_assert(tilesRecord(SaveDirectoryEntry::Layout, 268));

inline constexpr int UncompressedSave = 3;
inline constexpr int CompressedSave = 4;
inline constexpr std::int64_t DirectoryStart = 12;
inline constexpr std::int64_t ChunkSize = 65521;
inline constexpr int MaxStaff = 47001;

// The component files beside an open save, in the order unpacking writes them.
enum class Component : std::uint8_t {
    Header2,
    Header,
    Firstnames,
    Secondnames,
    CommonNames,
    Club,
    Nation,
    Stadium,
    Staff,
    NonPlayer,
    Player,
    HumanManager,
    Preferences,
};
inline constexpr int ComponentCount = 13;

struct ComponentInfo {
    Component id;
    std::string_view fileName; // appended to the save's path
    int entry;                 // directory entry, counted from 1; 0 for the header and the directory
    int recordLength;          // 0 where there is no record access
};

inline constexpr std::array<ComponentInfo, ComponentCount> Components = {{
    {Component::Header2, "Header2.dat", 0, 12},
    {Component::Header, "Header.dat", 0, 268},
    {Component::Firstnames, "Firstnames.dat", 3, 60},
    {Component::Secondnames, "Secondnames.dat", 4, 60},
    {Component::CommonNames, "CommonNames.dat", 5, 60},
    {Component::Club, "Club.dat", 7, 581},
    {Component::Nation, "Nation.dat", 15, 290},
    {Component::Stadium, "Stadium.dat", 16, 78},
    {Component::Staff, "Staff.dat", 17, 110},
    {Component::NonPlayer, "NonPlayer.dat", 19, 68},
    {Component::Player, "Player.dat", 20, 70},
    {Component::HumanManager, "HumanManager.dat", 26, 0},
    {Component::Preferences, "Preferences.dat", 18, 52},
}};

constexpr const ComponentInfo& info(Component c) { return Components[static_cast<std::size_t>(c)]; }

// The highest entry that opening reads; a directory must reach it.
inline constexpr int HighestUsedEntry = 26;

// Offsets of the game date inside the human-manager entry.
inline constexpr std::int64_t GameDayOffset = 22;
inline constexpr std::int64_t GameYearOffset = 24;

} // namespace velmora
