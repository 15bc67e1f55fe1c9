#pragma once
// The progress save after a won level, called once by the win panel after it
// has stored the new stars and best score into PLayerInfo::MapPlayer.
class ProgressSave {
 public:
  // In level mode, with L = MapPlayer's level: puts MapPlayer back at entry
  // L - 1 of DataLoader::MyData, unlocks level L + 1 (nothing after level
  // 720), writes all records under "DATA" and sets "LevelComplete" to L.
  // A progress list that was never loaded is loaded from the store first, so
  // the save cannot drop the other levels. Classic mode touches nothing.
  // Returns true when the progress was written.
  static bool SaveAfterWin();
};
