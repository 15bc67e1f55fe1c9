#pragma once
// Boards drawn as pictures: rows of seven characters, one a cell, top row
// (y = 8) first. A row "~" stands for as many rows of `-` as make the picture
// nine rows high; a shorter picture without one draws the bottom rows, as if
// it began with "~". A picture becomes the rows of blank-separated
// entries the play fixtures take ("T" or "T:P" a jewel, "." no jewel, "#" no
// cell; or the map's cell codes).
//
// Jewels:                              Cells:
//   0-6  a jewel of that colour          -    a plain cell (code 1)
//   M    the multi-colour jewel (8:8)    2-9  a cell with layers (2 has one)
//   *    the star (99)                   L    a lock on a plain cell (14)
//   .    a cell without a jewel          I    ice on a plain cell (15)
//   #    no cell                         #    no cell (0)
//   -    the background's jewel there: colours 3, 4 and 5 laid out so that
//        no three of a colour touch in a line
// Anything else a picture names itself, as {{'B', "0:1"}} for a bomb of
// colour 0 drawn as B.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "board/Grid.h"

namespace testutil {

using BoardRows = std::vector<std::string>;

// A mark a picture adds to the legend, and the entry it stands for.
struct Mark {
  char mark;
  std::string entry;
};
using Legend = std::vector<Mark>;

// The colour of the background's jewel at (x, y).
inline int BackgroundColour(int x, int y) {
  return 3 + (x + 2 * y) % 3;
}

struct PictureKind {
  const char* name;                    // "jewels" or "cells", for the faults
  Legend legend;                       // the built-in marks
  std::string (*blank)(int x, int y);  // what `-` stands for
};

inline const PictureKind& JewelKind() {
  static const PictureKind kind{
      "jewels",
      {{'0', "0"},
       {'1', "1"},
       {'2', "2"},
       {'3', "3"},
       {'4', "4"},
       {'5', "5"},
       {'6', "6"},
       {'M', "8:8"},
       {'*', "99"},
       {'.', "."},
       {'#', "#"}},
      [](int x, int y) { return std::to_string(BackgroundColour(x, y)); }};
  return kind;
}

inline const PictureKind& CellKind() {
  static const PictureKind kind{"cells",
                                {{'2', "2"},
                                 {'3', "3"},
                                 {'4', "4"},
                                 {'5', "5"},
                                 {'6', "6"},
                                 {'7', "7"},
                                 {'8', "8"},
                                 {'9', "9"},
                                 {'L', "14"},
                                 {'I', "15"},
                                 {'#', "0"}},
                                [](int, int) { return std::string("1"); }};
  return kind;
}

// The rows a picture of `kind` stands for, or none with `fault` saying what
// is wrong with it.
inline std::optional<BoardRows> ReadPicture(const PictureKind& kind, const BoardRows& picture,
                                            const Legend& extra, std::string* fault) {
  auto marks = [&] {
    std::string s;
    for (const Mark& m : kind.legend) s += std::string(s.empty() ? "" : " ") + m.mark;
    for (const Mark& m : extra) s += std::string(" ") + m.mark;
    return s + " -";
  };
  auto find = [](const Legend& legend, char c) -> const Mark* {
    for (const Mark& m : legend)
      if (m.mark == c) return &m;
    return nullptr;
  };
  for (const Mark& m : extra)
    if (m.mark == '-' || find(kind.legend, m.mark)) {
      *fault = std::string("the mark '") + m.mark +
               "' already stands for something in a picture of " + kind.name;
      return std::nullopt;
    }
  // the picture's rows top first, with the row number of each drawn one and 0
  // for one that "~" stands for or that a short picture leaves out
  const auto gaps = static_cast<size_t>(std::count(picture.begin(), picture.end(), "~"));
  const size_t given = picture.size() - gaps;
  if (gaps > 1 || given > static_cast<size_t>(kBoardHeight)) {
    *fault = "the picture of " + std::string(kind.name) + " has " + std::to_string(given) +
             " rows and " + std::to_string(gaps) + " \"~\"; a board has " +
             std::to_string(kBoardHeight) + " rows, and one \"~\" stands for the rows left out";
    return std::nullopt;
  }
  std::vector<int> numbers(gaps ? 0 : kBoardHeight - given, 0);
  for (size_t i = 0; i < picture.size(); ++i)
    if (picture[i] == "~")
      numbers.insert(numbers.end(), kBoardHeight - given, 0);
    else
      numbers.push_back(static_cast<int>(i) + 1);
  BoardRows rows;
  for (int r = 0; r < kBoardHeight; ++r) {
    const int y = kBoardHeight - 1 - r;
    const int number = numbers[static_cast<size_t>(r)];
    const std::string* drawn = number ? &picture[static_cast<size_t>(number - 1)] : nullptr;
    const std::string where = "row " + std::to_string(number) + " (y " + std::to_string(y) +
                              ") \"" + (drawn ? *drawn : "") + "\"";
    if (drawn && drawn->size() != static_cast<size_t>(kBoardWidth)) {
      *fault = where + " has " + std::to_string(drawn->size()) + " cells; a row has " +
               std::to_string(kBoardWidth);
      return std::nullopt;
    }
    std::string row;
    for (int x = 0; x < kBoardWidth; ++x) {
      const char c = drawn ? (*drawn)[static_cast<size_t>(x)] : '-';
      const Mark* m = find(extra, c);
      if (!m) m = find(kind.legend, c);
      if (c != '-' && !m) {
        *fault = where + " has '" + std::string(1, c) + "' at x " + std::to_string(x) +
                 ", which a picture of " + kind.name + " does not know (" + marks() + ")";
        return std::nullopt;
      }
      row += (x ? " " : "") + (c == '-' ? kind.blank(x, y) : m->entry);
    }
    rows.push_back(row);
  }
  return rows;
}

// A picture read, or on a fault a failure of the calling test (at the
// caller's line) and a board of `-` cells, so that the test runs on. A
// picture read outside a test (in a table of test parameters) fails the
// whole run with the same line, before the first test.
inline BoardRows PictureOrFail(const PictureKind& kind, const BoardRows& picture,
                               const Legend& extra, const std::source_location& where) {
  std::string fault;
  if (auto rows = ReadPicture(kind, picture, extra, &fault)) return *rows;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "board picture: " << fault;
  return *ReadPicture(kind, {}, {}, &fault);
}

// The jewels of a picture, as a fixture's rows.
inline BoardRows Jewels(const BoardRows& picture, const Legend& extra = {},
                        const std::source_location& where = std::source_location::current()) {
  return PictureOrFail(JewelKind(), picture, extra, where);
}

// The cells of a picture, as a map's codes.
inline BoardRows Cells(const BoardRows& picture, const Legend& extra = {},
                       const std::source_location& where = std::source_location::current()) {
  return PictureOrFail(CellKind(), picture, extra, where);
}

}  // namespace testutil
