/*
 * Feeds arbitrary text to the game's readers and, for scripts and whole scenes, plays the result
 * on a real board. A caller picks an entry from the table by name and runs it on one input; an
 * empty result means that all held, and other text says what broke. Refusing bad input is a pass,
 * though the map, layout and script readers must give a reason for it. The progress and
 * preferences targets clear the shared PlayerPrefs before filling them, so they must not run
 * against a player's own data.
 */
#include "FuzzEntries.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/BoardCheck.h"
#include "board/GribManager.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/PrefsText.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"
#include "progress/PlayerUtils.h"
#include "progress/PrefKeys.h"
#include "scenes/PlayScene.h"
#include "scenes/PlaySetup.h"
#include "scenes/Scenes.h"

namespace fuzz {
namespace {

constexpr float kStep = 1.0f / 60;
// Frames of scripted play after the board is ready: enough for a swap, its
// clears and the refill, few enough to keep the targets quick.
constexpr int64_t kPlayFrames = 240;

std::string Str(std::string_view v) {
  return std::string(v);
}

// Nine lines of seven plain cells.
std::string PlainMap() {
  std::string s;
  for (int r = 0; r < kBoardHeight; ++r)
    for (int x = 0; x < kBoardWidth; ++x) s += x < 6 ? "1\t" : "1\n";
  return s;
}

// Loads a play scene and plays `script` on it, frame by frame.
std::string PlayScript(const std::string& map, const std::string& jewels,
                       const engine::InputScript* script, int mode, int level) {
  // A fixed seed makes the same input play out the same way each time, so a fault can be replayed.
  engine::Random::Seed(1);
  engine::Input::Reset();
  engine::World w;
  std::string fault;
  // A scene that refuses to load is no fault, and a null script means that loading is the whole
  // test.
  if (scenes::LoadPlaySceneForTest(w, map, jewels, mode, level) && script) {
    // Thirty more frames let the last input settle: a script ending at frame 10 runs to frame 40,
    // and one ending at 1000 is cut to 240 and runs to 270.
    int64_t last = std::min<int64_t>(script->lastFrame(), kPlayFrames);
    for (int64_t f = 1; f <= last + 30 && fault.empty(); ++f) {
      engine::Input::BeginFrame();
      script->Apply(f);
      w.Step(kStep);
      // Checked after every step, and the loop ends at the first fault, so the report describes
      // the earliest one.
      fault = testutil::BoardFault();
    }
  }
  engine::Input::Reset();
  // The setup is shared state; left filled, it would reach the next scene.
  scenes::NextPlaySetup() = {};
  return fault;
}

std::string MapReader(std::string_view input) {
  // the first byte picks the map's name: ordinary, boss or classic
  static const char* kNames[] = {"1", "3", "classic", "720"};
  // The cast keeps bytes above 127 from becoming a negative index. For example, 'a' is 97, and 97
  // % 4 = 1 picks "3".
  std::string name = kNames[input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 4];
  if (!input.empty()) input.remove_prefix(1);
  std::string fault;
  auto m = GribManager::ParseMap(Str(input), name, &fault);
  if (!m) return fault.empty() ? "a refused map without a reason" : "";
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      int c = m->codes[x][y];
      if (c < 0 || c == 10 || c >= 100) return "the cell code " + std::to_string(c) + " passed";
    }
  // The boss flag must follow from the name alone, true for "3" and "720" and false for the other
  // two.
  if (m->boss != (name == "3" || name == "720")) return "the boss rule did not follow the name";
  return "";
}

std::string JewelLayout(std::string_view input) {
  std::string fault;
  auto layout = JewelSpawner::ParseLayout(Str(input), &fault);
  if (!layout && fault.empty()) return "a refused layout without a reason";
  return "";
}

std::string ScriptInScene(std::string_view input) {
  std::string error;
  auto script = engine::InputScript::Parse(Str(input), &error);
  if (!script) return error.empty() ? "a refused script without a reason" : "";
  int64_t previous = 0;
  for (const auto& e : script->events()) {
    // Frames may repeat but not go back, and they stay within 1 to MAX_FRAME.
    if (e.frame < previous || e.frame < 1 || e.frame > engine::InputScript::MAX_FRAME)
      return "an event at frame " + std::to_string(e.frame) + " passed";
    previous = e.frame;
  }
  return PlayScript(PlainMap(), "", &*script, PLayerInfo::MODE_LEVEL, 4);
}

// Flattens the records to text so that two loads can be compared by value in one step.
std::string Describe(const PlayerList& list) {
  std::string s;
  for (const auto& p : list)
    s += std::to_string(p->Level) + (p->Locked ? "L" : "o") + std::to_string(p->Stars) + "/" +
         std::to_string(p->HightScore) + "/" + std::to_string(p->Background) + " ";
  return s;
}

std::string ProgressText(std::string_view input) {
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::SetString(PlayerUtils::KEY_DATA, Str(input));
  // Whatever the text holds, loading must give the full 720 records. Saving and loading those
  // again must change nothing, so one load has to finish all repairs.
  PlayerList first = PlayerUtils().Load();
  if (first.size() != 720) return "a load gave " + std::to_string(first.size()) + " records";
  if (!PlayerUtils().Save(first)) return "a repaired list could not be saved";
  PlayerList second = PlayerUtils().Load();
  if (Describe(first) != Describe(second)) return "load, save, load changed the records";
  return "";
}

std::string PrefsFile(std::string_view input) {
  engine::prefs_text::Values values;
  // Parse returns its complaint, so a non-empty result is a refusal and ends the check as a pass.
  if (!engine::prefs_text::Parse(Str(input), values).empty()) return "";
  std::string written = engine::prefs_text::Serialize(values);
  engine::prefs_text::Values again;
  std::string fault = engine::prefs_text::Parse(written, again);
  if (!fault.empty()) return "its own text was refused: " + fault;
  if (engine::prefs_text::Serialize(again) != written) return "the written text changed on reread";
  // the map position read back is a place on the map, whatever the file held
  engine::PlayerPrefs::DeleteAll();
  for (const auto& [key, value] : values)
    if (const float* f = std::get_if<float>(&value)) engine::PlayerPrefs::SetFloat(key, *f);
  for (FloatPref p : {PrefKeys::LASTPOS, PrefKeys::LASTPOSX}) {
    const float v = PrefKeys::Get(p);
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(v >= p.lo && v <= p.hi)) return std::string(p.key) + " read off the map";
  }
  return "";
}

