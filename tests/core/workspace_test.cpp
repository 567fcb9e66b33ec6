/*
 * Takes a Workspace through its life on generated saves: UnpackSaveGame opens one, record calls
 * read and edit it, ReconstructSaveGame writes the edits back and CloseWorkspace removes the
 * component files. The checks compare bytes, either the save on disk with the copy kept in
 * original, or one way of opening with another. An open for editing copies the entries into files
 * beside the save; opens for reading and for editing in memory leave only two header files there,
 * yet must show the same records. Expected positions are read from the save's own directory with
 * entryOf, so they do not come from the Workspace under test.
 */
#include "sample_save_test.h"

#include "changes/change_list.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace velmora::test {
namespace {

// GoogleTest builds a new fixture for each test, so a test starts with nothing open. Members of
// this class are destroyed before those of its base, so ws ends while the base's members still
// exist.
class WorkspaceTest : public SampleSaveTest {
protected:
    // A failing ASSERT leaves only this helper: the calling test is marked as failed but carries
    // on with its next line.
    void open()
    {
        const OpenOutcome outcome = ws.UnpackSaveGame(savePath);
        ASSERT_TRUE(outcome.opened()) << outcome.message;
    }

    Workspace ws;
};

// The byte ranges that saving may write: whole records of the six written entries.
std::vector<std::pair<std::int64_t, std::int64_t>> writableRanges(const Bytes& save, bool clubs)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    // Each pair is an entry number and the length of one record in it.
    const std::pair<int, int> written[] = {{17, 110}, {19, 68}, {20, 70}, {18, 52}, {7, 581}, {16, 78}};
    for (auto [entry, length] : written) {
        // Entries 7 and 16 reach the save only when ClubsChanged is set, which callers pass on as
        // clubs.
        if (!clubs && (entry == 7 || entry == 16))
            continue;
        const EntryRange r = entryOf(save, entry);
        // The division drops a partial record at the end of an entry. With 110-byte records a size
        // of 250 gives 2 records, so 220 bytes may change and the last 30 must not.
        ranges.push_back({r.offset, r.offset + r.size / length * length});
    }
    return ranges;
}

TEST_F(WorkspaceTest, OpeningDerivesCountsDateAndNames)
{
    open();
    EXPECT_EQ(ws.StaffCount(), facts.staff);
    EXPECT_EQ(ws.ClubCount(), facts.clubs);
    EXPECT_EQ(ws.NationCount(), facts.nations);
    EXPECT_EQ(ws.StadiumCount(), facts.stadiums);
    EXPECT_EQ(ws.GameDay(), facts.gameDay);
    EXPECT_EQ(ws.GameYear(), facts.gameYear);

    const FullNameCache& names = ws.FullNameCache();
    // The cache has a slot for each possible person, however few the save holds.
    ASSERT_EQ(names.size(), std::size_t(MaxStaff));
    // Person 0 has the 51-byte forename without NUL, 1 has no forename, 2 no name at all.
    const std::string surname0 = ws.nameText(Component::Secondnames, ws.read<StaffRecord>(0)->get(staff_fields::SurnameIndex));
    // With no NUL to end it, the forename must be cut at the width of its field, or bytes that
    // follow would run into the name.
    EXPECT_EQ(names[0], std::string(51, 'W') + " " + surname0);
    const std::string surname1 = ws.nameText(Component::Secondnames, ws.read<StaffRecord>(1)->get(staff_fields::SurnameIndex));
    // The separating space stays even where a part is missing, so a person with no name at all is
    // a single space, while an unused slot is empty.
    EXPECT_EQ(names[1], " " + surname1);
    EXPECT_EQ(names[2], " ");
    EXPECT_TRUE(names[std::size_t(facts.staff)].empty());
    EXPECT_TRUE(names.back().empty());
}

TEST_F(WorkspaceTest, ComponentFilesHoldTheirEntriesInWholeChunks)
{
    open();
    EXPECT_EQ(dir.files().size(), 14u); // the save and its 13 components
    for (const ComponentInfo& c : Components) {
        SCOPED_TRACE(std::string(c.fileName));
        const Bytes bytes = readFile(ws.componentPath(c.id));
        if (c.id != Component::Header2) { // the header copy is its 12 bytes, not a chunk
            EXPECT_EQ(bytes.size() % ChunkSize, 0u);
        }
        // Starts as the range of the directory: the entry count at byte 8, times 268 bytes for
        // each entry. The branches below replace it for the other components.
        EntryRange r{DirectoryStart, s32At(original, 8) * std::int64_t{268}};
        if (c.id == Component::Header2)
            r = {0, 12};
        else if (c.entry > 0)
            r = entryOf(original, c.entry);
        // The file may be longer than its entry because it ends on a chunk border, so only the
        // entry's own length is compared.
        ASSERT_GE(bytes.size(), std::size_t(r.size));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + r.size, original.begin() + r.offset));
    }
    EXPECT_EQ(ws.CreatedFiles().size(), 13u);
}

// Where the system cannot copy file to file, the plain copy gives the same component files and the same save.
TEST_F(WorkspaceTest, ThePlainCopyGivesWhatTheKernelCopyGives)
{
    // Keyed by whether the kernel copy is allowed. Both passes push their files in the same order,
    // so equal indexes can be compared.
    std::map<bool, std::vector<Bytes>> results;
    for (const bool kernel : {true, false}) {
        // By the second pass the save holds the first pass's edit and a backup may lie beside it.
        // Both are reset so that the two passes start alike.
        writeFile(savePath, original);
        std::filesystem::remove(ws.backupPath());
        // The hook makes a call fail by returning true. On the second pass it does so for
        // KernelCopy alone, and it is set before opening so that both opening and saving have to
        // fall back.
        BinaryFile::setFaultHook([kernel](IoCall call) { return !kernel && call == IoCall::KernelCopy; });
        open();
        std::vector<Bytes>& files = results[kernel];
        for (const ComponentInfo& c : Components)
            files.push_back(readFile(ws.componentPath(c.id)));
        StaffRecord person = *ws.read<StaffRecord>(5);
        person.set(staff_fields::Caps, 99);
        ASSERT_TRUE(ws.write(5, person));
        // Brings the clubs and stadiums into the save as well, so their copying is compared too.
        ws.dirtyFlags().ClubsChanged = true;
        const bool written = ws.ReconstructSaveGame().written;
        // Cleared before the result is asserted, because a failing ASSERT returns at once and
        // would leave the hook set for later tests.
        BinaryFile::setFaultHook({});
        ASSERT_TRUE(written);
        files.push_back(readFile(savePath));
        files.push_back(readFile(ws.backupPath()));
        ws.CloseWorkspace();
    }
    ASSERT_EQ(results[true].size(), results[false].size());
    for (std::size_t k = 0; k < results[true].size(); ++k)
        EXPECT_EQ(results[true][k], results[false][k]) << "file " << k;
    // The save follows the component files in the list, so its index is their number. Without this
    // check, two passes that both lost the edit would count as equal.
    EXPECT_NE(results[true][Components.size()], original) << "the edit was saved";
}

