// The saved form of the progress list, the default progress and the first run.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ProgressFixture.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "progress/PrefKeys.h"

namespace {

using ProgressFormat = ProgressFixture;

// Follows the default progress from an empty store through seeding, the disk and loading.
// SeedIfFirstRun writes the text and sets the marker "one", Reopen shows that both reached the
// file, and LoadProgress turns the text into MyData.
TEST_F(ProgressFormat, FreshInstallSeedsTheDefaultProgress) {
  engine::LogCapture cap;
  ASSERT_FALSE(engine::PlayerPrefs::HasKey("DATA"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("one"), 0);

  EXPECT_TRUE(DataLoader::SeedIfFirstRun());

  const std::string data = engine::PlayerPrefs::GetString("DATA");
  // Level 1 is saved as "False,0,0,0,", 12 characters, and each of the 719 locked levels takes 11
  // because its background is one digit: 12 + 719 * 11 = 7921.
  EXPECT_EQ(data.size(), 7921u);
  EXPECT_TRUE(data.starts_with("False,0,0,0,True,0,0,0,"));
  EXPECT_TRUE(data.ends_with("True,0,0,2,"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("one"), 1);

  // The map scene's loader carries the same text.
  engine::World w;
  auto* loader = w.CreateObject("DataLoader")->AddComponent<DataLoader>();
  // The loader component has the default text without any scene having been loaded.
  EXPECT_EQ(loader->datadefaut, data);

  // The text reaches the disk and comes back whole.
  Reopen();
  EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), data);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("one"), 1);

  DataLoader::LoadProgress();
  ASSERT_EQ(DataLoader::MyData.size(), 720u);
  for (int level = 1; level <= 720; ++level) {
    const Player& rec = *DataLoader::MyData[static_cast<size_t>(level - 1)];
    // Level and Name are not in the saved text; they come from the record's place in the list.
    ASSERT_EQ(rec.Level, level);
    ASSERT_EQ(rec.Name, std::to_string(level));
    ASSERT_EQ(rec.Locked, level != 1) << "level " << level;
    ASSERT_EQ(rec.Stars, 0);
    ASSERT_EQ(rec.HightScore, 0);
  }
  // The default text must load without the repair path running, or each new installation would
  // begin with a repair.
  EXPECT_FALSE(cap.ContainsPrefix("Progress repaired"));
}

TEST_F(ProgressFormat, DefaultBackgroundsFollowTheLevelRanges) {
  struct Case {
    int level, background;
  };
  // The cases come in pairs, the first and last level of each background range, so a limit moved
  // by one level fails. Levels 47 and 48, for example, are a range of just two.
  const Case cases[] = {
      {1, 0},   {24, 0},  {25, 3},  {46, 3},  {47, 1},  {48, 1},  {49, 2},  {85, 2},
      {86, 0},  {101, 0}, {102, 1}, {121, 1}, {122, 2}, {140, 2}, {141, 3}, {181, 3},
      {182, 2}, {223, 2}, {224, 1}, {241, 1}, {242, 0}, {279, 0}, {280, 2}, {720, 2},
  };
  FreshInstall();
  ASSERT_EQ(DataLoader::MyData.size(), 720u);
  for (const Case& c : cases)
    EXPECT_EQ(DataLoader::MyData[static_cast<size_t>(c.level - 1)]->Background, c.background)
        << "level " << c.level;
}

TEST_F(ProgressFormat, SeedingRunsOnceAndNeverOverwritesProgress) {
  FreshInstall();
  // Cuts the 12 characters of level 1's default record and puts a played one in their place; the
  // other 719 records stay as they were.
  const std::string played = "False,3,91000,0," + DataLoader::DefaultText().substr(12);
  engine::PlayerPrefs::SetString("DATA", played);

  EXPECT_FALSE(DataLoader::SeedIfFirstRun());  // "one" is 1: nothing to do
  EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), played);

  // A store that lost its first-run marker but kept its progress.
  engine::LogCapture cap;
  engine::PlayerPrefs::DeleteKey("one");
  // The marker alone does not decide: existing progress also prevents seeding. The call returns
  // false but sets the marker again, so the next start takes the ordinary way.
  EXPECT_FALSE(DataLoader::SeedIfFirstRun());
  EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), played);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("one"), 1);
  EXPECT_TRUE(cap.Contains("First-run marker missing; kept the saved progress"));
}

