#pragma once

#include "test_support.h"

#include "records/endian.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace velmora::test {

// Record lengths of the component files, as the format has them.
inline constexpr int StaffLength = 110;
inline constexpr int PlayerLength = 70;
inline constexpr int NonPlayerLength = 68;
inline constexpr int ClubLength = 581;
inline constexpr int PreferencesLength = 52;

// width bytes at a position of a component file take value, little-endian.
struct Write {
    Component file;
    std::int64_t position;
    int width;
    std::int64_t value;
};

// Position -> byte of every byte that differs.
inline std::map<std::int64_t, int> changedBytes(const Bytes& before, const Bytes& after)
{
    std::map<std::int64_t, int> changed;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const int was = i < before.size() ? before[i] : -1;
        const int is = i < after.size() ? after[i] : -1;
        if (was != is)
            changed[std::int64_t(i)] = is;
    }
    return changed;
}

// A save of a sample world opened as the main window opens it: loaded, activated (the reference lists filled).
class PersonEditorTest : public ::testing::Test {
protected:
    void SetUp() override { open(smallWorld()); }
    void TearDown() override
    {
        if (ws)
            ws->CloseWorkspace();
    }

    // patchSave changes the save's bytes before it opens; beforeStart runs on the opened workspace before the
    // window's lists are filled.
    void open(const SampleOptions& options, const std::function<void()>& beforeStart = {},
              const std::function<void(Bytes&)>& patchSave = {})
    {
        TearDown();
        main.reset();
        ws = std::make_unique<Workspace>();
        original = MakeSampleSave(options, &facts);
        if (patchSave)
            patchSave(original);
        savePath = writeSave(dir, original);
        ASSERT_TRUE(ws->UnpackSaveGame(savePath).opened());
        main = std::make_unique<MainForm>(*ws, shell::InitialSearchText);
        if (beforeStart)
            beforeStart();
        main->load(log);
        main->activate();
        log = MessageLog{};
    }

    PersonForm& person() { return main->person(); }
    PersonControls& controls() { return main->person().controls(); }

    // A search for the number lists the person; a click on the row shows them.
    void show(std::int32_t staff)
    {
        main->search(staffSearchText(staff), log);
        ASSERT_EQ(main->results().staffAt(0), staff);
        main->showPerson(0);
    }

    Bytes file(Component c) const { return readFile(ws->componentPath(c)); }
    std::map<Component, Bytes> snapshot() const
    {
        std::map<Component, Bytes> files;
        for (Component c : {Component::Staff, Component::Player, Component::NonPlayer, Component::Club,
                             Component::Stadium, Component::Preferences})
            files[c] = file(c);
        return files;
    }

    // Every component file now differs from before exactly by the writes.
    void expectOnly(const std::map<Component, Bytes>& before, const std::vector<Write>& writes) const
    {
        for (const auto& [c, bytes] : before) {
            Bytes expected = bytes;
            for (const Write& w : writes)
                if (w.file == c)
                    for (int b = 0; b < w.width; ++b)
                        expected.at(std::size_t(w.position + b)) = std::uint8_t(std::uint64_t(w.value) >> (8 * b));
            EXPECT_EQ(changedBytes(bytes, file(c)), changedBytes(bytes, expected))
                << "component " << static_cast<int>(c);
        }
    }

    // Field value of a stored record, read from the component file's bytes at the record's own offsets.
    std::int64_t at(Component c, std::int64_t position, int width) const
    {
        const Bytes bytes = file(c);
        std::uint64_t v = 0;
        for (int b = 0; b < width; ++b)
            v |= std::uint64_t(bytes.at(std::size_t(position + b))) << (8 * b);
        const std::uint64_t sign = std::uint64_t(1) << (8 * width - 1);
        return width == 1 ? std::int64_t(v) : std::int64_t(v ^ sign) - std::int64_t(sign);
    }
    std::int64_t staffAt(std::int32_t k, int offset, int width) const
    {
        return at(Component::Staff, std::int64_t(k) * StaffLength + offset, width);
    }

    // The first person whose stored staff record (bytes at its own offsets) satisfies wanted.
    std::int32_t firstStaff(const std::function<bool(std::int32_t)>& wanted) const
    {
        for (std::int32_t k = 0; k < facts.staff; ++k)
            if (wanted(k))
                return k;
        ADD_FAILURE() << "the sample world lacks a person this test needs";
        return 0;
    }
    bool isPlayer(std::int32_t k) const { return staffAt(k, 97, 4) >= 0; }

    // Writes width bytes of value at a record's own offset, through the workspace as the editor writes.
    template <class R>
    void patch(std::int64_t k, int offset, std::int64_t value, int width)
    {
        auto r = ws->read<R>(k);
        ASSERT_TRUE(r.has_value());
        for (int b = 0; b < width; ++b)
            r->bytes[std::size_t(offset + b)] = std::uint8_t(std::uint64_t(value) >> (8 * b));
        ASSERT_TRUE(ws->write(k, *r));
    }
    void setSquad(std::int32_t club, const std::vector<std::int32_t>& places)
    {
        for (int k = 0; k < 50; ++k)
            patch<ClubRecord>(club, 215 + 4 * k, k < int(places.size()) ? places[std::size_t(k)] : -1, 4);
    }

    TempDir dir;
    SampleFacts facts;
    Bytes original;
    std::filesystem::path savePath;
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<MainForm> main;
    MessageLog log;
};

// Makes every write of a file fail while it lives.
class FailingWrites {
public:
    FailingWrites()
    {
        BinaryFile::setFaultHook([](IoCall call) { return call == IoCall::Write; });
    }
    ~FailingWrites() { BinaryFile::setFaultHook({}); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

} // namespace velmora::test