TEST_F(WorkspaceTest, SavingWithoutEditsLeavesTheSaveIdentical)
{
    open();
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_EQ(readFile(savePath), original);
    // The flag alone makes saving write clubs and stadiums, even when no record was touched.
    // Saving twice afterwards also checks that a save accepts the file as the previous one left
    // it, though a file changed by others is refused.
    ws.dirtyFlags().ClubsChanged = true;
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_EQ(readFile(savePath), original);
}

// Overwrite every record of every writable component, save, and see exactly the whole-record ranges change.
void overwriteEverything(Workspace& ws, std::uint8_t fill)
{
    // These are the six components that accept writes. The records go through writeRecord as raw
    // bytes, so values that no field would normally hold are written too.
    for (Component c : {Component::Club, Component::Stadium, Component::Staff, Component::NonPlayer,
                        Component::Player, Component::Preferences}) {
        const Bytes bytes(std::size_t(info(c).recordLength), fill);
        for (std::int32_t i = 0; i < ws.recordCount(c); ++i)
            ASSERT_TRUE(ws.writeRecord(c, i, bytes));
        // Valid indexes end at the count minus one, so the count itself is the first that must be
        // refused.
        EXPECT_FALSE(ws.writeRecord(c, ws.recordCount(c), bytes)) << "past the last record";
    }
}

// The ranges come from before, so it must be the save as it was made. A byte inside a range has to
// equal fill, and a byte outside has to be unchanged; the end of a range is already outside.
void expectOnlyRangesChanged(const Bytes& before, const Bytes& after, bool clubs, std::uint8_t fill)
{
    // Has to hold before the loop, which uses positions of before to index after.
    ASSERT_EQ(after.size(), before.size());
    const auto ranges = writableRanges(before, clubs);
    for (std::size_t pos = 0; pos < before.size(); ++pos) {
        bool inside = false;
        for (auto [from, to] : ranges)
            inside = inside || (std::int64_t(pos) >= from && std::int64_t(pos) < to);
        // FAIL returns at the first wrong byte, so a badly written save gives one message and not
        // thousands.
        if (inside ? after[pos] != fill : after[pos] != before[pos])
            FAIL() << "byte " << pos << (inside ? " was not written" : " changed outside the written records");
    }
}

TEST_F(WorkspaceTest, SavingWritesOnlyWholeRecordsOfTheWrittenEntries)
{
    open();
    overwriteEverything(ws, 0xAB);
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    // Clubs and stadiums were overwritten in their components as well, but ClubsChanged is not set
    // yet, so their ranges must still hold the old bytes. The flag decides this, not the writes.
    expectOnlyRangesChanged(original, readFile(savePath), false, 0xAB);

    ws.dirtyFlags().ClubsChanged = true;
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    // The second save takes up the club and stadium records that the first left out. It is
    // compared with the original again, so the ranges written earlier must still hold the fill
    // too.
    expectOnlyRangesChanged(original, readFile(savePath), true, 0xAB);
}

