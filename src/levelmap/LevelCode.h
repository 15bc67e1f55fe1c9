#pragma once
// A level as a short text code that players can paste to each other: the
// map's cell codes and boss values packed into bits, a CRC-32 after them, all
// written in Crockford's base 32 (no I, L, O or U, case does not matter)
// behind the mark "PLM1-". Reading is all or nothing: a damaged or foreign
// code is refused with one line and nothing of it is used.
#include <optional>
#include <string>

#include "levelmap/LevelCheck.h"

namespace levels {

inline constexpr const char* kLevelCodeMark = "PLM1-";

// The code of a map. None when a value does not fit a code (a cell code above
// 99, boss health or time above 1023, a boss number above 15); the reason is
// set then.
std::optional<std::string> EncodeLevel(const LevelMap& map, std::string* why = nullptr);

// The map of a code; spaces, line ends and dashes inside it are skipped. None,
// with the reason in one line, for a code that is not a level code or is
// damaged.
std::optional<LevelMap> DecodeLevel(const std::string& code, std::string* why);

}  // namespace levels
