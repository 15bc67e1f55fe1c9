#pragma once
// The play information: which record is being played and in which mode. The
// static fields carry it from the map or home screen into the play scene and
// outlive scene changes; the play scene's component keeps the running score.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/BoardCodes.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progress/Player.h"
#include "progress/PrefKeys.h"

class PLayerInfo : public engine::ComponentOf<PLayerInfo> {
 public:
  // Values of MODE.
  static constexpr uint8_t MODE_CLASSIC = kModeClassic;
  static constexpr uint8_t MODE_LEVEL = kModeLevel;
  static inline const std::string KEY_CLASSIC_HISCORE = PrefKeys::CLASSIC_HISCORE.key;

  // The play scene's component while that scene is loaded.
  static inline engine::Ref<PLayerInfo> Info;
  // The record being played: in level mode the progress list's own record, in
  // classic mode a record made for the run.
  static inline std::shared_ptr<Player> MapPlayer;
  static inline uint8_t MODE = MODE_CLASSIC;
  // MapPlayer's background, taken when the play scene starts.
  static inline int BACKGROUND = 0;

  // Called when the play scene has started, with the level, the best score
  // and the score (0), for the score display's SetLevel / SetBest / SetScore.
  // Set by whoever owns the score display.
  static inline std::function<void(int level, int best, int score)> ShowScoreLabels;

  int Score = 0;  // the running score of the level
  // The level number drawn on the board. Plain text until the board's text
  // mesh exists; the play scene's UI shows this value.
  std::string textlv;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
