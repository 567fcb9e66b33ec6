#pragma once

#include "hand_made_save.h"

#include "workspace/workspace.h"

#include <gtest/gtest.h>

namespace velmora::test {

// Five people, two clubs, two nations and a stadium, laid out byte by byte, on the game date 11 April 2030 (day
// 100 of 2030):
//   0 Ann Lee    player 0     Rovers  Velmoria  born 20 Feb 2010 (20)   Caps 3    Loyalty 20
//   1 Bo Kim     player 1     none    Karzéia   born 10 Apr 2011 (19)   Caps 0    Loyalty 5
//   2 Cy Lee     non-player 0 United  Velmoria  born 12 Apr 1980 (49)   Caps 10   Loyalty 12
//   3 Di Olsson  player 2     Rovers  Karzéia   born 11 Apr 2000 (30)   Caps 255  Loyalty 1
//   4 Ed Son     neither      United  none      born 1 Jan 1990 (40)    Caps 1    Loyalty 0
// Players: CurrentAbility 120, 90, 150; WorldReputation 1000, 2000, 3000; Pace 15, 18, 5; Goalie 20, 1, 0.
// Non-player 0: CurrentAbility 100. Clubs: ClubReputation 4000 and 6000.
HandMadeSave batchWorld();

class BatchWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = batchWorld().bytes();
        savePath = writeSave(dir, original);
        ASSERT_TRUE(ws.UnpackSaveGame(savePath).opened());
    }
    void TearDown() override { ws.CloseWorkspace(); }

    TempDir dir;
    Bytes original;
    std::filesystem::path savePath;
    Workspace ws;
};

} // namespace velmora::test
