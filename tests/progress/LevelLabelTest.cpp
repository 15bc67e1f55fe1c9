// The level number on the play screen: the play information's number and the
// HUD label it feeds are the same text object, showing the level played.
#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "engine/UI.h"
#include "level/EffectSpawner.h"
#include "progress/PLayerInfo.h"

namespace {

class LevelLabel : public boardtest::BoardTest {};

TEST_F(LevelLabel, TheLevelNumberFeedsTheOneHudLabel) {
  for (int level : {7, 8, 1}) {
    ASSERT_TRUE(Load(boardtest::PlainMap(), "", PLayerInfo::MODE_LEVEL, level)) << level;
    auto* info = PLayerInfo::Info.get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textlv, std::to_string(level));
    ASSERT_TRUE(info->textlvLabel) << "level " << level << ": the number feeds no text";
    EXPECT_EQ(info->textlvLabel->text, "Level " + std::to_string(level));
    EXPECT_TRUE(info->textlvLabel->gameObject()->activeInHierarchy()) << "level " << level;
    // one text for both: the score display's level label is that same object
    ASSERT_TRUE(EffectSpawner::effect);
    EXPECT_EQ(EffectSpawner::effect->level.get(), info->textlvLabel.get());
  }
}

}  // namespace