// Splits the input into map, jewels and script at the first two separators; a later separator
// stays in the script, and parts that are absent stay empty.
std::string WholeScene(std::string_view input) {
  std::string text = Str(input), parts[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t at = i < 2 ? text.find(kSceneSeparator, start) : std::string::npos;
    parts[i] = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (at == std::string::npos) break;
    start = at + std::char_traits<char>::length(kSceneSeparator);
  }
  std::string error;
  auto script = engine::InputScript::Parse(parts[2], &error);
  // the map's first line may be a boss level's: play it as level 3 then
  auto m = [&] {
    std::string fault;
    return GribManager::ParseMap(parts[0], "3", &fault);
  }();
  // Level 3 is used only if the map reads under the boss name "3"; otherwise it is played as level
  // 4.
  int level = m ? 3 : 4;
  if (parts[0].empty()) parts[0] = PlainMap();
  return PlayScript(parts[0], parts[1], script ? &*script : nullptr, PLayerInfo::MODE_LEVEL, level);
}

// The corpus replay uses these names both to find a target and as folder names, so a rename has to
// be made in both places.
const Target kTargets[] = {
    {"map", MapReader},         {"jewels", JewelLayout}, {"script", ScriptInScene},
    {"progress", ProgressText}, {"prefs", PrefsFile},    {"scene", WholeScene},
};

}  // namespace

const Target* Targets() {
  return kTargets;
}
int TargetCount() {
  return static_cast<int>(std::size(kTargets));
}
// Gives null for an unknown name, which the caller must check.
const Target* FindTarget(std::string_view name) {
  for (const auto& t : kTargets)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace fuzz