TEST_F(ProgressFormat, RecordSavedForm) {
  Player rec;
  rec.Level = 9;
  rec.Name = "9";
  rec.Stars = 2;
  rec.HightScore = 61500;
  rec.Background = 3;
  // Four fields, each closed by a comma: locked, stars, best score, background. Level 9 and its
  // name leave no trace in the text.
  EXPECT_EQ(rec.ToSaveString(), "False,2,61500,3,");
  rec.Locked = true;
  rec.Stars = 0;
  rec.HightScore = 0;
  rec.Background = 2;
  EXPECT_EQ(rec.ToSaveString(), "True,0,0,2,");
}

// A list with different values in every field of every record.
PlayerList VariedList() {
  PlayerList list;
  for (int level = 1; level <= 720; ++level) {
    auto rec = std::make_shared<Player>(DataLoader::DefaultRecord(level));
    // Levels 1 to 400 are open with varied stars and scores. Level 5, for example, gets 5 % 4 = 1
    // star, 5 * 997 + 5 * 100000 = 504985 points and background 35 % 4 = 3.
    rec->Locked = level > 400;
    rec->Stars = rec->Locked ? 0 : level % 4;
    rec->HightScore = rec->Locked ? 0 : level * 997 + (level % 7) * 100000;
    rec->Background = (level * 7) % 4;
    list.push_back(rec);
  }
  // The largest int, on a locked level: it must come back neither cut short nor set to 0 because
  // of the lock.
  list.back()->HightScore = 2147483647;
  return list;
}

TEST_F(ProgressFormat, SaveThenLoadGivesEqualRecords) {
  engine::LogCapture cap;
  const PlayerList saved = VariedList();
  ASSERT_TRUE(PlayerUtils().Save(saved));

  const std::string data = engine::PlayerPrefs::GetString("DATA");
  EXPECT_TRUE(data.starts_with(saved[0]->ToSaveString() + saved[1]->ToSaveString()));
  EXPECT_EQ(data.back(), ',');

  // Closing and opening the store makes the load read what is in the file, not what was left in
  // memory.
  Reopen();
  const PlayerList loaded = PlayerUtils().Load();
  ASSERT_EQ(loaded.size(), 720u);
  for (size_t i = 0; i < loaded.size(); ++i) {
    ASSERT_EQ(*loaded[i], *saved[i]) << "level " << i + 1;
    // Compares the pointers, where the line above compares the contents.
    ASSERT_NE(loaded[i], saved[i]);  // new records, not the saved ones
  }
  EXPECT_EQ(loaded[119]->Name, "120");
  EXPECT_FALSE(cap.ContainsPrefix("Progress repaired"));
}

TEST_F(ProgressFormat, OneUtilsInstanceSavesTheListOnlyOnce) {
  const PlayerList list = VariedList();
  PlayerUtils utils;
  ASSERT_TRUE(utils.Save(list));
  const std::string first = engine::PlayerPrefs::GetString("DATA");
  // Level 5 goes from 1 star to 3, still one digit, so the text keeps its length. A second Save
  // that added to the first one's text would double it.
  list[4]->Stars = 3;
  ASSERT_TRUE(utils.Save(list));
  const std::string second = engine::PlayerPrefs::GetString("DATA");
  EXPECT_EQ(second.size(), first.size());
  EXPECT_EQ(PlayerUtils().Load()[4]->Stars, 3);
}

