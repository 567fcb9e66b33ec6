#pragma once

#include "test_support.h"

#include "workspace/workspace.h"

#include <gtest/gtest.h>

namespace velmora::test {

// A test that starts with the small sample world written as league.sav in a folder of its own.
class SampleSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = MakeSampleSave(smallWorld(), &facts);
        savePath = writeSave(dir, original);
    }

    TempDir dir;
    SampleFacts facts;
    Bytes original;
    std::filesystem::path savePath;
};

// The same save opened as the editor opens it, and closed again after the test.
class OpenSampleSaveTest : public SampleSaveTest {
protected:
    void SetUp() override
    {
        SampleSaveTest::SetUp();
        ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    }
    void TearDown() override { ws.CloseWorkspace(); }

    Workspace ws;
};

} // namespace velmora::test
