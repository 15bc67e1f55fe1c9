#pragma once
// The scene changer: one lasting object whose operations every screen's
// buttons and the level flow call to move between the home, map and play
// scenes. It also holds the pictures of the music and sound switches.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "progress/Player.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class ButtonActionController : public engine::ComponentOf<ButtonActionController> {
 public:
  // The lasting scene changer (the first one made; a later copy destroys itself).
  static inline engine::Ref<ButtonActionController> Click;

  // Switch pictures: [0] music on, [1] music off, [2] sound on, [3] sound off.
  std::array<engine::SpritePtr, 4> ButtonSprite;
  static const std::array<std::string, 4>& DefaultButtonSprites();

  // Classic mode from `level`, with the stored classic best score.
  void ClassicScene(int level);
  // Level mode with `player` (the progress list's record), interstitial first.
  void ArcadeScene(std::shared_ptr<Player> player);
  // Loads `screen` on a later frame.
  engine::Sequence GotoScreen(std::string screen);
  // 1: the map without a marker move; anything else: the home screen.
  void SelectMap(int mode);
  void HomeScene();
  // Home with an interstitial first.
  void BackHomeScene();
  // Flip the stored music switch; the music follows at once and the button's
  // picture shows it.
  void BMusic(engine::Button* button = nullptr);
  // Flip the stored sound switch; the sound follows at once and `image` shows it.
  void BSound(engine::Image* image = nullptr);
  void MoreGame(engine::Button* button = nullptr);
  void Rate(engine::Button* button = nullptr);

  void Awake() override;
  void OnDestroy() override;
  // "SelectMap" (level mode), "HomeScene", "BackHomeScene", "ClassicScene"
  // (level 1), "BMusic", "BSound", "MoreGame", "Rate".
  bool OnMessage(std::string_view operation) override;

 private:
  static void ClickSound();
  static void LoadNow(const std::string& scene);
};
