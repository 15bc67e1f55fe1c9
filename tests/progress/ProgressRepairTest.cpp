// Loading a short or damaged "DATA": nothing crashes, whatever parses is kept,
// the rest is mended, and the damaged text is kept beside the preference file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "ProgressFixture.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/PrefsText.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"

namespace {

// Plays five wins into a fresh store, damages the progress text in the preference file, and checks
// what a new run makes of it. Each entry of kCases pairs a way to damage the text with the list
// expected afterwards and the repair line expected in the log. ProgressRepair runs them all: the
// file is edited while the store is closed, reopened, loaded, and saved again by another win. Two
// tests at the end cover the numbering of the backup copies and a locked level 1.
struct Won {
  int stars, score;
};
// Levels 1 to 5 won in order, so level 6 is open and "LevelComplete" is 5.
constexpr Won kPlayed[] = {{3, 85000}, {2, 61500}, {1, 30000}, {3, 90000}, {2, 70000}};

// Levels count from 1. The entry is dereferenced unchecked, so the list must be long enough and
// hold no null there.
const Player& At(const PlayerList& list, int level) {
  return *list[static_cast<size_t>(level - 1)];
}

// Valid for levels 1 to 5 only, the ones kPlayed has results for.
void ExpectKept(const PlayerList& list, int level) {
  SCOPED_TRACE(level);
  EXPECT_FALSE(At(list, level).Locked);
  EXPECT_EQ(At(list, level).Stars, kPlayed[level - 1].stars);
  EXPECT_EQ(At(list, level).HightScore, kPlayed[level - 1].score);
}
// The state of a level that is known to have been reached but whose record is lost: playable, with
// its result gone.
void ExpectOpenWithoutStars(const PlayerList& list, int level) {
  SCOPED_TRACE(level);
  EXPECT_FALSE(At(list, level).Locked);
  EXPECT_EQ(At(list, level).Stars, 0);
  EXPECT_EQ(At(list, level).HightScore, 0);
}
void ExpectNewFrom(const PlayerList& list, int first) {
  // The assertion leaves the function at the first difference, so one shifted record does not
  // produce hundreds of failures.
  for (int level = first; level <= 720; ++level)
    ASSERT_EQ(At(list, level), DataLoader::DefaultRecord(level)) << "level " << level;
}

struct DamageCase {
  const char* name;
  // Turns the played text into the damaged one; nullopt removes "DATA".
  std::function<std::optional<std::string>(const std::string& played)> damage;
  std::function<void(const PlayerList&)> check;
  const char* logged;  // part of the repair line
};

// GoogleTest finds this by overload and prints the case's name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

// A record is four fields, each ended by a comma. For count = 3 the loop passes 12 commas, and the
// result keeps the last one, so more text can be appended directly.
std::string RecordsOf(const std::string& played, int count) {
  size_t end = 0;
  for (int i = 0; i < 4 * count; ++i) end = played.find(',', end) + 1;
  return played.substr(0, end);
}
// Replaces field `field` (0 to 3) of a level's record.
std::string WithField(std::string text, int level, int field, const std::string& value) {
  // Skips the commas before the field: level 2, field 2 (the score) means 4 * 1 + 2 = 6 commas.
  // The text up to the next comma is then replaced, which turns 61500 into -61500 in a case below.
  size_t start = 0;
  for (int i = 0; i < 4 * (level - 1) + field; ++i) start = text.find(',', start) + 1;
  return text.replace(start, text.find(',', start) - start, value);
}

const DamageCase kCases[] = {
    {"Truncated", [](const std::string& played) { return RecordsOf(played, 3) + "False,3"; },
     [](const PlayerList& list) {
       // The fourth record has two of its four fields and counts as lost, so three records survive
       // and 717 are reset.
       for (int level = 1; level <= 3; ++level) ExpectKept(list, level);
       // Level 5 was the last win, so levels 4 to 6 were reached.
       for (int level = 4; level <= 6; ++level) ExpectOpenWithoutStars(list, level);
       ExpectNewFrom(list, 7);
     },
     "717 of 720 records reset to defaults, 3 levels unlocked"},
    {"TokenMaybe", [](const std::string& played) { return WithField(played, 3, 0, "Maybe"); },
     [](const PlayerList& list) {
       // One unreadable token costs level 3 its whole record, stars and score included, but not
       // the records after it.
       ExpectKept(list, 1);
       ExpectKept(list, 2);
       ExpectOpenWithoutStars(list, 3);  // level 2 has stars
       ExpectKept(list, 4);
       ExpectKept(list, 5);
       ExpectOpenWithoutStars(list, 6);
       ExpectNewFrom(list, 7);
     },
     "1 of 720 records reset to defaults, 1 level unlocked"},
    {"NegativeNumbers",
     [](const std::string& played) {
       // Damages a score, a star count and a background in three different levels. Such values
       // still parse as numbers, so each is mended alone and the rest of its record stays: level 2
       // keeps its 2 stars.
       std::string text = WithField(played, 2, 2, "-61500");
       text = WithField(text, 4, 1, "-1");
       return WithField(text, 30, 3, "-3");
     },
     [](const PlayerList& list) {
       EXPECT_EQ(At(list, 2).Stars, 2);
       EXPECT_EQ(At(list, 2).HightScore, 0);
       EXPECT_EQ(At(list, 4).Stars, 0);
       EXPECT_EQ(At(list, 4).HightScore, 90000);
       EXPECT_EQ(At(list, 30).Background, 3);  // back to the level's own picture
       ExpectKept(list, 1);
       ExpectKept(list, 3);
       ExpectKept(list, 5);
     },
     "3 values out of range fixed"},
    {"FiveThousandRecords",
     [](const std::string& played) {
       // Adds 5000 - 720 = 4280 records of four fields, the 17120 in the log line. They are open
       // and have 3 stars, so they would show if they got into the list.
       std::string text = played;
       for (int level = 721; level <= 5000; ++level) text += "False,3,99999,1,";
       return text;
     },
     [](const PlayerList& list) {
       for (int level = 1; level <= 5; ++level) ExpectKept(list, level);
       ExpectOpenWithoutStars(list, 6);
       ExpectNewFrom(list, 7);
     },
     "17120 fields past level 720 ignored"},
    {"Empty", [](const std::string&) { return std::string(); },
     [](const PlayerList& list) {
       // Only the last win is left to read: levels 1 to 6 were reached.
       for (int level = 1; level <= 6; ++level) ExpectOpenWithoutStars(list, level);
       ExpectNewFrom(list, 7);
     },
     "720 of 720 records reset to defaults, 5 levels unlocked"},
    {"Missing", [](const std::string&) { return std::optional<std::string>(); },
     [](const PlayerList& list) {
       // "LevelComplete" is stored apart from "DATA" and is still 5. Level 1 is open by default,
       // so opening levels 2 to 6 makes five unlocks for six open levels.
       for (int level = 1; level <= 6; ++level) ExpectOpenWithoutStars(list, level);
       ExpectNewFrom(list, 7);
     },
     "no saved progress, 720 of 720 records reset to defaults, 5 levels unlocked"},
};

class ProgressRepair : public ProgressFixture, public ::testing::WithParamInterface<DamageCase> {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    FreshInstall();
    // The order matters: each win opens the next level and leaves "LevelComplete" at the level
    // just won, so it ends at 5.
    for (int level = 1; level <= 5; ++level)
      ASSERT_TRUE(Win(level, kPlayed[level - 1].stars, kPlayed[level - 1].score));
    played_ = engine::PlayerPrefs::GetString("DATA");
  }
  std::string played_;
};

