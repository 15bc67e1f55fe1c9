// The player's own level files: names that could leave the folder, hide a
// file or pass for a shipped level are refused; a board with a fault is
// never saved; the list shows only the editor's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../TestDir.h"
#include "editor/EditModel.h"
#include "editor/UserLevels.h"
#include "engine/PlayerPrefs.h"

namespace {

class UserLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-userlevels");
    engine::PlayerPrefs::Open(dir_.string());
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

// A board without faults: a band of one-layer cells.
std::string Sound() {
  editor::EditModel m;
  m.pick = {1, editor::Obstacle::None};
  for (int x = 0; x < levels::kWidth; ++x) m.Paint(x, 3);
  return m.Text();
}

TEST_F(UserLevelsTest, NamesThatCouldLeaveTheFolderOrPassForAShippedLevelAreRefused) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"level-1", true},
      {"My_level2", true},
      {"a", true},
      {"", false},
      {"..", false},
      {"../prefs", false},
      {"a/b", false},
      {"a\\b", false},
      {".hidden", false},
      {"-rf", false},
      {"12", false},
      {"classic", false},
      {"name with space", false},
      {"zażółć", false},
      {"abcdefghijklmnopq", false},
      {"abcdefghijklmnop", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editor::UserLevels::ValidName(c.name), c.valid) << c.name;
    std::string why;
    EXPECT_EQ(editor::UserLevels::Save(c.name, Sound(), &why), c.valid) << c.name << why;
  }
  // only the valid names reached the disk, all inside the folder
  EXPECT_EQ(editor::UserLevels::List(),
            (std::vector<std::string>{"My_level2", "a", "abcdefghijklmnop", "level-1"}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.txt"));
}

TEST_F(UserLevelsTest, AFaultyBoardIsNotSavedAndTheListSkipsForeignFiles) {
  std::string why;
  EXPECT_FALSE(editor::UserLevels::Save("plain", editor::EditModel().Text(), &why));
  EXPECT_EQ(why, "no cell has background layers, so the star is never released");
  ASSERT_TRUE(editor::UserLevels::Save("good", Sound(), &why)) << why;
  std::ofstream(dir_ / "levels" / "notes.md") << "x";
  std::ofstream(dir_ / "levels" / "7.txt") << Sound();
  EXPECT_EQ(editor::UserLevels::List(), std::vector<std::string>{"good"});
  EXPECT_EQ(editor::UserLevels::NextFreeName(), "level-1");
  auto text = editor::UserLevels::Load("good", &why);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, Sound());
  EXPECT_FALSE(editor::UserLevels::Load("../good", &why));
  EXPECT_TRUE(editor::UserLevels::Remove("good"));
  EXPECT_FALSE(editor::UserLevels::Load("good", &why));
  EXPECT_EQ(why, "good is missing");
}

TEST(UserLevelFile, AFileNamePlaysUnderItsOwnNameOrAPlayersLevelName) {
  EXPECT_EQ(editor::LevelNameOfFile("/tmp/x/my-castle.txt"), "my-castle");
  EXPECT_EQ(editor::LevelNameOfFile("castle"), "castle");
  EXPECT_EQ(editor::LevelNameOfFile("/tmp/9.txt"), "my level") << "never a shipped level's name";
  EXPECT_EQ(editor::LevelNameOfFile("dir/classic.txt"), "my level");
}

}  // namespace
