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

// Each run of differing bytes of a and b (of one length), at base + its offset. Where a and b go on from the bytes
// of the call before (continues), a run that starts right where the last one ended is that one, longer.
void addByteRanges(SavePart part, int entry, std::int64_t base, std::span<const std::uint8_t> a,
                   std::span<const std::uint8_t> b, std::vector<ByteRange>& out, bool continues = false)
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
        if (continues && start == 0 && !out.empty() && out.back().part == part && out.back().entry == entry
            && out.back().offset + out.back().length == base) {
            out.back().length += std::int64_t(i);
            continue;
        }
        out.push_back({part, entry, base + std::int64_t(start), std::int64_t(i - start)});
    }
}

// Both saves' bytes of a range a part at a time, so that neither is ever held whole.
class Parts {
public:
    Parts(const SaveImage& older, const SaveImage& newer, SaveDifferences& d) : m_older(older), m_newer(newer), m_d(d)
    {
    }

    // Calls f(done, a, b) for each part of `length` bytes from fromOld in the old save and fromNew in the new one,
    // parts of `part` bytes but the last; false once a save cannot be read, with why in the differences.
    template <class F>
    bool each(std::int64_t fromOld, std::int64_t fromNew, std::int64_t length, std::int64_t part, F f)
    {
        for (std::int64_t done = 0; done < length; done += part) {
            const std::size_t n = std::size_t(std::min(part, length - done));
            m_a.resize(n);
            m_b.resize(n);
            if (!m_older.read(fromOld + done, m_a, m_d.oldUnreadable)
                || !m_newer.read(fromNew + done, m_b, m_d.newUnreadable))
                return false;
            f(done, std::span<const std::uint8_t>(m_a), std::span<const std::uint8_t>(m_b));
        }
        return true;
    }

private:
    const SaveImage& m_older;
    const SaveImage& m_newer;
    SaveDifferences& m_d;
    std::vector<std::uint8_t> m_a, m_b;
};

constexpr std::int64_t PartBytes = 1 << 20;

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
bool addOutsideRanges(const SaveImage& older, const SaveImage& newer, Parts& parts, std::vector<ByteRange>& out)
{
    for (int n = 1; n <= older.entryCount(); ++n)
        if (older.range(n).offset != newer.range(n).offset)
            return true;
    std::vector<std::pair<std::int64_t, std::int64_t>> used; // [start, end) of the header with the directory, and
                                                              // of every entry
    used.reserve(std::size_t(older.entryCount()) + 1);
    used.emplace_back(0, DirectoryStart + std::int64_t(older.directory().size()));
    for (int n = 1; n <= older.entryCount(); ++n)
        used.emplace_back(older.range(n).offset, older.range(n).offset + older.range(n).size);
    std::sort(used.begin(), used.end());

    const std::int64_t common = std::min(older.size(), newer.size());
    const auto compare = [&](std::int64_t from, std::int64_t to) {
        return to <= from || parts.each(from, from, to - from, PartBytes, [&](std::int64_t done, auto a, auto b) {
            addByteRanges(SavePart::Outside, 0, from + done, a, b, out, done > 0);
        });
    };
    std::int64_t next = 0;
    for (const auto& [start, end] : used) {
        if (!compare(next, std::min(start, common)))
            return false;
        next = std::max(next, end);
    }
    if (!compare(next, common))
        return false;
    // Every entry lies inside both files, so what one save holds past the other's end is outside every entry.
    const std::int64_t longer = std::max(older.size(), newer.size());
    if (longer > common)
        out.push_back({SavePart::Outside, 0, common, longer - common});
    return true;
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
    Parts parts(older, newer, d);
    const auto unreadable = [&d] {
        d.changes.clear();
        d.ranges.clear();
        return d;
    };
    for (int n = 1; n <= older.entryCount(); ++n) {
        const std::int64_t fromOld = older.range(n).offset, fromNew = newer.range(n).offset;
        const std::int64_t size = older.range(n).size;
        const ComponentInfo* c = componentOfEntry(n);
        const RecordTable* table = c ? recordTable(c->id) : nullptr;
        std::int64_t whole = 0;
        if (table) {
            const std::int64_t length = std::int64_t(table->length);
            whole = size / length * length;
            if (!parts.each(fromOld, fromNew, whole, std::max<std::int64_t>(1, PartBytes / length) * length,
                            [&](std::int64_t done, auto a, auto b) {
                                compareRecords(*table, a, b, d.changes, done / length);
                            }))
                return unreadable();
        }
        if (!parts.each(fromOld + whole, fromNew + whole, size - whole, PartBytes, [&](std::int64_t done, auto a, auto b) {
                addByteRanges(SavePart::Entry, n, whole + done, a, b, d.ranges, done > 0);
            }))
            return unreadable();
    }
    if (!addOutsideRanges(older, newer, parts, d.ranges))
        return unreadable();

    // The names come from the new save; one that cannot be read now would name its changes wrongly. The large
    // tables are read a part at a time where a change's name lies, not whole.
    const auto noted = [&d](const std::string& why) {
        if (!why.empty() && d.newUnreadable.empty())
            d.newUnreadable = why;
    };
    const auto recordCount = [&newer](Component c) -> std::int64_t {
        const ComponentInfo& component = info(c);
        if (component.entry < 1 || component.entry > newer.entryCount() || component.recordLength <= 0)
            return 0;
        return newer.range(component.entry).size / component.recordLength;
    };
    WorldRecords::Parts inParts{recordCount, [&](Component c, std::int64_t first, std::span<std::uint8_t> out) {
                                    const std::int64_t length = info(c).recordLength;
                                    if (first < 0 || first + std::int64_t(out.size()) / length > recordCount(c))
                                        return false;
                                    std::string why;
                                    const bool read = newer.read(newer.range(info(c).entry).offset + first * length,
                                                                 out, why);
                                    noted(why);
                                    return read;
                                }};
    WorldRecords world(
        [&](Component c) {
            std::string why;
            ReadView records = newer.records(c, why);
            noted(why);
            return records;
        },
        std::move(inParts));
    DisplayNames(world).fill(d.changes);
    if (!d.newUnreadable.empty())
        return unreadable();
    return d;
}

} // namespace velmora