TEST_P(ProgressRepair, KeepsWhatParsesAndTheDamagedText) {
  const DamageCase& c = GetParam();
  const std::optional<std::string> damaged = c.damage(played_);
  {
    // the file on disk is damaged (a save of this game would keep the good text)
    engine::PlayerPrefs::Close();
    const std::string path = (dir() / "prefs.txt").string();
    engine::prefs_text::Values values;
    // The file is parsed and written back with just "DATA" changed, so "LevelComplete" survives
    // for the repair to use.
    ASSERT_EQ(engine::prefs_text::Parse(*engine::platform::ReadFile(path), values), "");
    if (damaged)
      values["DATA"] = *damaged;
    else
      values.erase("DATA");
    ASSERT_TRUE(engine::platform::WriteFileAtomic(path, engine::prefs_text::Serialize(values)));
  }
  Reopen();  // a new run finds the damaged store on disk

  engine::LogCapture cap;
  DataLoader::LoadProgress();
  const PlayerList& list = DataLoader::MyData;
  // Size and entries are asserted before the case's own check, because At would otherwise read
  // past the end or through a null.
  ASSERT_EQ(list.size(), 720u);
  for (int level = 1; level <= 720; ++level) {
    ASSERT_TRUE(list[static_cast<size_t>(level - 1)]);
    ASSERT_EQ(At(list, level).Level, level);
    ASSERT_EQ(At(list, level).Name, std::to_string(level));
  }
  c.check(list);

  const std::string backup = PlayerUtils::BackupPath(1);
  std::string expected = "Progress repaired: " + std::string(c.logged);
  if (damaged) expected += "; damaged text kept in " + backup;
  EXPECT_TRUE(cap.Contains(expected)) << (cap.lines().empty() ? "" : cap.lines().back());
  int repairLines = 0;
  // Adds 1 for each matching line. However many kinds of damage are found, one line has to report
  // them together.
  for (const auto& line : cap.lines()) repairLines += line.starts_with("Progress repaired");
  EXPECT_EQ(repairLines, 1);

  if (damaged) {
    ASSERT_EQ(std::filesystem::path(backup).parent_path(),
              std::filesystem::path(engine::PlayerPrefs::filePath()).parent_path());
    EXPECT_EQ(engine::platform::ReadFile(backup), *damaged);
  } else {
    // With no text there was nothing to keep, so no copy may appear.
    EXPECT_FALSE(std::filesystem::exists(backup));
  }

  // The next win writes the mended list; the damaged copy stays as it was and
  // the store now loads clean.
  ASSERT_TRUE(Win(1, 1, 10));
  // For the missing text this compares with an empty string, so the win must have stored
  // something.
  EXPECT_NE(engine::PlayerPrefs::GetString("DATA"), damaged.value_or(""));
  if (damaged) {
    EXPECT_EQ(engine::platform::ReadFile(backup), *damaged);
  }
  // Drops the lines of the first load, so a repair reported now can only come from the second one.
  cap.Clear();
  const PlayerList again = Stored();
  EXPECT_FALSE(cap.ContainsPrefix("Progress repaired"));
  // list refers to DataLoader::MyData, which the win has just updated, so the stored records are
  // compared with the state after the win.
  for (size_t i = 0; i < again.size(); ++i) ASSERT_EQ(*again[i], *list[i]) << "level " << i + 1;
}

