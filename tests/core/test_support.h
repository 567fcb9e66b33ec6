#pragma once

#include "sample/sample_world.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmora::test {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const Bytes& bytes);

// Little-endian 32-bit value at a position of a byte string.
std::int32_t s32At(const Bytes& bytes, std::size_t position);
void setS32At(Bytes& bytes, std::size_t position, std::int32_t value);

// DataOffset and DataSize of directory entry n (from 1) of a whole save.
struct EntryRange {
    std::int64_t offset;
    std::int64_t size;
};
EntryRange entryOf(const Bytes& save, int n);
// Position of the DataSize field of entry n.
std::size_t dataSizeField(int n);
std::size_t dataOffsetField(int n);

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    // Names of the files in the folder.
    std::set<std::string> files() const;

private:
    std::filesystem::path m_path;
};

// The small world most tests use: a few hundred people with every awkward case switched on.
SampleOptions smallWorld(std::uint64_t seed = 7);

// The backups kept of a save, newest first.
std::vector<std::filesystem::path> backupsOf(const std::filesystem::path& save);

// Writes a sample save into dir and returns its path.
std::filesystem::path writeSave(const TempDir& dir, const Bytes& save, const std::string& name = "league.sav");

} // namespace velmora::test
