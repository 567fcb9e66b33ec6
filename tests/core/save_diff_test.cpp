// Reading a save whole for comparison, and comparing two saves, on saves laid out by hand from the container
// layout: 12-byte header, 268-byte directory entries, entry data.

#include "changes/save_diff.h"
#include "injected_fault.h"
#include "hand_made_save.h"

#include <gtest/gtest.h>

#include <tuple>

namespace velmora::test {
namespace {

std::optional<SaveImage> image(const Bytes& bytes, std::string& reason)
{
    return SaveImage::fromBytes(bytes, reason);
}

SaveImage image(const Bytes& bytes)
{
    std::string reason;
    auto read = SaveImage::fromBytes(bytes, reason);
    EXPECT_TRUE(read.has_value()) << reason;
    return read ? std::move(*read) : SaveImage();
}

// Two entries: 4 bytes at 548, 2 bytes at 552; 554 bytes in all.
Bytes twoEntries()
{
    HandMadeSave save;
    save.entryCount = 2;
    save.entries = {{1, Bytes{1, 2, 3, 4}}, {2, Bytes{5, 6}}};
    return save.bytes();
}

TEST(SaveImage, RefusesWhatIsNotAnUncompressedSaveWithItsEntriesInside)
{
    const struct {
        const char* what;
        std::size_t position; // of a little-endian 32-bit value put into the save, or past the end to cut it
        std::int32_t value;
        const char* reason;
    } cases[] = {
        {"cut short", 11, 0, "it is shorter than the 12-byte header of a save"},
        {"compressed", 0, 4,
         "it is a compressed save; load it in Velmora, change the setting to uncompressed and save it again"},
        {"unknown code", 0, 0, "its CompressionCode is 0, not 3 as in an uncompressed save"},
        {"long directory", 8, 3, "its directory of 3 entries does not fit in its 554 bytes"},
        {"negative count", 8, -1, "its directory of -1 entries does not fit in its 554 bytes"},
        {"entry past the end", 284, 3, "its entry 2 (DataOffset 552, DataSize 3) lies outside its 554 bytes"},
        {"negative offset", 12, -1, "its entry 1 (DataOffset -1, DataSize 4) lies outside its 554 bytes"},
    };
    for (const auto& c : cases) {
        Bytes bytes = twoEntries();
        if (c.position == 11)
            bytes.resize(11);
        else
            setS32At(bytes, c.position, c.value);
        std::string reason;
        EXPECT_FALSE(image(bytes, reason).has_value()) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }

    std::string reason;
    EXPECT_FALSE(SaveImage::load("/nonexistent/league.sav", reason).has_value());
    EXPECT_TRUE(reason.starts_with("it cannot be opened (")) << reason;
}

// A save that cannot be read whole is refused with the reason, never taken as a shorter or emptier save.
TEST(SaveImage, AReadThatFailsRefusesTheSave)
{
    TempDir dir;
    const Bytes bytes = twoEntries();
    const auto path = writeSave(dir, bytes);
    for (const auto& [kind, name, reason] : {std::tuple{IoCall::Open, "open", "it cannot be opened ("},
                                             std::tuple{IoCall::Read, "read", "it cannot be read ("}}) {
        int calls = 0;
        {
            InjectedFault none(kind, 0);
            std::string why;
            ASSERT_TRUE(SaveImage::load(path, why));
            calls = none.calls(kind);
        }
        ASSERT_GT(calls, 0) << name;
        for (int k = 1; k <= calls; ++k) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(k));
            std::string why;
            std::optional<SaveImage> read;
            {
                InjectedFault fail(kind, k);
                read = SaveImage::load(path, why);
            }
            EXPECT_FALSE(read);
            EXPECT_TRUE(why.starts_with(reason)) << why;
        }
    }
}

TEST(SaveImage, ShowsEachEntryAndTheWholeRecordsOfAComponent)
{
    const SaveImage two = image(twoEntries());
    ASSERT_EQ(two.entryCount(), 2);
    EXPECT_EQ(Bytes(two.entry(2).begin(), two.entry(2).end()), (Bytes{5, 6}));
    EXPECT_EQ(two.range(1).offset, 548);
    EXPECT_TRUE(two.records(Component::Staff).bytes().empty()) << "the directory does not reach entry 17";

    HandMadeSave save;
    save.entryCount = 17;
    save.entries = {{17, Bytes(115, 7)}};
    EXPECT_EQ(image(save.bytes()).records(Component::Staff).bytes().size(), 110u) << "the 5 bytes past the record";
}

