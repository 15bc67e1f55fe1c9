#include "progress/ProgressSave.h"

#include <algorithm>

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

bool ProgressSave::NotSaved() {
  return failed_ && engine::PlayerPrefs::writeCount() == failedAtWrite_;
}
