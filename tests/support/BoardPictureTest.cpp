// Board pictures: every mark of the legend lands as its entry in its own
// cell, a short picture draws the bottom rows, and a malformed picture is
// refused with a fault that says where, failing the test that drew it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sstream>

#include "BoardPicture.h"

namespace {

using testutil::BoardRows;
using testutil::Legend;

// The entry at (x, y) of a fixture's rows.
std::string EntryAt(const BoardRows& rows, int x, int y) {
  // Rows run top first, so y 8 is row 0 and y 0 is row 8. A y off the board makes at() throw, so
  // callers check the height first.
  std::istringstream in(rows.at(static_cast<size_t>(kBoardHeight - 1 - y)));
  std::string entry;
  // Entries differ in width ("8:8", "14"), so the x-th is found by reading x + 1 words, not by
  // offset. Past the row's end the extraction fails and leaves the last word in place, so x must
  // stay below the board's width.
  for (int i = 0; i <= x; ++i) in >> entry;
  return entry;
}

struct MarkCase {
  bool cells;  // a picture of cells, else of jewels
  char mark;
  std::string entry;
};

TEST(BoardPicture, EveryMarkOfTheLegendStandsForItsEntryInItsOwnCell) {
  // '#' is listed for both kinds because each translates it differently: "#" among jewels, code
  // "0" among cells.
  const MarkCase cases[] = {
      {false, '0', "0"}, {false, '6', "6"}, {false, 'M', "8:8"}, {false, '*', "99"},
      {false, '.', "."}, {false, '#', "#"}, {true, '2', "2"},    {true, '9', "9"},
      {true, 'L', "14"}, {true, 'I', "15"}, {true, '#', "0"},
  };
  for (const MarkCase& c : cases) {
    // the mark at (2, 1), in a picture of the two bottom rows
    const BoardRows picture{std::string("--") + c.mark + "----", "-------"};
    const BoardRows rows = c.cells ? testutil::Cells(picture) : testutil::Jewels(picture);
    ASSERT_EQ(rows.size(), 9u);
    // The whole board is compared, not just (2, 1), so a mark that lands in a second cell or
    // shifts its neighbours fails too.
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y) {
        const std::string blank = c.cells ? "1" : std::to_string(testutil::BackgroundColour(x, y));
        EXPECT_EQ(EntryAt(rows, x, y), x == 2 && y == 1 ? c.entry : blank)
            << "'" << c.mark << "' at " << x << "," << y;
      }
  }
}

TEST(BoardPicture, TheBackgroundHasNoLineOfThree) {
  const BoardRows rows = testutil::Jewels({});
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      const std::string c = EntryAt(rows, x, y);
      // Looking right and up from each cell is enough, as every line of three has a leftmost or
      // lowest cell. The bounds test must come first, because EntryAt cannot look past the edge.
      // From (0, 0) the row reads 3 4 5 and the column 3 5 4.
      const bool row =
          x + 2 < kBoardWidth && EntryAt(rows, x + 1, y) == c && EntryAt(rows, x + 2, y) == c;
      const bool column =
          y + 2 < kBoardHeight && EntryAt(rows, x, y + 1) == c && EntryAt(rows, x, y + 2) == c;
      EXPECT_FALSE(row || column) << x << "," << y;
    }
}

TEST(BoardPicture, ANineRowPictureStartsAtTheTopRowAndAddedMarksJoinTheLegend) {
  const BoardRows rows = testutil::Jewels(
      {
          "B------",
          "-------",
          "-------",
          "-------",
          "---M---",
          "-------",
          "-------",
          "-------",
          "------K",
      },
      {{'B', "0:1"}, {'K', "2:4"}});
  EXPECT_EQ(EntryAt(rows, 0, 8), "0:1");
  EXPECT_EQ(EntryAt(rows, 3, 4), "8:8");
  EXPECT_EQ(EntryAt(rows, 6, 0), "2:4");
  // The single row lands at y 0, which is index 8. The blank in "24 " shows that the entry ends
  // there.
  EXPECT_EQ(testutil::Cells({"U------"}, {{'U', "24"}})[8].substr(0, 3), "24 ");
}