TEST_F(ProgressFormat, SavingAnIncompleteListIsRefused) {
  FreshInstall();
  const std::string before = engine::PlayerPrefs::GetString("DATA");
  engine::LogCapture cap;

  EXPECT_FALSE(PlayerUtils().Save({}));
  EXPECT_TRUE(cap.Contains("Progress not saved: the list holds 0 records, not 720"));

  // Copies the pointers only: emptying slot 99 here leaves MyData's own record of level 100 in
  // place.
  PlayerList holed = DataLoader::MyData;
  holed[99].reset();
  EXPECT_FALSE(PlayerUtils().Save(holed));
  EXPECT_TRUE(cap.Contains("Progress not saved: the record of level 100 is missing"));
  // Both refusals happen before anything is written, so the earlier progress is still whole.
  EXPECT_EQ(engine::PlayerPrefs::GetString("DATA"), before);
}

TEST_F(ProgressFormat, TokensReadLikeTheSavedForm) {
  struct BoolCase {
    const char* token;
    bool ok, value;
  };
  // Case and blanks around the word do not matter, but a blank inside it or a number such as "1"
  // is refused.
  const BoolCase bools[] = {
      {"True", true, true},   {"False", true, false},  {"true", true, true},
      {"FALSE", true, false}, {" tRuE\t", true, true}, {"Maybe", false, false},
      {"", false, false},     {"1", false, false},     {"Tru e", false, false},
  };
  for (const BoolCase& c : bools) {
    // Starts as the opposite of the expected value, so a parser that returns true without writing
    // its result is caught.
    bool value = !c.value;
    EXPECT_EQ(PlayerUtils::ParseBool(c.token, value), c.ok) << '"' << c.token << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.token << '"';
    }
  }

  struct IntCase {
    const char* token;
    bool ok;
    int value;
  };
  // The whole token must be one number that fits an int: 2147483647 is read and 2147483648
  // refused, as are trailing letters, fractions and a sign without digits.
  const IntCase ints[] = {
      {"0", true, 0},           {"61500", true, 61500}, {" 12 ", true, 12},
      {"+7", true, 7},          {"-3", true, -3},       {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"", false, 0},         {" ", false, 0},
      {"5x", false, 0},         {"1.5", false, 0},      {"+-1", false, 0},
      {"-", false, 0},
  };
  for (const IntCase& c : ints) {
    // No case expects -999, so a result that was never written cannot pass as a right one.
    int value = -999;
    EXPECT_EQ(PlayerUtils::ParseInt(c.token, value), c.ok) << '"' << c.token << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.token << '"';
    }
  }
}

TEST_F(ProgressFormat, LoadIgnoresCaseAndBlanksWithoutCallingItDamage) {
  FreshInstall();
  std::string text = DataLoader::DefaultText();
  // Levels 2 and 3 written by a looser writer; a text without its final comma.
  text.replace(12, 22, " false , 2 ,  4100 ,0,FALSE,0,0,0,");
  text.pop_back();
  engine::PlayerPrefs::SetString("DATA", text);
  engine::LogCapture cap;

  const PlayerList list = PlayerUtils().Load();
  EXPECT_FALSE(list[1]->Locked);
  EXPECT_EQ(list[1]->Stars, 2);
  EXPECT_EQ(list[1]->HightScore, 4100);
  EXPECT_FALSE(list[2]->Locked);
  // The last field is read even though no comma closes it.
  EXPECT_EQ(list[719]->Background, 2);
  EXPECT_FALSE(cap.ContainsPrefix("Progress repaired"));
  // A backup file would mean that the text had been treated as damaged.
  EXPECT_FALSE(std::filesystem::exists(PlayerUtils::BackupPath(1)));
}

TEST_F(ProgressFormat, PreferenceKeysAreDistinct) {
  std::set<std::string> seen;
  // insert reports false in `second` for a key already seen. Two entries with one key would
  // overwrite each other's value in the store.
  for (const auto& entry : PrefKeys::ALL) EXPECT_TRUE(seen.insert(entry.key).second) << entry.key;
  EXPECT_EQ(PlayerUtils::KEY_DATA, "DATA");
  EXPECT_EQ(DataLoader::KEY_DATA, "DATA");
  // The keys are spelled out because stored progress is found by these exact names; a changed
  // constant would leave existing saves unread.
  EXPECT_EQ(DataLoader::KEY_FRISTTIME, "one");
  EXPECT_EQ(PLayerInfo::KEY_CLASSIC_HISCORE, "classichightscore");
}

}  // namespace