// A crafted directory whose copied entries share bytes would copy out many times the save's size: refused before any
// file is made beside it. Entries that only touch are a save like any other.
TEST_F(WorkspaceTest, CopiedEntriesThatShareBytesAreRefusedBeforeAnyFileIsMade)
{
    const std::int64_t length = std::int64_t(original.size());
    const EntryRange staff = entryOf(original, 17);
    struct Case {
        const char* name;
        // An empty list leaves the sample as it was made.
        std::vector<std::pair<int, EntryRange>> entries; // entry, its new range
        bool opens;
    };
    // The first case starts 340 bytes before the staff entry and is 680 bytes long, so its second
    // half lies on staff records. The one-byte case starts on the last staff byte, the smallest
    // overlap there can be.
    const Case cases[] = {
        {"non-players over the first staff records", {{19, {staff.offset - 5 * 68, 10 * 68}}}, false},
        {"two entries on the same bytes", {{3, entryOf(original, 4)}}, false},
        {"every copied entry the whole file", {{3, {0, length}}, {4, {0, length}}, {5, {0, length}},
                                               {7, {0, length}}, {17, {0, length}}, {20, {0, length}}}, false},
        {"one byte shared", {{19, {staff.offset + staff.size - 1, 68}}}, false},
        {"entries end to end, as the game writes them", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes save = original;
        // Only the offset and size in the directory change; the data stays where it was. The
        // ranges therefore overlap without the file growing.
        for (const auto& [entry, range] : c.entries) {
            setS32At(save, dataOffsetField(entry), std::int32_t(range.offset));
            setS32At(save, dataSizeField(entry), std::int32_t(range.size));
        }
        writeFile(savePath, save);
        const OpenOutcome outcome = ws.UnpackSaveGame(savePath);
        EXPECT_EQ(outcome.opened(), c.opens) << outcome.message;
        if (!c.opens) {
            EXPECT_EQ(outcome.message, OpenErrorMessage);
            EXPECT_TRUE(ws.CreatedFiles().empty());
            EXPECT_EQ(dir.files(), std::set<std::string>{"league.sav"}) << "nothing written beside it";
        }
        // Closing after a refused open as well lets the same workspace take the next case.
        ws.CloseWorkspace();
        EXPECT_EQ(readFile(savePath), save);
    }
}

TEST_F(WorkspaceTest, ReadOnlyComponentsRefuseWrites)
{
    open();
    for (Component c : {Component::Header2, Component::Header, Component::Firstnames, Component::Secondnames,
                        Component::CommonNames, Component::Nation, Component::HumanManager}) {
        // A recordLength of 0 would give an empty buffer; the maximum keeps at least one byte in
        // it, so there is something to refuse.
        const Bytes bytes(std::size_t(std::max(info(c).recordLength, 1)), 0);
        EXPECT_FALSE(ws.writeRecord(c, 0, bytes)) << info(c).fileName;
    }
    // Staff does accept writes, so here it is the index or the length that must be refused. The
    // reads below give an empty optional for the same kind of bad index.
    EXPECT_FALSE(ws.writeRecord(Component::Staff, -1, Bytes(110)));
    EXPECT_FALSE(ws.writeRecord(Component::Staff, 0, Bytes(109))) << "a record of the wrong length";
    EXPECT_FALSE(ws.read<StaffRecord>(ws.StaffCount()).has_value());
    EXPECT_FALSE(ws.read<StaffRecord>(-1).has_value());
}

TEST_F(WorkspaceTest, EveryRecordTypeRewrittenUnchangedIsIdentical)
{
    open();
    // The record argument only names the type to work with; its contents are not used. A failing
    // ASSERT inside leaves the lambda, and the remaining record types are still tried.
    auto rewrite = [&](auto record, Component c) {
        using R = decltype(record);
        const Bytes before = readFile(ws.componentPath(c));
        for (std::int32_t i = 0; i < ws.recordCount(c); ++i) {
            auto r = ws.read<R>(i);
            ASSERT_TRUE(r.has_value());
            // Decoding and re-encoding every field must give back the same bytes.
            R copy = *r;
            // Reserved fields have no value to set. Because copy starts as the whole record, their
            // bytes are carried along and the comparison below still covers them.
            for (const Field& f : R::Layout) {
                if (f.kind == FieldKind::Text)
                    copy.setText(f, r->text(f));
                else if (f.kind != FieldKind::Reserved)
                    for (int k = 0; k < f.count; ++k)
                        copy.set(f, r->get(f, k), k);
            }
            // Compares whole records, so setting a text must also give back whatever bytes follow
            // it in its field.
            ASSERT_EQ(copy.bytes, r->bytes) << info(c).fileName << " record " << i;
            ASSERT_TRUE(ws.write(i, *r));
        }
        // Reads the file again after the writes, so a record written to the wrong place would show
        // even though each record matched in memory.
        EXPECT_EQ(readFile(ws.componentPath(c)), before) << info(c).fileName;
    };
    rewrite(StaffRecord{}, Component::Staff);
    rewrite(PlayerRecord{}, Component::Player);
    rewrite(NonPlayerRecord{}, Component::NonPlayer);
    rewrite(ClubRecord{}, Component::Club);
    rewrite(StadiumRecord{}, Component::Stadium);
    rewrite(PreferencesRecord{}, Component::Preferences);
}

TEST_F(WorkspaceTest, ClosingDeletesEveryComponentFileOnce)
{
    // A failed attempt first: its files stay recorded, and the good open records the same paths again.
    Bytes broken = original;
    setS32At(broken, dataSizeField(26), 0); // fails on the game date, once every file is written
    writeFile(savePath, broken);
    EXPECT_EQ(ws.UnpackSaveGame(savePath).status, OpenOutcome::Status::Failed);
    const std::size_t afterFailure = ws.CreatedFiles().size();
    // The failed open still names its 13 files, since they exist by then and must be deleted
    // later.
    EXPECT_EQ(afterFailure, 13u);

    writeFile(savePath, original);
    open();
    // The list now holds 26 names for 13 files, each path twice. Closing has to cope with a path
    // whose file it has already deleted.
    EXPECT_EQ(ws.CreatedFiles().size(), afterFailure + 13);
    ws.CloseWorkspace();
    EXPECT_TRUE(ws.CreatedFiles().empty());
    EXPECT_EQ(dir.files(), std::set<std::string>{"league.sav"});
    EXPECT_EQ(readFile(savePath), original);
}

TEST_F(WorkspaceTest, CompressedSaveLeavesOnlyTheHeaderCopiesWhateverItsDirectorySays)
{
    // A count of 0 means the sample's own count is kept.
    const std::pair<const char*, std::int32_t> entryCounts[] = {
        {"as written", 0}, {"sixteen million", 0x01000000}, {"negative", -1}, {"too few", 5},
    };
    for (auto [name, entryCount] : entryCounts) {
        SCOPED_TRACE(name);
        // A folder for each case, because these files stay behind and would otherwise mix with
        // those of the next case.
        TempDir folder;
        Bytes compressed = original;
        setS32At(compressed, 0, CompressedSave);
        if (entryCount)
            setS32At(compressed, 8, entryCount);
        const auto path = writeSave(folder, compressed);
        Workspace packed;
        const OpenOutcome outcome = packed.UnpackSaveGame(path);
        EXPECT_EQ(outcome.status, OpenOutcome::Status::Compressed);
        EXPECT_EQ(outcome.message, CompressedSaveMessage);
        EXPECT_FALSE(packed.isOpen());
        // The list does not name the two header files, although they are left beside the save.
        EXPECT_TRUE(packed.CreatedFiles().empty());
        EXPECT_EQ(folder.files(), (std::set<std::string>{"league.sav", "league.savHeader.dat", "league.savHeader2.dat"}));
        EXPECT_EQ(readFile(path), compressed);

        // The directory copy holds what lies in the file, in whole chunks, and nothing past them.
        const Bytes directory = readFile(folder.path() / "league.savHeader.dat");
        // Worked out in 64 bits: 16,777,216 entries of 268 bytes are 4,496,293,888 bytes, more
        // than 32 bits can hold. A negative count becomes 0, which gives an empty directory file.
        const std::int64_t claimed = std::max<std::int64_t>(0, std::int64_t{s32At(compressed, 8)} * 268);
        // The directory starts at byte 12, so at most the length of the file less 12 can be
        // copied, whatever the count claims.
        const std::int64_t inFile = std::min<std::int64_t>(claimed, std::int64_t(compressed.size()) - 12);
        // Rounds up to whole chunks: 5 entries are 1340 bytes and fill one chunk, while 0 bytes
        // stay 0.
        EXPECT_EQ(std::int64_t(directory.size()), (inFile + ChunkSize - 1) / ChunkSize * ChunkSize);
        EXPECT_TRUE(std::equal(directory.begin(), directory.begin() + inFile, compressed.begin() + 12));
    }
}

TEST_F(WorkspaceTest, ReopeningOverwritesComponentsFromTheirStartAndKeepsLongerTails)
{
    const std::filesystem::path staffFile = dir.path() / "league.savStaff.dat";
    // Longer than the staff copy will be. Three chunks hold 1786 whole staff records, so a sample
    // with more people would make the file grow and the size check below fail.
    const Bytes old(std::size_t(ChunkSize) * 3, 0xEE);
    writeFile(staffFile, old);
    open();
    const Bytes now = readFile(staffFile);
    ASSERT_EQ(now.size(), old.size());
    const EntryRange staff = entryOf(original, 17);
    // The staff entry rounded up to whole chunks is the part that opening writes. Old bytes past
    // it must survive, which shows that the file is overwritten and not cut off first.
    const std::size_t copied = std::size_t((staff.size + ChunkSize - 1) / ChunkSize * ChunkSize);
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + staff.size, original.begin() + staff.offset));
    EXPECT_TRUE(std::all_of(now.begin() + std::ptrdiff_t(copied), now.end(), [](std::uint8_t b) { return b == 0xEE; }));
}