TEST(BoardPicture, ARowOfTildeStandsForTheRowsThatMakeThePictureNineRowsHigh) {
  // Four rows are drawn, so "~" stands for 9 - 4 = 5 rows: indices 2 to 6, or y 6 down to 2.
  const BoardRows split = testutil::Jewels({
      "0------",
      "-1-----",
      "~",
      "-----2-",
      "------3",
  });
  EXPECT_EQ(EntryAt(split, 0, 8), "0");
  EXPECT_EQ(EntryAt(split, 1, 7), "1");
  EXPECT_EQ(EntryAt(split, 5, 1), "2");
  EXPECT_EQ(EntryAt(split, 6, 0), "3");
  const BoardRows background = testutil::Jewels({});
  for (size_t r = 2; r <= 6; ++r) EXPECT_EQ(split[r], background[r]) << r;
  // at the end it leaves the bottom rows blank; beside nine rows it stands for none
  EXPECT_EQ(EntryAt(testutil::Jewels({"0------", "~"}), 0, 8), "0");
  EXPECT_EQ(testutil::Jewels({"~", "0------"}), testutil::Jewels({"0------"}));
  const BoardRows nine(9, "-------");
  BoardRows nineAndTilde = nine;
  nineAndTilde.insert(nineAndTilde.begin() + 4, "~");
  // "~" is not counted among the drawn rows, so these ten strings are still nine rows, and the "~"
  // expands to 9 - 9 = 0.
  EXPECT_EQ(testutil::Jewels(nineAndTilde), testutil::Jewels(nine));
}

struct FaultCase {
  const char* what;
  BoardRows picture;
  Legend extra;
  std::string fault;
};

TEST(BoardPicture, AMalformedPictureIsRefusedWithAFaultThatSaysWhere) {
  // The row number in a fault counts the picture's strings as written, "~" included, while y is
  // the board's row: the string under the tilde below is row 3, yet y 0.
  const FaultCase cases[] = {
      {"a short row", {"-------", "--0-"}, {}, "row 2 (y 0) \"--0-\" has 4 cells; a row has 7"},
      {"a long row", {"--------"}, {}, "row 1 (y 0) \"--------\" has 8 cells; a row has 7"},
      {"ten rows",
       BoardRows(10, "-------"),
       {},
       "the picture of jewels has 10 rows and 0 \"~\"; a board has 9 rows, and one \"~\" "
       "stands for the rows left out"},
      {"two tildes",
       {"0------", "~", "-1-----", "~"},
       {},
       "the picture of jewels has 2 rows and 2 \"~\"; a board has 9 rows, and one \"~\" "
       "stands for the rows left out"},
      {"a short row under a tilde",
       {"0------", "~", "-1-"},
       {},
       "row 3 (y 0) \"-1-\" has 3 cells; a row has 7"},
      {"an unknown mark",
       {"---x---", "-------"},
       {},
       "row 1 (y 1) \"---x---\" has 'x' at x 3, which a picture of jewels does not know "
       "(0 1 2 3 4 5 6 M * . # -)"},
      {"a mark that is already taken",
       {"-------"},
       {{'*', "0:1"}},
       "the mark '*' already stands for something in a picture of jewels"},
  };
  for (const FaultCase& c : cases) {
    // A new string for each case, since ReadPicture writes it only on a fault: a text left by the
    // case before cannot be mistaken for this one's.
    std::string fault;
    EXPECT_FALSE(testutil::ReadPicture(testutil::JewelKind(), c.picture, c.extra, &fault))
        << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
  }
  std::string fault;
  // '0' is a jewel mark but not a cell mark, so the two legends are shown to be separate.
  EXPECT_FALSE(testutil::ReadPicture(testutil::CellKind(), {"--0----"}, {}, &fault));
  EXPECT_EQ(fault,
            "row 1 (y 0) \"--0----\" has '0' at x 2, which a picture of cells does not know "
            "(2 3 4 5 6 7 8 9 L I # -)");
}

TEST(BoardPicture, AMalformedPictureFailsTheTestThatDrewItWhichRunsOnOnABlankBoard) {
  BoardRows rows;
  // The macro catches the failure that Jewels reports, and passes only if there is exactly one,
  // non-fatal, containing this text. The assignment still runs, so rows holds the fallback board
  // checked next.
  EXPECT_NONFATAL_FAILURE(rows = testutil::Jewels({"0-0"}),
                          "board picture: row 1 (y 0) \"0-0\" has 3 cells; a row has 7");
  EXPECT_EQ(rows, testutil::Jewels({}));
  EXPECT_NONFATAL_FAILURE(rows = testutil::Cells({"?------"}), "which a picture of cells");
  // Spelled out rather than drawn with Cells({}), this also pins the format: single blanks between
  // entries and none at the end.
  EXPECT_EQ(rows, BoardRows(9, "1 1 1 1 1 1 1"));
}

}  // namespace
