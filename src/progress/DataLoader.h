#pragma once
// The map scene's loader: holds the progress list across scenes, the default
// progress of a new installation and its first-run seeding; in the map scene
// it also builds the 720 level buttons behind its loading panel and moves the
// level marker after a win.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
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

  // --- the map scene (set by the scene; without a button template the
  // loader only holds the progress) ---
  static constexpr size_t SPRITE_LOCKED = 0, SPRITE_OPEN = 1, SPRITE_DONE = 2, SPRITE_STAR = 3,
                          SPRITE_NOSTAR = 4;
  engine::Ref<engine::GameObject> map;        // the level button template
  engine::Ref<engine::GameObject> mapParent;  // the buttons' container, at the world origin
  std::vector<engine::Ref<engine::GameObject>> listmap;
  std::array<engine::Vec2, LEVEL_COUNT> mappos{};
  engine::Ref<engine::Image> processbar;
  engine::Ref<engine::GameObject> LoadingParent;
  engine::Ref<engine::CanvasGroup> fade;
  // [0] locked, [1] open not yet won, [2] completed, [3] full star, [4] empty star.
  std::array<engine::SpritePtr, 5> MapSprite;

  // Where the button of level index i (0 to 719) sits in its container.
  static engine::Vec2 ButtonPosition(int i);
  void FillMapPositions();
  // Makes the 720 buttons from the template, all in this one call.
  void BuildButtons();
  engine::Sequence MapButtonDrawer();
  // The marker's glide to button m, with its reset.
  void StarPointMove(int m);
  engine::Sequence StarPointReset();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
