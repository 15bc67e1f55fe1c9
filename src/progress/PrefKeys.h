#pragma once
// Every key the game keeps in the preference store, with its kind and the
// value a read gives while the key has never been written. Integers, floats
// and texts are separate kinds in the store: read a key only as its own kind.
//
//   int muted = PrefKeys::Get(PrefKeys::MUSIC);
//   PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 12);
#include <string>

#include "engine/PlayerPrefs.h"

enum class PrefKind { Int, Float, Text };

struct IntPref {
  const char* key;
  int absent;
};
// A float read back from the store counts only within [lo, hi] (a saved file
// may hold nan, inf or anything the format can write); outside it reads as
// `absent`, with a log line.
struct FloatPref {
  const char* key;
  float absent;
  float lo, hi;
};
struct TextPref {
  const char* key;
  const char* absent;
};

namespace PrefKeys {

// The 720 level records in their saved form. Written by the first-run seeding
// and by the progress save after a win; read when the map scene starts.
inline constexpr TextPref DATA{"DATA", ""};
// 1 once the default progress has been written.
inline constexpr IntPref FIRST_TIME{"one", 0};
// The level most recently won; 0 before the first win. Written by the progress
// save after a win; read by the map scene start (0 opens level 1's popup) and
// the rate prompt.
inline constexpr IntPref LEVEL_COMPLETE{"LevelComplete", 0};
// Vertical map position to come back to (a level button's y + 0.5). The map's
// buttons run from y 3 down to -211.5, x -2 to 2; the ranges leave a margin.
inline constexpr FloatPref LASTPOS{"LASTPOS", 3.5f, -250.0f, 10.0f};
// Horizontal position of the level marker on the map.
inline constexpr FloatPref LASTPOSX{"LASTPOSX", -2.0f, -10.0f, 10.0f};
// Switches: MUTED (1) means off; any other value means on.
inline constexpr IntPref MUSIC{"MUSIC", 0};
inline constexpr IntPref SOUND{"SOUND", 0};
inline constexpr int MUTED = 1;
// 1 once the player has opened the store page from the rate prompt.
inline constexpr IntPref RATED{"Rated", 0};
// Flags flipped between 0 and 1 by the "more games" and "rate" buttons.
inline constexpr IntPref MORE{"More", 0};
inline constexpr IntPref RATE{"Rate", 0};
// Best classic-mode score.
inline constexpr IntPref CLASSIC_HISCORE{"classichightscore", 0};
// Boss number to reuse after restarting a boss level. Tested with Has(): the
// boss set-up reads it and deletes the key.
inline constexpr IntPref BN{"BN", 0};
// 1 once the player has armed that booster; while 0 the free first one on
// level 1 may still be granted.
inline constexpr IntPref MULTI_BOOSTER{"MultiBooster", 0};
inline constexpr IntPref RAW_BOOSTER{"RawBooster", 0};

struct Entry {
  const char* key;
  PrefKind kind;
};
// The whole table, for tools and checks that walk every key.
inline constexpr Entry ALL[] = {
    {DATA.key, PrefKind::Text},
    {FIRST_TIME.key, PrefKind::Int},
    {LEVEL_COMPLETE.key, PrefKind::Int},
    {LASTPOS.key, PrefKind::Float},
    {LASTPOSX.key, PrefKind::Float},
    {MUSIC.key, PrefKind::Int},
    {SOUND.key, PrefKind::Int},
    {RATED.key, PrefKind::Int},
    {MORE.key, PrefKind::Int},
    {RATE.key, PrefKind::Int},
    {CLASSIC_HISCORE.key, PrefKind::Int},
    {BN.key, PrefKind::Int},
    {MULTI_BOOSTER.key, PrefKind::Int},
    {RAW_BOOSTER.key, PrefKind::Int},
};

inline int Get(IntPref p) {
  return engine::PlayerPrefs::GetInt(p.key, p.absent);
}
float Get(FloatPref p);
inline std::string Get(TextPref p) {
  return engine::PlayerPrefs::GetString(p.key, p.absent);
}
inline void Set(IntPref p, int v) {
  engine::PlayerPrefs::SetInt(p.key, v);
}
inline void Set(FloatPref p, float v) {
  engine::PlayerPrefs::SetFloat(p.key, v);
}
inline void Set(TextPref p, const std::string& v) {
  engine::PlayerPrefs::SetString(p.key, v);
}
template <class P>
bool Has(P p) {
  return engine::PlayerPrefs::HasKey(p.key);
}
template <class P>
void Delete(P p) {
  engine::PlayerPrefs::DeleteKey(p.key);
}

}  // namespace PrefKeys
