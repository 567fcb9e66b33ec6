/*
 * Damages a sample save in one way per case and checks that opening it fails cleanly. Each case
 * holds a function that changes the bytes of a valid save in memory; the parameterised test
 * applies it, writes the result to a temporary folder and opens it. The same Workspace then opens
 * and saves the undamaged bytes, so state left behind by a failed open would show. A separate test
 * covers a path where no file exists.
 */
#include "test_support.h"

#include "workspace/workspace.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// PrintTo is a friend so that GoogleTest finds it by argument lookup and prints the case's name; a
// std::function has no readable form of its own.
struct BadSave {
    const char* name;
    std::function<void(Bytes&)> spoil;
    friend void PrintTo(const BadSave& s, std::ostream* os) { *os << s.name; }
};

void truncateTo(Bytes& save, std::size_t length)
{
    save.resize(length);
}

// Each entry breaks one thing and leaves the rest valid, so a failure points to a single check.
// The staff entry's size is set to whole multiples of 110, -110 and (MaxStaff + 1) * 110, so a
// test for divisibility alone would not reject it.
const BadSave BadSaves[] = {
    {"Empty", [](Bytes& s) { truncateTo(s, 0); }},
    {"ShorterThanHeader", [](Bytes& s) { truncateTo(s, 11); }},
    {"ShorterThanDirectory", [](Bytes& s) { truncateTo(s, 12 + 268 * 5); }},
    {"NegativeEntryCount", [](Bytes& s) { setS32At(s, 8, -1); }},
    {"AbsurdEntryCount", [](Bytes& s) { setS32At(s, 8, 0x7FFFFFFF); }},
    {"EntryCountWithoutEntry26", [](Bytes& s) { setS32At(s, 8, 25); }},
    {"NegativeDataSize", [](Bytes& s) { setS32At(s, dataSizeField(17), -110); }},
    {"NegativeDataOffset", [](Bytes& s) { setS32At(s, dataOffsetField(3), -1); }},
    {"EntryPastTheEnd", [](Bytes& s) { setS32At(s, dataOffsetField(20), static_cast<std::int32_t>(s.size())); }},
    {"EntryRunningPastTheEnd", [](Bytes& s) { setS32At(s, dataSizeField(26), static_cast<std::int32_t>(s.size())); }},
    {"HugeEntry", [](Bytes& s) { setS32At(s, dataSizeField(7), 0x7FFFFFFF); }},
    {"CompressionCodeZero", [](Bytes& s) { setS32At(s, 0, 0); }},
    {"CompressionCodeFive", [](Bytes& s) { setS32At(s, 0, 5); }},
    {"CompressionCodeNegative", [](Bytes& s) { setS32At(s, 0, -3); }},
    {"MoreThanTheMostPeople", [](Bytes& s) { setS32At(s, dataSizeField(17), (MaxStaff + 1) * 110); }},
    {"NoGameDate", [](Bytes& s) { setS32At(s, dataSizeField(26), 0); }},
};

class BadInput : public ::testing::TestWithParam<BadSave> {};

TEST_P(BadInput, FailsWithTheGeneralMessageAndLeavesTheSaveAlone)
{
    SampleOptions options = smallWorld();
    options.fillerBytes = 6'000'000; // so that an enlarged staff entry still lies inside the file
    const Bytes good = MakeSampleSave(options);
    Bytes bad = good;
    GetParam().spoil(bad);
    TempDir dir;
    const auto badPath = writeSave(dir, bad, "bad.sav");

    Workspace ws;
    const OpenOutcome outcome = ws.UnpackSaveGame(badPath);
    EXPECT_EQ(outcome.status, OpenOutcome::Status::Failed);
    EXPECT_EQ(outcome.message, OpenErrorMessage);
    EXPECT_FALSE(ws.isOpen());
    EXPECT_EQ(readFile(badPath), bad);

    // The same run can go on to open a good save.
    const auto goodPath = writeSave(dir, good, "good.sav");
    ASSERT_TRUE(ws.UnpackSaveGame(goodPath).opened());
    EXPECT_GT(ws.StaffCount(), 0);
    ASSERT_TRUE(ws.ReconstructSaveGame().written);
    ws.CloseWorkspace();
    // Nothing was edited, so saving must give back the same bytes.
    EXPECT_EQ(readFile(goodPath), good);
    EXPECT_EQ(readFile(badPath), bad);
}

INSTANTIATE_TEST_SUITE_P(Saves, BadInput, ::testing::ValuesIn(BadSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadInputFiles, AMissingSaveCreatesNothing)
{
    TempDir dir;
    Workspace ws;
    const OpenOutcome outcome = ws.UnpackSaveGame(dir.path() / "missing.sav");
    EXPECT_EQ(outcome.message, OpenErrorMessage);
    EXPECT_TRUE(dir.files().empty());
    EXPECT_TRUE(ws.CreatedFiles().empty());
}

} // namespace
} // namespace velmora::test
