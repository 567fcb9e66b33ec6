// A file written for the user appears whole or not at all: every failing call leaves the path as it was and no
// part-written file beside it.

#include "workspace/replacement_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

Bytes bytesOf(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

struct FailingCall {
    explicit FailingCall(IoCall failing)
    {
        BinaryFile::setFaultHook([failing](IoCall call) { return call == failing; });
    }
    ~FailingCall() { BinaryFile::setFaultHook({}); }
};

// Opens, writes two parts and commits; false as soon as a step fails.
bool writeTwoParts(ReplacementFile& file, const std::filesystem::path& target)
{
    return file.open(target, "exporting") && file.append("Index,Name\r\n") && file.append("0,Jo\r\n") && file.commit();
}

TEST(ReplacementFile, ReplacesTheFileWholeOnlyWhenEveryCallSucceeds)
{
    for (const IoCall failing : {IoCall::Open, IoCall::Write, IoCall::Sync, IoCall::Close, IoCall::Rename}) {
        SCOPED_TRACE(int(failing));
        TempDir dir;
        const auto target = dir.path() / "people.csv";
        writeFile(target, bytesOf("old"));
        ReplacementFile file;
        bool written = false;
        {
            FailingCall fault(failing);
            written = writeTwoParts(file, target);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(file.why().empty());
        EXPECT_EQ(readFile(target), bytesOf("old"));
        EXPECT_EQ(dir.files(), std::set<std::string>{"people.csv"});
    }

    TempDir dir;
    const auto target = dir.path() / "people.csv";
    writeFile(target, bytesOf("old"));
    ReplacementFile file;
    ASSERT_TRUE(writeTwoParts(file, target)) << file.why();
    EXPECT_EQ(readFile(target), bytesOf("Index,Name\r\n0,Jo\r\n"));
    EXPECT_EQ(dir.files(), std::set<std::string>{"people.csv"});
}

TEST(ReplacementFile, AFileLeftUncommittedIsRemoved)
{
    TempDir dir;
    {
        ReplacementFile file;
        ASSERT_TRUE(file.open(dir.path() / "people.csv", "exporting"));
        ASSERT_TRUE(file.append("Index\r\n"));
    }
    EXPECT_TRUE(dir.files().empty());

    // Nothing can be made in a folder that is not there.
    ReplacementFile file;
    EXPECT_FALSE(file.open(dir.path() / "missing" / "people.csv", "exporting"));
    EXPECT_NE(file.why().find("a new copy could not be made beside it"), std::string::npos) << file.why();
}

// Room set aside on the disk ahead of the writes, as the export does, is cut off again: the file holds its bytes and
// nothing after them, and a cut that fails is reported.
TEST(ReplacementFile, RoomReservedAheadEndsWithTheBytesWritten)
{
    TempDir dir;
    const auto target = dir.path() / "people.csv";
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        ReplacementFile file;
        ASSERT_TRUE(file.open(target, "exporting"));
        file.file().reserve(0, 1 << 20);
        ASSERT_TRUE(file.append("Index,Name\r\n") && file.append("0,Jo\r\n"));
        bool cut = false;
        {
            FailingCall fault(failing ? IoCall::Write : IoCall::KernelCopy);
            cut = file.file().setLength(18);
        }
        EXPECT_EQ(cut, !failing);
        EXPECT_EQ(file.file().lastError().empty(), !failing);
        if (failing)
            continue;
        ASSERT_TRUE(file.commit()) << file.why();
        EXPECT_EQ(readFile(target), bytesOf("Index,Name\r\n0,Jo\r\n"));
    }
    EXPECT_EQ(dir.files(), std::set<std::string>{"people.csv"});
}

// A run killed while it wrote leaves its new copy; the next one for the same file removes it, never one still written.
TEST(ReplacementFile, CopiesLeftByAKilledRunGoWithTheNext)
{
    TempDir dir;
    const auto target = dir.path() / "people.csv";
    for (const char* name : {"people.csv.exporting-0", "people.csv.exporting-4242-0", "people.csv.exporting-x",
                             "people.csv.saving-0", "other.csv.exporting-0"})
        writeFile(dir.path() / name, bytesOf("left"));
    BinaryFile live;
    ASSERT_TRUE(live.open(dir.path() / "people.csv.exporting-1", BinaryFile::Mode::CreateNew));
    ASSERT_EQ(live.lock(), BinaryFile::LockResult::Taken);

    ReplacementFile file;
    ASSERT_TRUE(writeTwoParts(file, target)) << file.why();
    EXPECT_EQ(dir.files(), (std::set<std::string>{"people.csv", "people.csv.exporting-1", "people.csv.exporting-x",
                                                  "people.csv.saving-0", "other.csv.exporting-0"}));
}

} // namespace
} // namespace velmora::test
