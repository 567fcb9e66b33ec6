#include "changes/save_diff.h"

#include "changes/display_names.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

constexpr std::string_view NotOneWorld = "The saves are not of the same world: ";

const ComponentInfo* componentOfEntry(int entry)
{
    for (const ComponentInfo& c : Components)
        if (c.entry > 0 && c.entry == entry)
            return &c;
    return nullptr;
}

// Each run of differing bytes of a and b (of one length), at base + its offset.
void addByteRanges(SavePart part, int entry, std::int64_t base, std::span<const std::uint8_t> a,
                   std::span<const std::uint8_t> b, std::vector<ByteRange>& out)
{
    const std::size_t n = std::min(a.size(), b.size());
    const std::uint8_t* p = a.data();
    const std::uint8_t* q = b.data();
    std::size_t i = 0;
    while (i < n) {
        // Equal bytes a word at a time: they are nearly all of a save.
        while (i + 8 <= n && std::memcmp(p + i, q + i, 8) == 0)
            i += 8;
        while (i < n && p[i] == q[i])
            ++i;
        if (i == n)
            break;
        const std::size_t start = i;
        while (i < n && p[i] != q[i])
            ++i;
        out.push_back({part, entry, base + std::int64_t(start), std::int64_t(i - start)});
    }
}

std::string mismatchOf(const SaveImage& older, const SaveImage& newer)
{
    if (older.entryCount() != newer.entryCount())
        return std::string(NotOneWorld) + "the old save has " + std::to_string(older.entryCount())
               + " directory entries and the new one " + std::to_string(newer.entryCount()) + ".";
    // How well a difference in an entry's size tells another world: a record count best, then the size of an entry
    // the editor knows, then that of one of the game's other entries; 3 where the sizes agree.
    const auto records = [](const ComponentInfo* c, std::int64_t size) { return size / c->recordLength; };
    const auto rank = [&](int n) {
        const ComponentInfo* c = componentOfEntry(n);
        const std::int64_t a = older.range(n).size, b = newer.range(n).size;
        if (a == b)
            return 3;
        if (c && c->recordLength > 0 && records(c, a) != records(c, b))
            return 0;
        return c ? 1 : 2;
    };
    int first = 0;
    for (int n = 1; n <= older.entryCount(); ++n)
        if (rank(n) < 3 && (first == 0 || rank(n) < rank(first)))
            first = n;
    if (first == 0)
        return {};
    const std::int64_t a = older.range(first).size, b = newer.range(first).size;
    std::string entry = "entry " + std::to_string(first);
    const ComponentInfo* c = componentOfEntry(first);
    if (c)
        entry.append(" (").append(c->fileName).append(")");
    if (c && c->recordLength > 0 && records(c, a) != records(c, b))
        return std::string(NotOneWorld) + entry + " holds " + std::to_string(records(c, a))
               + " records in the old save and " + std::to_string(records(c, b)) + " in the new one.";
    return std::string(NotOneWorld) + entry + " is " + std::to_string(a) + " bytes long in the old save and "
           + std::to_string(b) + " in the new one.";
}

// Bytes in no entry, compared only where both saves put every entry at the same place: where they do not, the
// directory's ranges show the entries that moved, and position by position would compare unlike bytes.
void addOutsideRanges(const SaveImage& older, const SaveImage& newer, std::vector<ByteRange>& out)
{
    for (int n = 1; n <= older.entryCount(); ++n)
        if (older.range(n).offset != newer.range(n).offset)
            return;
    std::vector<std::pair<std::int64_t, std::int64_t>> used; // [start, end) of the header with the directory, and
                                                              // of every entry
    used.reserve(std::size_t(older.entryCount()) + 1);
    used.emplace_back(0, DirectoryStart + std::int64_t(older.directory().size()));
    for (int n = 1; n <= older.entryCount(); ++n)
        used.emplace_back(older.range(n).offset, older.range(n).offset + older.range(n).size);
    std::sort(used.begin(), used.end());

    const std::int64_t common = std::int64_t(std::min(older.bytes().size(), newer.bytes().size()));
    const auto compare = [&](std::int64_t from, std::int64_t to) {
        if (to > from)
            addByteRanges(SavePart::Outside, 0, from, older.bytes().subspan(std::size_t(from), std::size_t(to - from)),
                          newer.bytes().subspan(std::size_t(from), std::size_t(to - from)), out);
    };
    std::int64_t next = 0;
    for (const auto& [start, end] : used) {
        compare(next, std::min(start, common));
        next = std::max(next, end);
    }
    compare(next, common);
    // Every entry lies inside both files, so what one save holds past the other's end is outside every entry.
    const std::int64_t longer = std::int64_t(std::max(older.bytes().size(), newer.bytes().size()));
    if (longer > common)
        out.push_back({SavePart::Outside, 0, common, longer - common});
}

} // namespace

std::string_view entryFileName(int entry)
{
    const ComponentInfo* c = componentOfEntry(entry);
    return c ? c->fileName : std::string_view();
}

SaveDifferences compareSaves(const SaveImage& older, const SaveImage& newer)
{
    SaveDifferences d;
    d.mismatch = mismatchOf(older, newer);
    if (!d.mismatch.empty())
        return d;
    addByteRanges(SavePart::Header, 0, 0, older.header(), newer.header(), d.ranges);
    addByteRanges(SavePart::Directory, 0, 0, older.directory(), newer.directory(), d.ranges);
    for (int n = 1; n <= older.entryCount(); ++n) {
        const std::span<const std::uint8_t> a = older.entry(n), b = newer.entry(n);
        const ComponentInfo* c = componentOfEntry(n);
        const RecordTable* table = c ? recordTable(c->id) : nullptr;
        std::size_t whole = 0;
        if (table) {
            whole = a.size() / table->length * table->length;
            compareRecords(*table, a.first(whole), b.first(whole), d.changes);
        }
        addByteRanges(SavePart::Entry, n, std::int64_t(whole), a.subspan(whole), b.subspan(whole), d.ranges);
    }
    addOutsideRanges(older, newer, d.ranges);

    WorldRecords world([&newer](Component c) { return ReadView::borrowing(newer.records(c)); });
    DisplayNames(world).fill(d.changes);
    return d;
}

} // namespace velmora
