// The progress save after a won level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "../WithoutRoot.h"
#include "ProgressFixture.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "progress/PlayerUtils.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressSave.h"

namespace {

// Checks what a win writes: the played record, the unlocking of the next level and the
// "LevelComplete" number, and in which cases nothing is written. Tests set up the played record,
// or let the fixture's Win do it, then trigger the save and compare the list in memory with a list
// parsed afresh from the stored text. Set-up starts each test on a fresh install. The last test
// takes write access from the folder to follow a failed save through its retry.
class ProgressSaveAfterWin : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    FreshInstall();
  }
};

TEST_F(ProgressSaveAfterWin, WinningLevelOneUnlocksLevelTwoWithAnyStars) {
  for (int stars = 1; stars <= 3; ++stars) {
    SCOPED_TRACE(stars);
    // Each pass needs an empty store; otherwise level 2 would already be open from the pass before
    // and prove nothing.
    engine::PlayerPrefs::DeleteAll();
    ResetPlayInfo();
    FreshInstall();

    ASSERT_TRUE(Win(1, stars, 20000 * stars));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelComplete"), 1);
    const PlayerList stored = Stored();
    EXPECT_FALSE(stored[1]->Locked);
    EXPECT_EQ(stored[1]->Stars, 0);
    EXPECT_TRUE(stored[2]->Locked);
    EXPECT_EQ(stored[0]->Stars, stars);
    EXPECT_EQ(stored[0]->HightScore, 20000 * stars);
  }
}

TEST_F(ProgressSaveAfterWin, ReplayingAnEarlierLevelSetsLevelCompleteBack) {
  for (int level = 1; level <= 10; ++level) ASSERT_TRUE(Win(level, 2, 65000));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelComplete"), 10);

  // The number follows the latest win, not the furthest one, so it drops from 10 to 3 while the
  // unlocked levels stay.
  ASSERT_TRUE(Win(3, 3, 85000));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelComplete"), 3);
  const PlayerList stored = Stored();
  EXPECT_EQ(stored[2]->Stars, 3);
  EXPECT_EQ(stored[2]->HightScore, 85000);
  EXPECT_FALSE(stored[10]->Locked);  // level 11 stays open
  EXPECT_TRUE(stored[11]->Locked);
}

TEST_F(ProgressSaveAfterWin, WinningTheLastLevelUnlocksNothingAndStillSaves) {
  for (auto& rec : DataLoader::MyData) rec->Locked = false;
  ASSERT_TRUE(PlayerUtils().Save(DataLoader::MyData));

  ASSERT_TRUE(Win(720, 1, 41000));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelComplete"), 720);
  // Looking for a next level to unlock must not add a record 721.
  EXPECT_EQ(DataLoader::MyData.size(), 720u);
  const PlayerList stored = Stored();
  ASSERT_EQ(stored.size(), 720u);
  EXPECT_EQ(stored[719]->Stars, 1);
  EXPECT_EQ(stored[719]->HightScore, 41000);
  // A saved record holds locked, stars, score and background; the level number isn't stored and
  // follows from the position.
  EXPECT_TRUE(engine::PlayerPrefs::GetString("DATA").ends_with("False,1,41000,2,"));
}

TEST_F(ProgressSaveAfterWin, ThePlayedRecordGoesBackIntoTheList) {
  // The play scene may hold its own copy of the record.
  auto copy = std::make_shared<Player>(*DataLoader::MyData[0]);
  copy->Stars = 2;
  copy->HightScore = 70000;
  PLayerInfo::MapPlayer = copy;
  ASSERT_TRUE(ProgressSave::SaveAfterWin());
  // Compares pointers: the slot now holds the very copy, not just equal values.
  EXPECT_EQ(DataLoader::MyData[0], copy);
  EXPECT_EQ(Stored()[0]->HightScore, 70000);
}