struct ContainerCase {
    const char* name;
    int entry;        // entry whose size is changed, 0 for none
    std::int32_t size;
    std::int32_t entryCount; // of the sample; 0 for the default
    // For entry 0 this is the length of the directory's file, otherwise that of the changed
    // entry's file.
    std::size_t expectedFileLength;
    std::int32_t expectedRecords;
    // GoogleTest finds this function by argument type and prints the case by its name instead of
    // as raw bytes.
    friend void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }
};

class ContainerEdges : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerEdges, ComponentLengthsAndCounts)
{
    const ContainerCase& c = GetParam();
    SampleOptions options = smallWorld();
    options.fillerBytes = 200000; // room for the enlarged entries inside the file
    if (c.entryCount)
        options.entryCount = c.entryCount;
    Bytes save = MakeSampleSave(options);
    if (c.entry) {
        // Moved onto the filler entries, which nothing copies, so that a longer entry overlaps no copied one.
        setS32At(save, dataOffsetField(c.entry), std::int32_t(entryOf(save, HighestUsedEntry + 1).offset));
        // The new size is set only after the offset was moved, and it may be far larger than the
        // entry was; the filler leaves room for it.
        setS32At(save, dataSizeField(c.entry), c.size);
    }
    TempDir dir;
    const auto path = writeSave(dir, save);
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    if (c.entry == 0) {
        // A directory longer than one chunk is copied whole.
        const Bytes header = readFile(ws.componentPath(Component::Header));
        EXPECT_EQ(header.size(), c.expectedFileLength);
        // 300 entries take 80,400 bytes, so the comparison runs past the first chunk and into the
        // second.
        EXPECT_TRUE(std::equal(header.begin(), header.begin() + c.entryCount * 268, save.begin() + 12));
        EXPECT_EQ(ws.recordCount(Component::Header), c.expectedRecords);
    } else {
        // The cases change only entries 15 and 16, so whatever is not 16 is taken as the nations.
        // A case for another entry needs its own branch here.
        const Component comp = c.entry == 16 ? Component::Stadium : Component::Nation;
        EXPECT_EQ(readFile(ws.componentPath(comp)).size(), c.expectedFileLength);
        EXPECT_EQ(ws.recordCount(comp), c.expectedRecords);
    }
    // With nothing edited the save must come back byte for byte, even where an entry ends in a
    // partial record or is empty.
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_EQ(readFile(path), save);
}

// A single byte already takes a full chunk but holds no record. 65,521 bytes fill one chunk
// exactly and one more byte needs a second, yet both give 225 nations of 290 bytes, because the
// rest is too short for another.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerEdges,
    ::testing::Values(ContainerCase{"MultiChunkDirectory", 0, 0, 300, 2 * 65521, 300},
                      ContainerCase{"EmptyEntry", 16, 0, 0, 0, 0},
                      ContainerCase{"OneByteEntry", 15, 1, 0, 65521, 0},
                      ContainerCase{"ExactChunk", 15, 65521, 0, 65521, 65521 / 290},
                      ContainerCase{"ChunkAndOne", 15, 65522, 0, 2 * 65521, 65522 / 290}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspaceLimits, TheLastChunkMayReadPastTheEndOfTheSave)
{
    SampleOptions options = smallWorld();
    options.entryCount = HighestUsedEntry; // the human-manager entry ends the file
    options.fillerBytes = 0;
    const Bytes save = MakeSampleSave(options);
    const EntryRange last = entryOf(save, HighestUsedEntry);
    // Confirms the layout that the test depends on: nothing follows the last entry.
    ASSERT_EQ(std::size_t(last.offset + last.size), save.size());
    TempDir dir;
    const auto path = writeSave(dir, save);
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    const Bytes copy = readFile(ws.componentPath(Component::HumanManager));
    // The component file is a full chunk although the save ends earlier. Only the entry's bytes
    // are compared, and the save must not take on the extra ones when it is written.
    EXPECT_EQ(copy.size(), std::size_t(ChunkSize));
    EXPECT_TRUE(std::equal(copy.begin(), copy.begin() + last.size, save.begin() + last.offset));
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    EXPECT_EQ(readFile(path), save);
}

