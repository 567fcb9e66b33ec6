#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// A made-up world in the save format, for trying the editor and for the tests. The same options give the same
// bytes.
struct SampleOptions {
    std::int32_t staff = 47001;
    std::uint64_t seed = 1;
    // Clubs, nations and stadiums; 0 picks a size that suits the number of people.
    std::int32_t clubs = 0;
    std::int32_t nations = 0;
    std::int32_t stadiums = 0;
    // Directory entries; at least 26. More than 244 makes the directory longer than one copy chunk.
    std::int32_t entryCount = 30;
    // Bytes of the filler entries after entry 26; -1 makes the default world about 25 MB and a small one small.
    std::int64_t fillerBytes = -1;
    // The awkward cases the editor must survive: names of 51 bytes with no NUL, people without forename or
    // without any name, trailing partial records in every record entry, gaps between entries, a zero-sized
    // entry among those the editor does not use.
    bool edgeCases = false;
};

// Facts of a generated world that tests can rely on.
struct SampleFacts {
    std::int32_t staff = 0;
    std::int32_t clubs = 0;
    std::int32_t nations = 0;
    std::int32_t stadiums = 0;
    std::int16_t gameDay = 0;
    std::int16_t gameYear = 0;
};

// Any number of people, also more than the editor opens, for tests of what it refuses.
std::vector<std::uint8_t> MakeSampleSave(const SampleOptions& options, SampleFacts* facts = nullptr);

// Why a sample world of that many people is not made for the user, empty when it is: the editor opens no save of
// more people than its name cache holds.
std::string sampleStaffError(std::int64_t staff);

// Writes the save to path; false with a reason in error when it cannot be written or would not open.
bool WriteSampleSave(const std::filesystem::path& path, const SampleOptions& options, SampleFacts* facts,
                     std::string& error);

} // namespace velmora
