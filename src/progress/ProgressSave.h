#pragma once
// The progress save after a won level, called once by the win panel after it
// has stored the new stars and best score into PLayerInfo::MapPlayer.
#include <cstdint>
#include <string>

class ProgressSave {
 public:
  // In level mode, with L = MapPlayer's level: puts MapPlayer back at entry
  // L - 1 of DataLoader::MyData, unlocks level L + 1 (nothing after level
  // 720), writes all records under "DATA" and sets "LevelComplete" to L.
  // A progress list that was never loaded is loaded from the store first, so
  // the save cannot drop the other levels. Classic mode touches nothing.
  // Returns true when the progress reached the disk. When the store cannot be
  // written (a full disk, a read-only folder) the progress stays in memory,
  // the store tries again at its next save, and NotSaved() is true until then.
  static bool SaveAfterWin();
  // The last win's progress is only in memory: the result screen shows
  // NOTICE. Turns false once any later write of the store succeeds.
  static bool NotSaved();
  static constexpr const char* NOTICE = "Progress could not be saved";

  // Two games' progress made one, for a save that finds progress in the file
  // that another game wrote: each level keeps the more stars, the better score
  // and its unlock, "classichightscore" the larger value, and
  // "LevelComplete" this game's value unless another game changed it too
  // (then the larger). A "DATA" text that does not parse whole gives way to
  // the other one.
  static std::string MergeData(const std::string& ours, const std::string& theirs);
  static void SetMergeRules();

 private:
  static inline bool failed_ = false;
  static inline uint64_t failedAtWrite_ = 0;
};
