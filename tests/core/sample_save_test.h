#pragma once

#include "test_support.h"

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

} // namespace velmora::test
