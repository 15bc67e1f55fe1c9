// Level codes: every shipped map comes back whole from its code, and damaged
// or foreign codes are refused with their reason, never half read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "levelmap/LevelCheck.h"
#include "levelmap/LevelCode.h"

namespace {

namespace fs = std::filesystem;

using testutil::ReadAll;

// Runs each map file through Parse, EncodeLevel and DecodeLevel, then compares the Format text of
// both ends. The ASSERTs end the test at the first map that fails a step, because the next step
// dereferences its result; a text mismatch is recorded and the loop goes on.
TEST(LevelCode, EveryShippedMapRoundTrips) {
  const fs::path dir = fs::path(PELMORA_SOURCE_ASSETS) / "Maps";
  int maps = 0;
  size_t longest = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const std::string text = ReadAll(e.path());
    std::vector<std::string> faults;
    auto map = levels::Parse(name, text, &faults);
    ASSERT_TRUE(map) << name;
    std::string why;
    auto code = levels::EncodeLevel(*map, &why);
    ASSERT_TRUE(code) << name << ": " << why;
    longest = std::max(longest, code->size());
    auto back = levels::DecodeLevel(*code, &why);
    ASSERT_TRUE(back) << name << ": " << why;
    // the same map text, so the game reads the same level
    EXPECT_EQ(levels::Format(*back), levels::Format(*map)) << name;
    ++maps;
  }
  // Without this floor an empty folder would pass, as the loop would have checked nothing. Extra
  // maps are allowed.
  EXPECT_GE(maps, 721);
  EXPECT_LT(longest, 120u);  // short enough to paste in a message
}

// A boss level with an uneven board: 1 everywhere except a hole (0) at column 0, row 0 and a 95 at
// column 3, row 4. Its boss values fit a code, so the tests below can start from a level that
// encodes.
levels::LevelMap Boss() {
  levels::LevelMap m;
  for (auto& c : m.codes) c.fill(1);
  m.codes[3][4] = 95;
  m.codes[0][0] = 0;
  m.boss = true;
  m.health = 420;
  m.time = 180;
  m.bossNumber = 7;
  return m;
}

TEST(LevelCode, ReadingForgivesCaseSpacesDashesAndLookAlikeLetters) {
  auto code = *levels::EncodeLevel(Boss());
  std::string messy = "plm1-";
  // Starts at 5, past the mark already written in lower case. A separator follows each index
  // ending in 9: a dash after 9 and 29, a line break after 19 and 39.
  for (size_t i = 5; i < code.size(); ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    // The reader has to take o as 0 and l as 1 to get the same level back.
    messy += c == '0' ? 'o' : c == '1' ? 'l' : c;
    if (i % 10 == 9) messy += i % 20 == 19 ? "\n" : " - ";
  }
  std::string why;
  auto back = levels::DecodeLevel("  " + messy + "\n", &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(levels::Format(*back), levels::Format(Boss()));
}

TEST(LevelCode, DamagedAndForeignCodesAreRefusedWithTheirReason) {
  const std::string good = *levels::EncodeLevel(Boss());
  // Puts in A, or B where A already stands, so the copy differs from the good code in exactly one
  // letter.
  auto flip = [&](size_t at) {
    std::string s = good;
    s[at] = s[at] == 'A' ? 'B' : 'A';
    return s;
  };
  // a wide code (a silent obstacle 12) whose cell code is set to 127 and
  // checksummed again cannot be made here, so damage is what reaches the reader
  struct Case {
    const char* what;
    std::string code;
    std::string reason;
  };
  // The reasons also pin the order of the checks. The stray sign makes the code one letter too
  // long, yet the sign is what gets reported, so letters are tested before length. The cut to 40
  // letters passes the length check and is caught by the checksum, while losing just the last
  // letter fails on length.
  const std::vector<Case> cases = {
      {"empty", "", "This is not a level code (a level code starts with PLM1-)"},
      {"a map text", "1\t1\t1\t1\t1\t1\t1",
       "This is not a level code (a level code starts with PLM1-)"},
      {"a link", "https://example.org/PLM1-ABC",
       "This is not a level code (a level code starts with PLM1-)"},
      {"a newer version", "PLM2-" + good.substr(5), "This level code comes from a newer game"},
      {"only the mark", "PLM1-", "The level code is cut short"},
      {"cut after 40 letters", good.substr(0, 5 + 40),
       "The level code is damaged: its checksum does not match"},
      {"last letter lost", good.substr(0, good.size() - 1),
       "The level code is damaged: its length is wrong"},
      {"a letter changed in the board", flip(12),
       "The level code is damaged: its checksum does not match"},
      {"a letter changed in the checksum", flip(good.size() - 2),
       "The level code is damaged: its checksum does not match"},
      {"a letter no code uses", good.substr(0, 20) + "U" + good.substr(21),
       "The level code is damaged: 'U' is not a letter of a level code"},
      {"a stray sign", good.substr(0, 20) + "*" + good.substr(20),
       "The level code is damaged: '*' is not a letter of a level code"},
      {"two codes joined", good + good.substr(5), "The level code is damaged: its length is wrong"},
  };
  for (const auto& c : cases) {
    // Reset for each case, so a refusal that leaves the reason unwritten fails the comparison
    // below.
    std::string why = "unset";
    EXPECT_FALSE(levels::DecodeLevel(c.code, &why)) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;
  }
}

TEST(LevelCode, ValuesThatDoNotFitACodeAreRefusedWhenWriting) {
  levels::LevelMap m = Boss();
  m.health = 5000;
  std::string why;
  EXPECT_FALSE(levels::EncodeLevel(m, &why));
  EXPECT_EQ(why, "the boss values do not fit a level code");
  // Back to 420 health, so the cell code is the only thing left to refuse.
  m = Boss();
  m.codes[2][2] = 120;
  EXPECT_FALSE(levels::EncodeLevel(m, &why));
  EXPECT_EQ(why, "the cell code 120 does not fit a level code");
  // a silent obstacle needs the wide form and still round-trips
  m = Boss();
  m.codes[2][2] = 12;
  auto code = levels::EncodeLevel(m, &why);
  ASSERT_TRUE(code);
  auto back = levels::DecodeLevel(*code, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->codes[2][2], 12);
}

}  // namespace
