#pragma once
// Board geometry: 7 columns (x 0..6) by 9 rows (y 0..8), y growing upwards.
// Every board array is indexed [x][y].
#include <array>

inline constexpr int kBoardWidth = 7;
inline constexpr int kBoardHeight = 9;
inline constexpr int kBoardCells = kBoardWidth * kBoardHeight;  // 63

template <class T>
using Grid = std::array<std::array<T, kBoardHeight>, kBoardWidth>;

inline bool OnBoard(int x, int y) {
  return x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight;
}