TEST(WorkspaceLimits, AWorldOfExactlyTheMostPeopleOpens)
{
    TempDir dir;
    SampleOptions options;
    options.staff = MaxStaff;
    options.fillerBytes = 0;
    const auto path = writeSave(dir, MakeSampleSave(options));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path).opened());
    EXPECT_EQ(ws.StaffCount(), MaxStaff);
    // With every slot in use, the last one has a name; in a smaller world it is empty.
    EXPECT_FALSE(ws.FullNameCache().back().empty());
    // Opening takes the staff table in parts: every name, across the parts' edges, is the one its record gives.
    const Bytes staff = ws.readAll(Component::Staff);
    const Bytes forenames = ws.readAll(Component::Firstnames), surnames = ws.readAll(Component::Secondnames);
    // The expected name is built directly from the person's 110 bytes and the two name tables, so
    // a slip at the edge of a part cannot appear on both sides. ASSERT stops at the first
    // difference.
    for (std::size_t k = 0; k < std::size_t(MaxStaff); ++k)
        ASSERT_EQ(ws.FullNameCache()[k],
                  FullNameCache::nameOf(std::span(staff).subspan(k * 110, 110), forenames, surnames))
            << "staff " << k;
}

// Everything an open gives to the code that reads a save.
struct Opened {
    OpenOutcome::Status status;
    std::string message;
    std::vector<std::int64_t> numbers; // counts and game date
    std::vector<std::string> names;
    // Keys are a component's file name followed by all or view, and separate names for the last
    // single records.
    std::map<std::string, Bytes> records; // readAll, viewAll and the last record of each component
};

// Copies all it needs into its own containers, since the workspace is closed before the result is
// returned. After a failed open only the status and message are filled in.
Opened openedAs(const std::filesystem::path& save, Workspace::OpenFor purpose)
{
    Workspace ws;
    const OpenOutcome outcome = ws.UnpackSaveGame(save, purpose);
    Opened o{outcome.status, outcome.message, {}, {}, {}};
    if (outcome.opened()) {
        o.numbers = {ws.StaffCount(), ws.ClubCount(), ws.NationCount(), ws.StadiumCount(), ws.GameDay(), ws.GameYear()};
        for (std::size_t k = 0; k < ws.FullNameCache().size(); ++k)
            o.names.emplace_back(ws.FullNameCache()[k]);
        for (const ComponentInfo& c : Components) {
            const std::string name(c.fileName);
            o.numbers.push_back(ws.recordCount(c.id));
            o.records[name + " all"] = ws.readAll(c.id);
            const ReadView view = ws.viewAll(c.id);
            o.records[name + " view"] = Bytes(view.bytes().begin(), view.bytes().end());
        }
        // Single records too, as showing a person reads them.
        const auto bytesOf = [](const auto& record) { return Bytes(record->bytes.begin(), record->bytes.end()); };
        // The last index is the count minus one, so a save that opens here needs at least one
        // staff record and one club.
        o.records["last staff"] = bytesOf(ws.read<StaffRecord>(ws.StaffCount() - 1));
        o.records["last club"] = bytesOf(ws.read<ClubRecord>(ws.ClubCount() - 1));
        const std::string surname = ws.nameText(Component::Secondnames, ws.recordCount(Component::Secondnames) - 1);
        o.records["last surname"] = Bytes(surname.begin(), surname.end());
    }
    ws.CloseWorkspace();
    return o;
}

