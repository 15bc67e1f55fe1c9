#include "progress/ProgressSave.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "progress/PlayerUtils.h"
#include "progress/PrefKeys.h"

bool ProgressSave::SaveAfterWin() {
  if (PLayerInfo::MODE != PLayerInfo::MODE_LEVEL) return false;
  const auto& record = PLayerInfo::MapPlayer;
  if (!record) {
    engine::Debug::Warning("Progress not saved: no level is being played");
    return false;
  }
  const int level = record->Level;
  if (level < 1 || level > DataLoader::LEVEL_COUNT) {
    engine::Debug::Warning("Progress not saved: level " + std::to_string(level) +
                           " is not on the map");
    return false;
  }

  PlayerList& list = DataLoader::MyData;
  const bool complete = list.size() == static_cast<size_t>(DataLoader::LEVEL_COUNT) &&
                        std::all_of(list.begin(), list.end(), [](const auto& r) { return r; });
  if (!complete) DataLoader::LoadProgress();

  list[static_cast<size_t>(level - 1)] = record;
  if (level < DataLoader::LEVEL_COUNT) list[static_cast<size_t>(level)]->Locked = false;
  if (!PlayerUtils().Save(list)) return false;
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, level);
  // Written now, not at the frame's end, so that a failure is known and told.
  failed_ = !engine::PlayerPrefs::Save();
  failedAtWrite_ = engine::PlayerPrefs::writeCount();
  return !failed_;
}

namespace {

// The records of a whole "DATA" text, or none when any of them fails to parse.
std::optional<std::vector<Player>> Records(const std::string& text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    tokens.push_back(text.substr(start, comma - start));
  if (tokens.size() < 4u * DataLoader::LEVEL_COUNT) return std::nullopt;
  std::vector<Player> out(DataLoader::LEVEL_COUNT);
  for (size_t i = 0; i < out.size(); ++i) {
    Player& p = out[i];
    if (!PlayerUtils::ParseBool(tokens[4 * i], p.Locked) ||
        !PlayerUtils::ParseInt(tokens[4 * i + 1], p.Stars) ||
        !PlayerUtils::ParseInt(tokens[4 * i + 2], p.HightScore) ||
        !PlayerUtils::ParseInt(tokens[4 * i + 3], p.Background))
      return std::nullopt;
  }
  return out;
}

using Value = engine::PlayerPrefs::Value;

// The larger of two ints; a value of another kind gives way to an int.
Value Larger(const Value& ours, const Value& theirs, const Value*) {
  const int* a = std::get_if<int>(&ours);
  const int* b = std::get_if<int>(&theirs);
  if (a && b) return std::max(*a, *b);
  return a ? ours : theirs;
}

// This game's value, unless another game changed the file's since this one
// read it: then the larger ("LevelComplete" goes back to 3 when this game
// wins level 3 again, but not below what another game has just won).
Value OursUnlessBothChanged(const Value& ours, const Value& theirs, const Value* before) {
  if (before && theirs == *before) return ours;
  return Larger(ours, theirs, before);
}

[[maybe_unused]] const bool kRulesSet = (ProgressSave::SetMergeRules(), true);

}  // namespace

std::string ProgressSave::MergeData(const std::string& ours, const std::string& theirs) {
  auto a = Records(ours);
  auto b = Records(theirs);
  if (!a || !b) return a || !b ? ours : theirs;
  std::string out;
  for (size_t i = 0; i < a->size(); ++i) {
    Player p = (*a)[i];
    const Player& q = (*b)[i];
    p.Locked = p.Locked && q.Locked;  // nothing locks a level again
    p.Stars = std::max(p.Stars, q.Stars);
    p.HightScore = std::max(p.HightScore, q.HightScore);
    out += p.ToSaveString();
  }
  return out;
}

void ProgressSave::SetMergeRules() {
  engine::PlayerPrefs::SetMergeRule(PrefKeys::DATA.key,
                                    [](const Value& ours, const Value& theirs, const Value*) {
                                      const auto* a = std::get_if<std::string>(&ours);
                                      const auto* b = std::get_if<std::string>(&theirs);
                                      if (!a || !b) return a ? ours : theirs;
                                      return Value(MergeData(*a, *b));
                                    });
  engine::PlayerPrefs::SetMergeRule(PrefKeys::LEVEL_COMPLETE.key, OursUnlessBothChanged);
  engine::PlayerPrefs::SetMergeRule(PrefKeys::CLASSIC_HISCORE.key, Larger);
}

bool ProgressSave::NotSaved() {
  return failed_ && engine::PlayerPrefs::writeCount() == failedAtWrite_;
}