// Entry 1: 10 opaque bytes at 4568; entries 2 to 16 empty; entry 17: one staff record and 5 bytes more at 4578;
// then 4 bytes in no entry, up to 4697.
Bytes savedByHand(std::size_t entry1 = 10, std::size_t staff = 115, std::int32_t entries = 17)
{
    HandMadeSave save;
    save.entryCount = entries;
    save.entries = {{1, Bytes(entry1, 0x11)}, {17, Bytes(staff, 0)}};
    Bytes bytes = save.bytes();
    bytes.insert(bytes.end(), {0xa0, 0xa1, 0xa2, 0xa3});
    return bytes;
}

TEST(CompareSaves, AFileAgainstItselfIsTheSame)
{
    const SaveImage a = image(savedByHand());
    const SaveDifferences d = compareSaves(a, a);
    EXPECT_TRUE(d.mismatch.empty());
    EXPECT_TRUE(d.changes.empty());
    EXPECT_TRUE(d.ranges.empty());
}

TEST(CompareSaves, NamesFieldsAndReportsEveryOtherByteByItsPart)
{
    const Bytes before = savedByHand();
    Bytes after = before;
    after[5] ^= 1;                  // reserved header field
    after[12 + 268 + 8] ^= 1;       // Text1 of entry 2
    after[4568 + 2] ^= 1;           // entry 1, bytes 2 and 3
    after[4568 + 3] ^= 1;
    after[4578 + 34] = 9;           // staff record 0, Caps
    after[4578 + 112] = 1;          // entry 17, 2 bytes past its one record
    after[4694] = 0;                // after the last entry
    SaveDifferences d = compareSaves(image(before), image(after));
    EXPECT_TRUE(d.mismatch.empty());
    const std::vector<ByteRange> ranges = {
        {SavePart::Header, 0, 5, 1},   {SavePart::Directory, 0, 276, 1}, {SavePart::Entry, 1, 2, 2},
        {SavePart::Entry, 17, 112, 1}, {SavePart::Outside, 0, 4694, 1},
    };
    EXPECT_EQ(d.ranges, ranges);
    ASSERT_EQ(d.changes.size(), 1u);
    EXPECT_EQ(d.changes[0].component, Component::Staff);
    EXPECT_EQ(d.changes[0].record, 0);
    EXPECT_EQ(d.changes[0].field, "Caps");
    EXPECT_EQ(d.changes[0].offset, 34);
    EXPECT_EQ(d.changes[0].before, "0");
    EXPECT_EQ(d.changes[0].after, "9");
    EXPECT_EQ(entryFileName(17), "Staff.dat");
    EXPECT_EQ(entryFileName(1), "");

    // What one save holds past the other's end lies in no entry.
    Bytes longer = before;
    longer.insert(longer.end(), {1, 2});
    d = compareSaves(image(before), image(longer));
    EXPECT_EQ(d.ranges, (std::vector<ByteRange>{{SavePart::Outside, 0, 4697, 2}}));
}

