/*
 * Gives tests whole files as byte vectors, access to numbers inside a save, and temporary folders
 * to work in. The field functions turn an entry number into a byte position, which s32At and
 * setS32At then read or change in the vector; only writeFile takes such a change to disk.
 */
#include "test_support.h"

#include "records/endian.h"
#include "workspace/backups.h"
#include "workspace/container.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <random>

namespace velmora::test {

std::vector<std::filesystem::path> backupsOf(const std::filesystem::path& save)
{
    std::vector<std::filesystem::path> paths;
    for (const backups::Backup& b : backups::list(save))
        paths.push_back(b.path);
    return paths;
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::int32_t s32At(const Bytes& bytes, std::size_t position)
{
    // Nothing checks the range here: four bytes from position on must lie within the vector.
    return loadLE<std::int32_t>(bytes.data() + position);
}

void setS32At(Bytes& bytes, std::size_t position, std::int32_t value)
{
    storeLE<std::int32_t>(bytes.data() + position, value);
}

std::size_t dataOffsetField(int n)
{
    // Entries count from 1, so entry 3 starts two entry lengths after DirectoryStart.
    return std::size_t(DirectoryStart) + std::size_t(n - 1) * SaveDirectoryEntry::Length;
}

std::size_t dataSizeField(int n)
{
    return dataOffsetField(n) + 4;
}

EntryRange entryOf(const Bytes& save, int n)
{
    return {s32At(save, dataOffsetField(n)), s32At(save, dataSizeField(n))};
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    // The random number keeps test processes apart, and the counter keeps folders made within one
    // process apart.
    m_path = std::filesystem::temp_directory_path()
        / ("velmora-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // With an error code the removal reports failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::set<std::string> TempDir::files() const
{
    std::set<std::string> names;
    // Not recursive: a subfolder is listed by its name, its contents are not.
    for (const auto& e : std::filesystem::directory_iterator(m_path))
        names.insert(e.path().filename().string());
    return names;
}

SampleOptions smallWorld(std::uint64_t seed)
{
    SampleOptions o;
    o.staff = 300;
    o.seed = seed;
    o.edgeCases = true;
    return o;
}

std::filesystem::path writeSave(const TempDir& dir, const Bytes& save, const std::string& name)
{
    const std::filesystem::path p = dir.path() / name;
    writeFile(p, save);
    return p;
}

} // namespace velmora::test
