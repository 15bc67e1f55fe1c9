// The preference store: kinds kept apart, escaping, damage and crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../TestDir.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

using engine::PlayerPrefs;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testutil::FreshTestDir("pelmora-prefs");
    PlayerPrefs::Open(dir.string());
  }
  void TearDown() override {
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.string());
  }
  std::filesystem::path dir;
};

TEST_F(PrefsTest, ValuesSurviveAReopenWithTheirKindsKeptApart) {
  const std::string awkward = "line one\nline\ttwo \\ back\\slash \x01 end\r\n é ✓";
  PlayerPrefs::SetInt("one", 1);
  PlayerPrefs::SetFloat("volume", 0.75f);
  PlayerPrefs::SetString("DATA", awkward);
  PlayerPrefs::SetString("key with spaces\n", "v");
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("one"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("DATA"), awkward);
  EXPECT_EQ(PlayerPrefs::GetString("key with spaces\n"), "v");
  // another kind reads as the default
  EXPECT_EQ(PlayerPrefs::GetInt("DATA", -5), -5);
  EXPECT_EQ(PlayerPrefs::GetString("one", "none"), "none");
  EXPECT_TRUE(PlayerPrefs::HasKey("one"));
  PlayerPrefs::DeleteKey("one");
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("one"));
  EXPECT_EQ(PlayerPrefs::GetInt("one", 42), 42);
}

TEST_F(PrefsTest, ChangesReachDiskByTheEndOfTheFrame) {
  engine::World w;
  PlayerPrefs::SetInt("LevelComplete", 3);
  EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::filePath()));
  w.Step(1.0f / 60);
  std::ifstream in(PlayerPrefs::filePath());
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("LevelComplete 3"), std::string::npos);
}

TEST_F(PrefsTest, DamagedFilesAreMovedAsideAndTheGameStartsFromDefaults) {
  const std::string damages[] = {"", "garbage", "pelmora-prefs 1\ni one 1\n",
                                 "pelmora-prefs 1\ni one 1\nend 1 0000000000000000\n"};
  for (const auto& bad : damages) {
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "prefs.txt") << bad; }
    engine::LogCapture cap;
    PlayerPrefs::Open(dir.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("one")) << bad;
    ASSERT_EQ(cap.lines().size(), 1u) << bad;
    EXPECT_NE(cap.lines()[0].find("is damaged"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.txt.damaged")) << bad;
    PlayerPrefs::SetInt("one", 2);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("one"), 2);
  }
}

TEST_F(PrefsTest, ASaveKilledMidwayLeavesTheOldOrTheNewValue) {
  PlayerPrefs::SetString("DATA", std::string(200000, 'a'));
  PlayerPrefs::Save();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    for (int i = 0;; ++i) {
      PlayerPrefs::SetString("DATA", std::string(200000, static_cast<char>('b' + i % 20)));
      PlayerPrefs::Save();
      if (i == 3) {
        char c = 1;
        if (::write(ready[1], &c, 1) != 1) _exit(3);
      }
    }
  }
  ::close(ready[1]);
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  engine::LogCapture cap;
  Reopen();
  EXPECT_TRUE(cap.lines().empty());  // not damaged
  std::string v = PlayerPrefs::GetString("DATA");
  ASSERT_EQ(v.size(), 200000u);
  EXPECT_EQ(v.find_first_not_of(v[0]), std::string::npos);  // one value, never a mix
}

}  // namespace
