// The level checker: every shipped map passes it, and each kind of broken map
// is rejected with one line that names the map and the cell.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "levelmap/LevelCheck.h"

namespace {

namespace fs = std::filesystem;
using levels::Codes;

using testutil::ReadAll;

// A map text from a picture of nine rows of seven codes, top row first.
std::string Text(const std::vector<std::string>& rows, const std::string& tail = "\n") {
  // Codes are joined by tabs and rows by line feeds, with nothing after the last row: whatever
  // follows the 63rd code comes from the tail. A boss tail therefore has to bring its own leading
  // line feed.
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::istringstream in(rows[r]);
    std::string code;
    for (int x = 0; in >> code; ++x) out += (x ? "\t" : "") + code;
    out += r + 1 < rows.size() ? "\n" : "";
  }
  return out + tail;
}

// An open board with one band of cells to clear: a sound ordinary level.
std::vector<std::string> Sound() {
  // Code 2 is a cell with a background layer. Row 4 from the top is also y 4, the middle of the
  // nine rows, so the band spans cells (0, 4) to (6, 4).
  std::vector<std::string> rows(9, "1 1 1 1 1 1 1");
  rows[4] = "2 2 2 2 2 2 2";
  return rows;
}

// An open board without layers: a sound boss level.
std::vector<std::string> BossBoard() {
  return std::vector<std::string>(9, "1 1 1 1 1 1 1");
}

