#pragma once
// The music and sound switches: stored as "MUSIC" and "SOUND" (1 is off,
// anything else on), applied by muting the lasting players, shown by the
// switch buttons' icons. The scene-changing controller's BMusic and BSound
// and the screens' switch buttons all come here, so a switch takes effect at
// once wherever it is flipped.
#include <array>

#include "engine/Sprite.h"

namespace engine {
class Image;
}

namespace shell {

struct AudioSwitches {
  // The switch icons: [0] music on, [1] music off, [2] sound on, [3] sound off
  // (those of ButtonActionController::Click when it exists).
  static const std::array<engine::SpritePtr, 4>& ButtonSprite();

  static bool MusicOn();
  static bool SoundOn();

  // Flips the music switch, stores it, mutes or unmutes the music now and
  // shows the new state on `icon` (if given).
  static void BMusic(engine::Image* icon);
  // The same for sound.
  static void BSound(engine::Image* icon);

  // Shows the stored states on the icons (either may be none) and applies
  // them to the players.
  static void Apply(engine::Image* musicIcon, engine::Image* soundIcon);
};

}  // namespace shell
