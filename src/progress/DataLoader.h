#pragma once
// The map scene's loader: holds the progress list across scenes, the default
// progress of a new installation and its first-run seeding. The button
// building of the map scene is added to this component by the map screen.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "progress/Player.h"
#include "progress/PrefKeys.h"

class DataLoader : public engine::ComponentOf<DataLoader> {
 public:
  static constexpr int LEVEL_COUNT = 720;
  static inline const std::string KEY_DATA = PrefKeys::DATA.key;
  static inline const std::string KEY_FRISTTIME = PrefKeys::FIRST_TIME.key;
  static constexpr float STARMOVE_TIME = 1.0f;

  // The map scene's loader while that scene is loaded.
  static inline engine::Ref<DataLoader> Data;
  // The progress list: empty until the map scene loads it, then always
  // LEVEL_COUNT records; it outlives scene changes.
  static inline PlayerList MyData;
  // Level buttons react to touches.
  static inline bool enableclick = false;

  // The default progress text written on the first run.
  std::string datadefaut = DefaultText();

  // Level 1 open, every other level locked, no stars, best score 0, and the
  // level's background picture. 7921 characters.
  static const std::string& DefaultText();
  // The background picture of a level (1 to LEVEL_COUNT); fixed for the life
  // of the installation.
  static int DefaultBackground(int level);
  // The record a level has on a new installation.
  static Player DefaultRecord(int level);

  // Writes `defaultText` under "DATA" and sets "one" to 1 when "one" reads 0.
  // Saved progress already under "DATA" is never overwritten: then only the
  // marker is set. Returns true when the default progress was written.
  static bool SeedIfFirstRun(const std::string& defaultText = DefaultText());
  // Replaces MyData with a freshly loaded list.
  static void LoadProgress();

  void Awake() override;
  void OnDestroy() override;
};