// A command that only reads takes the records where they lie in the save: it must see exactly what the component
// files would have given, at every edge of the container.
TEST(OpenedForReading, GivesWhatTheComponentFilesGive)
{
    const auto endingWithHumanManager = [] {
        SampleOptions options = smallWorld();
        options.entryCount = HighestUsedEntry;
        options.fillerBytes = 0;
        return MakeSampleSave(options);
    };
    const struct {
        const char* name;
        std::function<Bytes()> save;
    } cases[] = {
        {"the small world", [] { return MakeSampleSave(smallWorld()); }},
        {"the human-manager entry ends the file", endingWithHumanManager},
        {"a short human-manager entry ends the file, the date past its end",
         [&] {
             Bytes save = endingWithHumanManager();
             // Cuts the file 23 bytes into the entry, and the next line gives the directory the
             // same size, so the entry still ends exactly with the file.
             save.resize(std::size_t(entryOf(save, HighestUsedEntry).offset + 23));
             setS32At(save, dataSizeField(HighestUsedEntry), 23);
             return save;
         }},
        {"an empty stadium entry",
         [] {
             Bytes save = MakeSampleSave(smallWorld());
             setS32At(save, dataSizeField(16), 0);
             return save;
         }},
        {"a one-byte nation entry",
         [] {
             Bytes save = MakeSampleSave(smallWorld());
             setS32At(save, dataSizeField(15), 1);
             return save;
         }},
        {"an empty human-manager entry, which fails", [] {
             Bytes save = MakeSampleSave(smallWorld());
             setS32At(save, dataSizeField(HighestUsedEntry), 0);
             return save;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const Bytes bytes = c.save();
        const auto path = writeSave(dir, bytes);
        // The editing open is the reference. It is closed inside openedAs, so its component files
        // are gone before the other two ways are tried.
        const Opened editing = openedAs(path, Workspace::OpenFor::Editing);
        for (const auto purpose : {Workspace::OpenFor::Reading, Workspace::OpenFor::EditingInMemory}) {
            const Opened reading = openedAs(path, purpose);
            EXPECT_EQ(reading.status, editing.status);
            EXPECT_EQ(reading.message, editing.message);
            EXPECT_EQ(reading.numbers, editing.numbers);
            EXPECT_TRUE(reading.names == editing.names);
            // Equal numbers of records, with each reference name found below, mean that the two
            // maps have the same keys.
            EXPECT_EQ(reading.records.size(), editing.records.size());
            for (const auto& [name, records] : editing.records)
                EXPECT_TRUE(reading.records.at(name) == records) << name;
        }
        EXPECT_EQ(dir.files(), std::set<std::string>{"league.sav"});
        EXPECT_EQ(readFile(path), bytes);
    }
}

// Opened for reading, no record can be written, and saving writes the save as it is, as saving without edits does.
TEST_F(WorkspaceTest, ASaveOpenedForReadingGetsOnlyItsHeaderCopiesAndSavesAsItIs)
{
    ASSERT_TRUE(ws.UnpackSaveGame(savePath, Workspace::OpenFor::Reading).opened());
    EXPECT_EQ(dir.files(), (std::set<std::string>{"league.sav", "league.savHeader.dat", "league.savHeader2.dat"}));
    EXPECT_EQ(ws.CreatedFiles().size(), 13u) << "every name is cleaned up as after an editing open";
    const auto staff = ws.read<StaffRecord>(0);
    ASSERT_TRUE(staff.has_value());
    EXPECT_FALSE(ws.write(0, *staff));
    // Asking for clubs and stadiums to be written must make no difference, as no record could be
    // changed.
    ws.dirtyFlags().ClubsChanged = true;
    // The contents stay the same, so only the identity can show that saving put a new file in
    // place instead of leaving the old one alone.
    BinaryFile::Identity before, after;
    ASSERT_TRUE(BinaryFile::pathIdentity(savePath, before));
    const SaveOutcome saved = ws.ReconstructSaveGame();
    EXPECT_TRUE(saved.written) << saved.message;
    ASSERT_TRUE(BinaryFile::pathIdentity(savePath, after));
    EXPECT_NE(after.inode, before.inode) << "a whole new copy took the save's place";
    EXPECT_EQ(readFile(ws.backupPath()), original);
    ws.CloseWorkspace();
    // Closing removes the header files but leaves the backup made by saving.
    EXPECT_EQ(dir.files(), (std::set<std::string>{"league.sav", ws.backupPath().filename().string()}));
    EXPECT_EQ(readFile(savePath), original);
}

// Everything a run of edits shows its readers, its change list and its save.
struct EditedRun {
    std::vector<Bytes> reads;
    std::vector<std::string> changes;
    Bytes saved;
    // Taken before saving, so the set has no backup in it.
    std::set<std::string> filesWhileOpen;
};

// Random records of every written entry written, some twice, some inside a step that is undone, with reads of
// single records, of runs of records and of whole tables in between.
void editAtRandom(const Bytes& save, Workspace::OpenFor purpose, EditedRun& run)
{
    // Each run works in a folder of its own, so the files it leaves while open can be listed
    // without those of the other run.
    TempDir dir;
    const auto path = writeSave(dir, save);
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(path, purpose).opened());
    ws.dirtyFlags().ClubsChanged = true;
    // Both runs start from the same seed and so make the same edits, as long as they draw the same
    // number of values in the same order. A draw that happened in only one way of opening would
    // shift all that follow.
    std::uint32_t seed = 12345;
    const auto random = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        // Drops the low 8 bits, which repeat after short cycles in a generator of this kind. The
        // argument must not be 0, so each written component needs at least one record.
        return (seed >> 8) % below;
    };
    const auto readAround = [&](Component c) {
        const std::int32_t count = ws.recordCount(c);
        const std::int64_t first = random(std::uint32_t(count));
        // Seven records at most, and fewer near the end: with 100 records and a start at 97, only
        // 3 are read.
        Bytes part(std::size_t(std::min<std::int64_t>(7, count - first)) * std::size_t(info(c).recordLength));
        EXPECT_TRUE(ws.readRecords(c, first, part));
        run.reads.push_back(part);
    };
    for (int n = 0; n < 400; ++n) {
        const Component c = Workspace::WrittenComponents[random(Workspace::WrittenComponents.size())];
        Bytes record(std::size_t(info(c).recordLength));
        for (auto& b : record)
            b = std::uint8_t(random(256));
        // Now and then only a few bytes change, so that the change list has single fields to name.
        const std::int64_t index = random(std::uint32_t(ws.recordCount(c)));
        // Every third time the stored record replaces the random one and a single byte is changed.
        // The XOR value is not zero, so that byte does differ.
        if (n % 3 == 0 && ws.readRecords(c, index, record))
            record[random(std::uint32_t(record.size()))] ^= 0x41;
        if (n % 10 == 0) {
            // The scope ends with this block, so the step is complete before the undo below can
            // reach it.
            JournalScope step(ws.journal(), "a step");
            EXPECT_TRUE(ws.writeRecord(c, index, record));
        } else {
            EXPECT_TRUE(ws.writeRecord(c, index, record));
        }
        // A multiple of 20 is also a multiple of 10, so the step just written is the one undone.
        // Steps at 10, 30 and so on stay.
        if (n % 20 == 0) {
            EXPECT_TRUE(ws.journal().undo(ws).done);
        }
        readAround(c);
    }
    for (const Component c : Workspace::WrittenComponents) {
        // Reads each table in three ways after the edits, so that a way which missed them would
        // differ between the runs.
        run.reads.push_back(ws.readAll(c));
        const ReadView view = ws.viewAll(c), written = ws.viewWritten(c);
        run.reads.emplace_back(view.bytes().begin(), view.bytes().end());
        run.reads.emplace_back(written.bytes().begin(), written.bytes().end());
    }
    std::string why;
    const auto changes = ChangeList::of(ws, why);
    ASSERT_TRUE(changes.has_value()) << why;
    // Puts every part of a change into one line of text, so the two runs can be compared by order
    // and content at once.
    for (const FieldChange& c : changes->changes())
        run.changes.push_back(std::string(info(c.component).fileName) + " " + std::to_string(c.record) + " "
                              + fieldLabel(c) + " " + c.before + " -> " + c.after + " " + c.name + " "
                              + std::to_string(c.person));
    run.filesWhileOpen = dir.files();
    const SaveOutcome saved = ws.ReconstructSaveGame();
    ASSERT_TRUE(saved.written) << saved.message;
    run.saved = readFile(path);
    ws.CloseWorkspace();
}