// GoogleTest builds the test names from these, so a case name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Damage, ProgressRepair, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

using ProgressRepairBackups = ProgressFixture;

TEST_F(ProgressRepairBackups, EachDifferentDamagedTextGetsItsOwnCopy) {
  FreshInstall();
  const std::string first = DataLoader::DefaultText().substr(0, 100);
  const std::string second = DataLoader::DefaultText().substr(0, 200);

  engine::PlayerPrefs::SetString("DATA", first);
  // The returned list is not needed: loading is what notices the damage and writes the copy.
  Stored();
  Stored();  // the same text again: no second copy
  EXPECT_FALSE(std::filesystem::exists(PlayerUtils::BackupPath(2)));

  engine::PlayerPrefs::SetString("DATA", second);
  Stored();
  // The first copy must still hold the first text after the second damage has been kept under
  // number 2.
  EXPECT_EQ(engine::platform::ReadFile(PlayerUtils::BackupPath(1)), first);
  EXPECT_EQ(engine::platform::ReadFile(PlayerUtils::BackupPath(2)), second);
}

TEST_F(ProgressRepairBackups, AnUnplayableLevelOneIsOpenedAgain) {
  FreshInstall();
  // Swaps the leading "False" (5 characters) of level 1 for "True". The text still parses whole,
  // so no record is reset and the log names just the unlock.
  engine::PlayerPrefs::SetString("DATA", "True" + DataLoader::DefaultText().substr(5));
  engine::LogCapture cap;
  const PlayerList list = Stored();
  EXPECT_FALSE(list[0]->Locked);
  EXPECT_TRUE(list[1]->Locked);
  EXPECT_TRUE(cap.ContainsPrefix("Progress repaired: 1 level unlocked; damaged text kept in "));
}

}  // namespace