TEST_F(ProgressSaveAfterWin, AListThatWasNeverLoadedKeepsTheOtherLevels) {
  for (int level = 1; level <= 5; ++level) ASSERT_TRUE(Win(level, 3, 90000));
  // A new run that reaches a win without the map having filled the list.
  Reopen();
  DataLoader::MyData.clear();
  auto record = std::make_shared<Player>(*Stored()[5]);
  record->Stars = 1;
  PLayerInfo::MapPlayer = record;

  // With the list emptied, the save has to get the other 719 records from the store; writing the
  // empty list would lose the five wins.
  ASSERT_TRUE(ProgressSave::SaveAfterWin());
  const PlayerList stored = Stored();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stored[static_cast<size_t>(i)]->Stars, 3);
  EXPECT_EQ(stored[5]->Stars, 1);
  EXPECT_FALSE(stored[6]->Locked);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelComplete"), 6);
}

TEST_F(ProgressSaveAfterWin, ClassicModeTouchesNoProgress) {
  ASSERT_TRUE(Win(1, 1, 30000));
  const std::string before = engine::PlayerPrefs::GetString("DATA");

  PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
  auto run = std::make_shared<Player>();
  // Level 4 is also a valid map level, so the mode alone keeps this run out of the progress.
  run->Level = 4;
  run->HightScore = 26000;
  PLayerInfo::MapPlayer = run;
  EXPECT_FALSE(ProgressSave::SaveAfterWin());

  EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), before);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelComplete"), 1);
  EXPECT_TRUE(DataLoader::MyData[3]->Locked);
}

TEST_F(ProgressSaveAfterWin, ARecordOffTheMapSavesNothing) {
  const std::string before = engine::PlayerPrefs::GetString("DATA");
  engine::LogCapture cap;
  struct Case {
    int level;
    const char* line;
  };
  // The nearest numbers on either side of 1 to 720.
  const Case cases[] = {
      {0, "Progress not saved: level 0 is not on the map"},
      {721, "Progress not saved: level 721 is not on the map"},
  };
  for (const Case& c : cases) {
    auto rec = std::make_shared<Player>();
    rec->Level = c.level;
    PLayerInfo::MapPlayer = rec;
    EXPECT_FALSE(ProgressSave::SaveAfterWin());
    EXPECT_TRUE(cap.Contains(c.line));
  }
  PLayerInfo::MapPlayer.reset();
  EXPECT_FALSE(ProgressSave::SaveAfterWin());
  EXPECT_TRUE(cap.Contains("Progress not saved: no level is being played"));

  EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), before);
  // No win has been saved since the fresh install, so the key must be absent, not just 0.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LevelComplete"));
}

// A read-only data folder: the win's save says it failed, the progress stays
// in memory, and the next save that can write puts it on disk.
TEST_F(ProgressSaveAfterWin, AFailedSaveIsToldKeptInMemoryAndWrittenByALaterSave) {
  namespace fs = std::filesystem;
  std::string result = testutil::WithoutRoot(dir(), [&] {
    std::string f;
    // Collects the failures as text, joined by semicolons, and carries on; the text is the
    // closure's result and is compared once outside.
    auto check = [&](bool ok, const char* what) {
      if (!ok) f += std::string(f.empty() ? "" : "; ") + what;
    };
    // Read and execute leave the folder readable but let no file be created or replaced in it.
    // Root ignores these bits on POSIX systems, so the save would succeed there.
    fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
    check(!Win(1, 3, 85000), "the save after the win reported success");
    check(ProgressSave::NotSaved(), "the failure is not shown");
    check(DataLoader::MyData[0]->Stars == 3 && !DataLoader::MyData[1]->Locked,
          "the list in memory lost the win");
    const PlayerList inMemory = Stored();
    check(inMemory[0]->Stars == 3 && inMemory[0]->HightScore == 85000 && !inMemory[1]->Locked,
          "the stored text in memory lost the win");
    fs::permissions(dir(), fs::perms::owner_all);
    // Write access alone doesn't clear the notice; a successful write does.
    check(ProgressSave::NotSaved(), "the notice went before anything was written");
    check(engine::PlayerPrefs::Save(), "the retry failed in a writable folder");
    check(!ProgressSave::NotSaved(), "the notice stayed after the progress was written");
    // Drops the values held in memory, so what is read next comes from disk.
    Reopen();
    const PlayerList onDisk = Stored();
    check(onDisk[0]->Stars == 3 && onDisk[0]->HightScore == 85000 && !onDisk[1]->Locked,
          "the retried save lost the win");
    check(engine::PlayerPrefs::GetInt("LevelComplete") == 1, "LevelComplete was lost");
    // and the next win saves as usual
    DataLoader::LoadProgress();
    check(Win(2, 1, 30000), "the next win's save failed");
    check(!ProgressSave::NotSaved(), "a good save showed the notice");
    return f;
  });
  EXPECT_EQ(result, "");
}