// Faults are gathered over all the maps and printed together, so one run lists every broken map. A
// missing file stops the test at once, since there would be no text to check.
TEST(LevelCheck, EveryShippedMapPassesAndEveryLevelShips) {
  const fs::path dir = fs::path(PELMORA_SOURCE_ASSETS) / "Maps";
  std::vector<std::string> faults;
  for (int n = 1; n <= 720; ++n) {
    const fs::path p = dir / std::to_string(n);
    ASSERT_TRUE(fs::exists(p)) << "level " << n << " has no map";
    for (auto& f : levels::CheckMap(std::to_string(n), ReadAll(p))) faults.push_back(f);
  }
  ASSERT_TRUE(fs::exists(dir / "classic"));
  for (auto& f : levels::CheckMap("classic", ReadAll(dir / "classic"))) faults.push_back(f);
  std::string all;
  for (auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

struct Broken {
  const char* what;
  // The name decides which rules apply: a multiple of 3, such as 6, 9 or 12, is a boss level and
  // needs the three boss values, while 4 is an ordinary level that must not have them.
  std::string name;
  // A function instead of a plain string lets a case build its map in several steps, starting from
  // a sound board.
  std::function<std::string()> text;
  std::vector<std::string> faults;  // exactly these lines
};

// The rows come in by value, so the caller's board stays as it was. Rows count from the top but
// faults name y from the bottom: row 0 is y 8 and row 8 is y 0, which is why an 'x' placed third
// in row 0 is reported at cell (2, 8).
std::vector<std::string> With(std::vector<std::string> rows, int row, const std::string& line) {
  rows[static_cast<size_t>(row)] = line;
  return rows;
}

class LevelCheckRejects : public ::testing::TestWithParam<Broken> {};

TEST_P(LevelCheckRejects, NamesTheFault) {
  const Broken& b = GetParam();
  // The whole lists are compared, so wording, number and order of the faults all count. An empty
  // list means the map has to pass.
  EXPECT_EQ(levels::CheckMap(b.name, b.text()), b.faults) << b.what;
}

// Health 60, time 120 and boss number 1, all inside the limits that the out of range case below
// spells out: 10 to 1000, 30 to 600 and 0 to 9. It has no line feed at either end, because one
// after it is itself a fault.
const std::string kBossTail = "60\t120\t1";

// The cases with an empty fault list are as important as the others: they show that the checker
// does not reject sound maps that look much like the broken ones.
INSTANTIATE_TEST_SUITE_P(
    Maps, LevelCheckRejects,
    ::testing::Values(
        Broken{"sound", "4", [] { return Text(Sound()); }, {}},
        Broken{"sound boss level", "6", [] { return Text(BossBoard(), "\n" + kBossTail); }, {}},
        Broken{"too few pieces",
               "4",
               [] {
                 // The empty tail makes the text end on the last code, so cutting at the last tab
                 // removes exactly one piece and leaves 62.
                 std::string full = Text(Sound(), "");
                 return full.substr(0, full.rfind('\t'));
               },
               {"4: 62 pieces, a map needs 63 cell codes"}},
        Broken{"not a number",
               "4",
               [] { return Text(With(Sound(), 0, "1 1 x 1 1 1 1")); },
               {"4: cell (2, 8): piece 2 is 'x', not a number"}},
        Broken{"code 10, a negative code and one of 100",
               "4",
               [] { return Text(With(Sound(), 8, "10 1 1 -1 1 1 100")); },
               {"4: cell (0, 0): code 10 is no cell code (0 to 99, not 10)",
                "4: cell (3, 0): code -1 is no cell code (0 to 99, not 10)",
                "4: cell (6, 0): code 100 is no cell code (0 to 99, not 10)"}},
        Broken{"carriage returns are fine",
               "4",
               [] {
                 std::string lf = Text(Sound()), out;
                 // Every line feed becomes a carriage return and a line feed, including the one
                 // that ends the text, so the last code is followed by a carriage return too.
                 for (char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
                 return out;
               },
               {}},
        Broken{"boss values on an ordinary level",
               "4",
               [] { return Text(Sound(), "\n" + kBossTail); },
               {"4: text after the 63 cell codes, which only a boss level (a multiple of 3) has"}},
        Broken{"a boss level without its values",
               "9",
               [] { return Text(Sound()); },
               {"9: a boss level ends with exactly the boss health, the time and the boss number "
                "after the 63 cell codes, with no tab or line feed after them"}},
        Broken{"a boss level ending in a line feed",
               "9",
               [] { return Text(Sound(), "\n" + kBossTail + "\n"); },
               {"9: a boss level ends with exactly the boss health, the time and the boss number "
                "after the 63 cell codes, with no tab or line feed after them"}},
        Broken{"a boss time that is no number",
               "9",
               [] { return Text(Sound(), "\n60\tsoon\t1"); },
               {"9: the time is 'soon', not a number"}},
        Broken{"boss values out of range",
               "12",
               [] { return Text(BossBoard(), "\n5\t0\t12"); },
               {"12: boss health 5 is outside 10 to 1000", "12: time 0 s is outside 30 to 600",
                "12: boss number 12 is outside 0 to 9"}},
        Broken{"a boss that no one can beat in its time",
               "12",
               [] { return Text(BossBoard(), "\n900\t60\t0"); },
               {"12: boss health 900 cannot be scored in 60 s"}},
        Broken{"an ordinary level with nothing to clear",
               "4",
               [] { return Text(With(Sound(), 4, "1 14 15 1 15 14 1")); },
               {"4: no cell has background layers, so the star is never released"}},
        Broken{"a layer cell no line reaches",
               "4",
               [] {
                 auto rows = Sound();
                 // The layered cell (0, 8) has holes to its right and below it, so no line can run
                 // through it either way. It is reported once, with the layer message rather than
                 // the one for plain cells.
                 rows[0] = "3 0 1 1 1 1 1";
                 rows[1] = "0 1 1 1 1 1 1";
                 return Text(rows);
               },
               {"4: cell (0, 8): background layers that no line of three can ever clear"}},
        Broken{"a plain cell between holes, as in the middle of a board",
               "4",
               [] {
                 auto rows = Sound();
                 rows[0] = "1 1 1 0 1 1 1";  // no star starts above it
                 rows[3] = "1 1 1 0 1 1 1";
                 // Together with the holes in rows 3 and 5 this closes (3, 4) in on all four
                 // sides. The layers left at both ends of the row can still be cleared by lines
                 // down their columns, so they add no fault.
                 rows[4] = "2 2 0 1 0 2 2";
                 rows[5] = "1 1 1 0 1 1 1";
                 return Text(rows);
               },
               {"4: cell (3, 4): no run of three cells passes it, so its jewel can never be part "
                "of a line"}},
        Broken{"level 9 as it once shipped: an island in the middle, layers on a boss level",
               "9",
               [] {
                 // Column 3 holds the same island at (3, 4). The layers are 6 in the row with the
                 // hole and 7 in each of the three rows below, 27 in all, and they are reported in
                 // a single line for the map, not cell by cell.
                 return Text({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 0 1 1 1",
                              "1 1 0 1 0 1 1", "2 2 2 0 2 2 2", "2 2 2 2 2 2 2", "2 2 2 2 2 2 2",
                              "2 2 2 2 2 2 2"},
                             "\n150\t150\t0");
               },
               {"9: cell (3, 4): no run of three cells passes it, so its jewel can never be part "
                "of a line",
                "9: 27 cells have background layers, which a boss level never asks to clear"}},
        Broken{"one layer on a boss level",
               "6",
               [] { return Text(With(BossBoard(), 4, "1 1 1 2 1 1 1"), "\n" + kBossTail); },
               {"6: 1 cell has background layers, which a boss level never asks to clear"}},
        Broken{"cells sealed off below a lock that nothing can break",
               "4",
               [] {
                 auto rows = Sound();
                 rows[3] = "1 1 1 0 1 1 1";  // (3, 5): a hole above the lock
                 // With holes on three sides the lock's one open neighbour is (3, 3), which lies
                 // below it and gets no jewel from above, so no clear beside the lock can break
                 // it. The four cells under it are reported, the lock itself is not. The next case
                 // puts open cells beside the lock and expects no fault.
                 rows[4] = "2 2 0 14 0 2 2";
                 return Text(rows);
               },
               {"4: cell (3, 0): sealed off by locks: no falling jewel reaches it",
                "4: cell (3, 1): sealed off by locks: no falling jewel reaches it",
                "4: cell (3, 2): sealed off by locks: no falling jewel reaches it",
                "4: cell (3, 3): sealed off by locks: no falling jewel reaches it"}},
        Broken{"a lock that a neighbour's clear breaks seals nothing",
               "4",
               [] { return Text(With(Sound(), 4, "2 2 2 14 2 2 2")); },
               {}},
        Broken{"the star cannot pass a cell in its column",
               "4",
               [] {
                 // Column 3 is open at y 8 and y 7 and has a hole at y 6, which leaves a run of
                 // only two cells. Both get the fault for plain cells, lower one first, and the
                 // star's fault comes after them: starting at the top, it would need (3, 7)
                 // cleared.
                 auto rows = Sound();
                 rows[0] = "0 0 0 1 0 0 0";
                 rows[1] = "0 0 0 1 0 0 0";
                 rows[2] = "1 1 1 0 1 1 1";
                 return Text(rows);
               },
               {"4: cell (3, 7): no run of three cells passes it, so its jewel can never be "
                "part of a line",
                "4: cell (3, 8): no run of three cells passes it, so its jewel can never be "
                "part of a line",
                "4: cell (3, 7): the star can start above it in column 3, but no line clears it "
                "to let the star pass"}},
        Broken{"the star can start on the only cell of its column",
               "4",
               [] {
                 auto rows = Sound();
                 // Overwrites the first character of each row, which works because the codes in
                 // column 0 have one digit. Only (0, 8) stays open there, and it still has a run
                 // along the top row, so the star's fault is the only one.
                 for (int r = 1; r < 9; ++r) rows[r][0] = '0';
                 return Text(rows);
               },
               {"4: cell (0, 8): the star can start here, but no cell lies below it in column 0, "
                "so the star never comes down"}},
        Broken{"a board that no fill gives a move",
               "4",
               [] {
                 std::vector<std::string> rows(9, "0 0 0 0 0 0 0");
                 // The three cells form a run and one has a layer, so the simpler checks find
                 // nothing wrong. But a swap only reorders the same three jewels and can never
                 // make a line, whatever colours the fill picks.
                 rows[8] = "2 1 1 0 0 0 0";
                 return Text(rows);
               },
               {"4: none of 20 fills offers a move"}},
        Broken{"a map with no cell",
               "classic",
               [] { return Text(std::vector<std::string>(9, "0 0 0 0 0 0 0")); },
               {"classic: no cell at all"}}),
    [](const auto& param) {
      // GoogleTest accepts only letters, digits and underscores in the name of a parameterized
      // test, and the names must differ, so two case titles may not differ in punctuation alone.
      std::string s;
      for (char c : std::string(param.param.what))
        s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return s;
    });

TEST(LevelCheck, FormatWritesWhatTheCheckerReads) {
  levels::LevelMap m;
  for (auto& col : m.codes) col.fill(1);
  // Codes are indexed by column, then by y from the bottom, so this is the third code of the first
  // text line, as the check on that line confirms.
  m.codes[2][8] = 95;
  m.codes[0][0] = 0;
  m.codes[3][4] = 9;
  m.boss = true;
  m.health = 120;
  m.time = 150;
  m.bossNumber = 2;
  std::string text = levels::Format(m);
  EXPECT_EQ(text.substr(0, text.find('\n')), "1\t1\t95\t1\t1\t1\t1");
  // The boss values are the last line with nothing after them, which is the exact ending the
  // checker demands of a boss level.
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "120\t150\t2");
  std::vector<std::string> faults;
  // The name has to be a multiple of 3, or the boss values would count as stray text after the
  // cells.
  auto back = levels::Parse("3", text, &faults);
  // The message is built only when the assertion fails, so front() is not called on the empty list
  // of a successful parse. The assertion also guards the reads through back below.
  ASSERT_TRUE(back) << faults.front();
  EXPECT_EQ(back->codes, m.codes);
  EXPECT_EQ(back->health, 120);
  EXPECT_EQ(back->time, 150);
  EXPECT_EQ(back->bossNumber, 2);
}

}  // namespace