// Edits kept in memory must be, to every reader, to the change list and to saving, exactly what edits in component
// files are.
TEST(OpenedForEditingInMemory, ShowsListsAndSavesWhatComponentFilesWould)
{
    const Bytes save = MakeSampleSave(smallWorld());
    EditedRun withFiles, inMemory;
    editAtRandom(save, Workspace::OpenFor::Editing, withFiles);
    editAtRandom(save, Workspace::OpenFor::EditingInMemory, inMemory);
    // Two empty change lists would be equal and prove nothing.
    ASSERT_FALSE(withFiles.changes.empty());
    EXPECT_EQ(inMemory.changes, withFiles.changes);
    ASSERT_EQ(inMemory.reads.size(), withFiles.reads.size());
    for (std::size_t k = 0; k < withFiles.reads.size(); ++k)
        EXPECT_TRUE(inMemory.reads[k] == withFiles.reads[k]) << "read " << k;
    EXPECT_TRUE(inMemory.saved == withFiles.saved);
    // Both runs could also agree by saving nothing, which this rules out.
    EXPECT_NE(inMemory.saved, save);
    EXPECT_EQ(inMemory.filesWhileOpen,
              (std::set<std::string>{"league.sav", "league.savHeader.dat", "league.savHeader2.dat"}));
}

// A command's names are made only when asked for, yet each must be the one the save held when it opened, whatever
// was written, saved or asked for before.
TEST(NamesWhenAsked, AreTheNamesOfTheSaveAsOpened)
{
    TempDir dir;
    const auto path = writeSave(dir, MakeSampleSave(smallWorld()));
    std::vector<std::string> opened;
    {
        // The reference names are copied from an ordinary editing open, which is closed before any
        // case begins. Only slots with a person in them are taken.
        Workspace eager;
        ASSERT_TRUE(eager.UnpackSaveGame(path).opened());
        for (std::size_t k = 0; k < std::size_t(eager.StaffCount()); ++k)
            opened.emplace_back(eager.FullNameCache()[k]);
        eager.CloseWorkspace();
    }
    constexpr std::int32_t Person = 3;
    std::set<std::string> worn; // forenames the person has had in a case: each rename gives a new one
    // Picks the first forename whose text the person has not had yet in this case. Comparing texts
    // and not indexes matters, as two entries may read the same and the rename would not show. The
    // name table must have an unused forename left, or the search runs past its end.
    const auto rename = [&worn](Workspace& ws, std::int32_t staff) {
        auto rec = ws.read<StaffRecord>(staff);
        ASSERT_TRUE(rec);
        const std::int32_t was = rec->get(staff_fields::FirstNameIndex);
        // A negative index means that the person has no forename, which is noted as an empty text.
        worn.insert(was < 0 ? "" : ws.nameText(Component::Firstnames, was));
        std::int32_t other = 0;
        while (worn.contains(ws.nameText(Component::Firstnames, other)))
            ++other;
        rec->set(staff_fields::FirstNameIndex, other);
        ASSERT_TRUE(ws.write(staff, *rec));
    };
    // Returns a copy, so the text does not depend on what the cache does later.
    const auto ask = [](Workspace& ws, std::int32_t staff) { return std::string(ws.FullNameCache()[std::size_t(staff)]); };
    struct Case {
        const char* name;
        std::function<void(Workspace&)> before; // what happens before the person's name is asked for
    };
    // The order within each case is the point: a name may be asked for before the rename, after
    // it, or with a save in between.
    const Case cases[] = {
        {"asked, then renamed", [&](Workspace& ws) { ask(ws, Person); rename(ws, Person); }},
        {"renamed before asked", [&](Workspace& ws) { rename(ws, Person); }},
        {"renamed twice", [&](Workspace& ws) { rename(ws, Person); rename(ws, Person); }},
        {"renamed and saved", [&](Workspace& ws) {
             rename(ws, Person);
             ASSERT_TRUE(ws.ReconstructSaveGame().written);
         }},
        {"every name made, then renamed", [&](Workspace& ws) {
             for (std::int32_t k = 0; k < 100; ++k)
                 ask(ws, k);
             rename(ws, Person);
         }},
        {"renamed among many asked", [&](Workspace& ws) {
             rename(ws, Person);
             for (std::int32_t k = 0; k < 100; ++k)
                 ask(ws, k);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with the empty text, so that a rename never picks an empty forename.
        worn = {""};
        // One case saves its rename and leaves a backup, so both the save and the folder are reset
        // for the next.
        writeFile(path, MakeSampleSave(smallWorld()));
        for (const auto& backup : backupsOf(path))
            std::filesystem::remove(backup);
        Workspace ws;
        ASSERT_TRUE(ws.UnpackSaveGame(path, Workspace::OpenFor::EditingInMemory).opened());
        // Some cases ask for the names of staff 0 to 99.
        ASSERT_GT(ws.StaffCount(), 100);
        c.before(ws);
        EXPECT_EQ(ask(ws, Person), opened[Person]);
        // Asking for the rows makes the whole set, which has as many rows as there are people and
        // no unused slots.
        const TextRows all = ws.FullNameCache().rows();
        ASSERT_EQ(all.size(), opened.size());
        std::size_t same = 0;
        // Counts the equal names from the start, so a failure reports the first person who differs
        // in a single message.
        while (same < opened.size() && all[same] == opened[same])
            ++same;
        EXPECT_EQ(same, opened.size()) << "staff " << same << " is named otherwise";
        ws.CloseWorkspace();
    }
}

class SaveFailure : public WorkspaceTest {};

TEST_F(SaveFailure, AMissingSaveIsReportedAndSavingWorksOnceItIsBack)
{
    open();
    ws.dirtyFlags().ClubsChanged = true;
    overwriteEverything(ws, 0x5A);
    const auto away = dir.path() / "elsewhere.sav";
    // Renaming keeps the file itself, which is why saving can accept it once it is back; a copy
    // would be refused.
    std::filesystem::rename(savePath, away);
    const SaveOutcome failed = ws.ReconstructSaveGame();
    EXPECT_FALSE(failed.written);
    EXPECT_NE(failed.message.find("not written"), std::string::npos) << failed.message;
    EXPECT_FALSE(std::filesystem::exists(savePath)) << "a missing save must not be created anew";
    // The failed attempt must leave the workspace open and the flag set, as the next save relies
    // on both to write the clubs.
    EXPECT_TRUE(ws.isOpen());
    EXPECT_TRUE(ws.dirtyFlags().ClubsChanged);

    std::filesystem::rename(away, savePath); // the same file back in its place
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    expectOnlyRangesChanged(original, readFile(savePath), true, 0x5A);
}

TEST_F(SaveFailure, ASaveReplacedOrChangedSinceOpeningIsNotWrittenOver)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&, const Bytes&)> change;
    };
    // Each case changes one thing that saving has to notice: which file it is, also what it holds,
    // or only when it was last written. In the first and last cases the bytes are the same as when
    // it was opened.
    const Case cases[] = {
        {"a copy of itself in its place", [](const auto& p, const Bytes& b) {
             std::filesystem::remove(p);
             writeFile(p, b);
         }},
        {"another save of the same size", [](const auto& p, const Bytes& b) {
             Bytes other = b;
             other[20] ^= 0xFF; // inside the directory
             std::filesystem::remove(p);
             writeFile(p, other);
         }},
        {"the game writing into it", [](const auto& p, const Bytes& b) {
             std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5));
             (void)b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto path = writeSave(folder, original);
        Workspace edited;
        ASSERT_TRUE(edited.UnpackSaveGame(path).opened());
        overwriteEverything(edited, 0x33);
        c.change(path, original);
        // Read after the change, since it is the changed file that must be left alone.
        const Bytes before = readFile(path);
        const SaveOutcome failed = edited.ReconstructSaveGame();
        EXPECT_FALSE(failed.written);
        EXPECT_NE(failed.message.find("it is no longer the save game that was opened"), std::string::npos)
            << failed.message;
        EXPECT_EQ(readFile(path), before);
        // The refusal comes before a backup is left behind.
        EXPECT_TRUE(backupsOf(path).empty());
        edited.CloseWorkspace();
    }
}