// Saves of megabytes are compared a part at a time: a run of bytes or a record on either side of where one part
// meets the next is what it is in one piece, whether the save is read from a file or given whole.
TEST(CompareSaves, LargeSavesGiveEachRunAndRecordWhole)
{
    HandMadeSave save;
    save.entryCount = 17;
    save.entries = {{1, Bytes(2'500'000, 0x11)}, {17, Bytes(20'000 * 110, 0)}};
    Bytes before = save.bytes();
    const std::int64_t staffAt = 4568 + 2'500'000, end = staffAt + 20'000 * 110;
    ASSERT_EQ(std::int64_t(before.size()), end);
    before.resize(before.size() + 1'500'000, 0x22); // bytes in no entry after the last one
    Bytes after = before;
    for (std::int64_t k = 1'048'573; k < 1'048'579; ++k)
        after[std::size_t(4568 + k)] ^= 1;
    after[std::size_t(staffAt + 9531 * 110 + 34)] = 7; // Caps of the records either side of 2^20 / 110
    after[std::size_t(staffAt + 9532 * 110 + 34)] = 8;
    after[std::size_t(end + 1'048'575)] ^= 1;
    after[std::size_t(end + 1'048'576)] ^= 1;
    const std::vector<ByteRange> ranges = {{SavePart::Entry, 1, 1'048'573, 6}, {SavePart::Outside, 0, end + 1'048'575, 2}};

    TempDir dir;
    const auto oldPath = writeSave(dir, before, "old.sav"), newPath = writeSave(dir, after, "new.sav");
    std::string reason;
    for (const bool fromFiles : {false, true}) {
        SCOPED_TRACE(fromFiles ? "read from files" : "given whole");
        const auto older = fromFiles ? SaveImage::load(oldPath, reason) : SaveImage::fromBytes(before, reason);
        const auto newer = fromFiles ? SaveImage::load(newPath, reason) : SaveImage::fromBytes(after, reason);
        ASSERT_TRUE(older && newer) << reason;
        const SaveDifferences d = compareSaves(*older, *newer);
        EXPECT_EQ(d.ranges, ranges);
        ASSERT_EQ(d.changes.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(d.changes[k].record, std::int64_t(9531 + k));
            EXPECT_EQ(d.changes[k].field, "Caps");
            EXPECT_EQ(d.changes[k].after, std::to_string(7 + k));
        }
    }

    // A read that fails on the way says which save it was, and gives no differences that would look whole.
    const auto older = SaveImage::load(oldPath, reason), newer = SaveImage::load(newPath, reason);
    ASSERT_TRUE(older && newer);
    int calls = 0;
    {
        InjectedFault none(IoCall::Read, 0);
        compareSaves(*older, *newer);
        calls = none.calls(IoCall::Read);
    }
    ASSERT_GT(calls, 6);
    for (int k = 1; k <= calls; ++k) {
        SCOPED_TRACE("read " + std::to_string(k) + " of " + std::to_string(calls));
        SaveDifferences d;
        {
            InjectedFault fail(IoCall::Read, k);
            d = compareSaves(*older, *newer);
        }
        EXPECT_TRUE(d.oldUnreadable.starts_with("it cannot be read (") || d.newUnreadable.starts_with("it cannot be read ("))
            << d.oldUnreadable << d.newUnreadable;
        EXPECT_TRUE(d.oldUnreadable.empty() || d.newUnreadable.empty());
        EXPECT_TRUE(d.changes.empty());
        EXPECT_TRUE(d.ranges.empty());
    }
}

TEST(CompareSaves, EntriesAtOtherPlacesShowInTheDirectoryOnly)
{
    // One byte more after entry 1 moves entries 2 to 17 by one: each DataOffset 4578 becomes 4579.
    const Bytes before = savedByHand();
    Bytes after = before;
    after.insert(after.begin() + 4578, 0x55);
    for (int n = 2; n <= 17; ++n)
        setS32At(after, 12 + std::size_t(n - 1) * 268, 4579);
    const SaveDifferences d = compareSaves(image(before), image(after));
    EXPECT_TRUE(d.changes.empty());
    std::vector<ByteRange> moved;
    for (int n = 2; n <= 17; ++n)
        moved.push_back({SavePart::Directory, 0, std::int64_t(n - 1) * 268, 1});
    EXPECT_EQ(d.ranges, moved);
}

TEST(CompareSaves, SavesOfAnotherWorldSayWhatDiffers)
{
    const struct {
        Bytes older, newer;
        const char* message;
    } cases[] = {
        {savedByHand(), savedByHand(10, 115, 18),
         "The saves are not of the same world: the old save has 17 directory entries and the new one 18."},
        {savedByHand(10, 220), savedByHand(10, 330),
         "The saves are not of the same world: entry 17 (Staff.dat) holds 2 records in the old save and 3 in the new "
         "one."},
        {savedByHand(10, 220), savedByHand(10, 225),
         "The saves are not of the same world: entry 17 (Staff.dat) is 220 bytes long in the old save and 225 in the "
         "new one."},
        {savedByHand(10), savedByHand(11),
         "The saves are not of the same world: entry 1 is 10 bytes long in the old save and 11 in the new one."},
        // The entry the editor knows is named before the game's other entries.
        {savedByHand(10, 220), savedByHand(11, 330),
         "The saves are not of the same world: entry 17 (Staff.dat) holds 2 records in the old save and 3 in the new "
         "one."},
    };
    for (const auto& c : cases) {
        const SaveDifferences d = compareSaves(image(c.older), image(c.newer));
        EXPECT_EQ(d.mismatch, c.message);
        EXPECT_TRUE(d.changes.empty());
        EXPECT_TRUE(d.ranges.empty());
    }
}

} // namespace
} // namespace velmora::test