// Game A runs in a child process of its own while this one, game B, has the
// progress loaded: A wins level 4 with 3 stars; B, with its old copy, then
// taps level 2 (a map position save) and later wins level 2 with 1 star.
// Neither of B's saves lowers A's records; "LevelComplete" stays 4 until B
// itself wins a level.
TEST_F(ProgressSaveAfterWin, AnotherGamesWinIsKeptByEverySaveOfAnOlderCopy) {
  for (int level = 1; level <= 3; ++level) ASSERT_TRUE(Win(level, 2, 65000));
  Reopen();
  DataLoader::LoadProgress();  // B opens the map
  pid_t a = ::fork();
  ASSERT_GE(a, 0);
  if (a == 0) {
    PlayerList list = PlayerUtils().Load();  // A's own copy, loaded now
    DataLoader::MyData = list;
    ::_exit(Win(4, 3, 85000) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(a, &status, 0), a);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto expectAsAWrote = [&](const char* when, int levelComplete) {
    SCOPED_TRACE(when);
    Reopen();
    const PlayerList onDisk = Stored();
    EXPECT_EQ(onDisk[3]->Stars, 3);
    EXPECT_EQ(onDisk[3]->HightScore, 85000);
    EXPECT_FALSE(onDisk[4]->Locked);  // level 5 stays open
    EXPECT_TRUE(onDisk[5]->Locked);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelComplete"), levelComplete);
  };
  PrefKeys::Set(PrefKeys::LASTPOS, -1.0f);  // B taps level 2
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("LASTPOS"), -1.0f);
  {
    // B still plays from its old list: level 4 unwon there
    PlayerList old = DataLoader::MyData;
    expectAsAWrote("after B's map save", 4);
    DataLoader::MyData = old;
  }
  ASSERT_EQ(DataLoader::MyData[3]->Stars, 0);
  ASSERT_TRUE(Win(2, 1, 30000));
  // the level most recently won is B's own, as for a replay in one game
  expectAsAWrote("after B's win of level 2", 2);
  EXPECT_EQ(Stored()[1]->Stars, 2);  // level 2 keeps its better record too
}

// The rules one by one: each level keeps the better of the two records.
TEST(ProgressMerge, EachLevelKeepsTheMoreStarsTheBetterScoreAndItsUnlock) {
  auto text = [](std::vector<std::string> first) {
    std::string s;
    for (int l = 1; l <= DataLoader::LEVEL_COUNT; ++l)
      s += l <= static_cast<int>(first.size()) ? first[static_cast<size_t>(l - 1)]
                                               : DataLoader::DefaultRecord(l).ToSaveString();
    return s;
  };
  std::string ours = text({"False,3,80000,0,", "False,1,30000,0,", "True,0,0,0,"});
  std::string theirs = text({"False,1,40000,0,", "False,2,60000,0,", "False,0,0,0,"});
  EXPECT_EQ(ProgressSave::MergeData(ours, theirs),
            text({"False,3,80000,0,", "False,2,60000,0,", "False,0,0,0,"}));
  // a text that does not parse whole gives way to the other
  EXPECT_EQ(ProgressSave::MergeData(ours, "garbage"), ours);
  EXPECT_EQ(ProgressSave::MergeData("False,0,", theirs), theirs);
}

}  // namespace