TEST(SaveFailureMessage, NamesTheSaveAsItsFolderIsSpelt)
{
    TempDir dir;
    // The ä and ó exist in Windows-1252, but Ł and ź do not, so a path passed through that code
    // page would lose letters.
    const std::filesystem::path folder = dir.path() / std::filesystem::path(u8"Spielst\u00e4nde \u0141\u00f3d\u017a");
    std::filesystem::create_directory(folder);
    const auto save = folder / "league.sav";
    writeFile(save, MakeSampleSave(smallWorld()));
    Workspace ws;
    ASSERT_TRUE(ws.UnpackSaveGame(save).opened());
    std::filesystem::remove(save);
    const SaveOutcome failed = ws.ReconstructSaveGame();
    EXPECT_FALSE(failed.written);
#ifndef _WIN32 // there the name of a file that is open may stay until it is closed, and then it reads as replaced
    EXPECT_TRUE(failed.message.ends_with("No such file or directory. The save game is as it was.")) << failed.message;
#endif
    // Messages are UTF-8: the path is in them as the file system spells it, letters outside the code page included.
    const std::string separator(1, char(std::filesystem::path::preferred_separator));
    // The literal is split before the d because d is a hexadecimal digit and would otherwise be
    // read as part of the escape before it.
    EXPECT_NE(failed.message.find("Spielst\xc3\xa4nde \xc5\x81\xc3\xb3" "d\xc5\xba" + separator + "league.sav"),
              std::string::npos)
        << failed.message;
    ws.CloseWorkspace();
}

TEST_F(SaveFailure, ASaveThatIsADirectoryIsReported)
{
    open();
    const auto away = dir.path() / "elsewhere.sav";
    std::filesystem::rename(savePath, away);
    std::filesystem::create_directory(savePath);
    EXPECT_FALSE(ws.ReconstructSaveGame().written);
    // Removing a directory this way works only when it is empty, so the failed save must not have
    // left anything inside.
    std::filesystem::remove(savePath);
    std::filesystem::rename(away, savePath);
    EXPECT_TRUE(ws.ReconstructSaveGame().written);
}

TEST_F(SaveFailure, AShortenedSaveIsNotWrittenAtAll)
{
    open();
    const Bytes shorter(original.begin(), original.begin() + std::ptrdiff_t(original.size() / 2));
    writeFile(savePath, shorter);
    // Refused as a whole: records that would still fit in the shorter file are not written either.
    EXPECT_FALSE(ws.ReconstructSaveGame().written);
    EXPECT_EQ(readFile(savePath), shorter);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// A view is what a read would give, wherever it starts, and outlives its file; a range past the end is refused
// rather than mapped.
TEST(ReadView, HoldsTheBytesOfItsRangeOrRefusesIt)
{
    TempDir dir;
    // Three blocks of 4096 bytes and 17 more, so the end does not fall on a block border.
    Bytes bytes(3 * 4096 + 17);
    // Multiplying by 7 alone repeats every 256 bytes, and a view that started a whole block off
    // would look right. Adding k / 251 makes such blocks differ.
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = std::uint8_t(k * 7 + k / 251);
    const auto path = dir.path() / "file.dat";
    writeFile(path, bytes);
    struct Case {
        std::int64_t position;
        std::size_t length;
        bool held;
    };
    // The second range starts on the last byte of the first 4096-byte block and ends on the first
    // byte of the third. The two refused ones go past the end by a single byte.
    for (const Case c : {Case{0, bytes.size(), true}, Case{4095, 4098, true}, Case{5000, 17, true},
                         Case{0, bytes.size() + 1, false}, Case{std::int64_t(bytes.size()), 1, false}}) {
        SCOPED_TRACE(std::to_string(c.position) + "+" + std::to_string(c.length));
        BinaryFile file;
        ASSERT_TRUE(file.open(path, BinaryFile::Mode::Read));
        ReadView view;
        ASSERT_EQ(file.view(c.position, c.length, view), c.held);
        // Closed before the bytes are looked at, so the view has to hold them without the open
        // file.
        file.close();
        if (!c.held) {
            // A refused range must leave the view empty and give a reason in lastError, which can
            // still be read after closing.
            EXPECT_TRUE(view.bytes().empty());
            EXPECT_FALSE(file.lastError().empty());
            continue;
        }
        const auto from = bytes.begin() + c.position;
        EXPECT_EQ(Bytes(view.bytes().begin(), view.bytes().end()), Bytes(from, from + std::ptrdiff_t(c.length)));
    }
}

} // namespace
} // namespace velmora::test
