#pragma once
// UI of the shell services for the scene builders: the music and sound switch
// buttons, and a screen's switches with its rate prompt.
#include <functional>

#include "engine/Math.h"
#include "engine/UI.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
class SoundMusicButtonControll;

namespace scenes {

// Two round switch buttons, "MusicButton" and "SoundButton", centred at the
// given points of `parent`: a tap flips the switch at once and shows its icon.
void BuildAudioSwitchButtons(engine::World& w, engine::GameObject* parent, engine::Vec2 musicPos,
                             engine::Vec2 soundPos, float size = 64);

// A round "ShareButton" centred at `pos` in `parent`; a tap plays the click and
// runs `share` (e.g. a share with the chooser).
void BuildShareButton(engine::World& w, engine::GameObject* parent, engine::Vec2 pos, float size,
                      std::function<void()> share);

// The play scene's share button: the play controller's share with the chooser.
void BuildPlayShareButton(engine::World& w, engine::GameObject* parent, engine::Vec2 pos,
                          float size = 56);

// A screen's switches and rate prompt on `canvas`: the switch buttons at the
// given points (anchored at `anchor`), the hidden prompt "RateUsMenu" with its
// "RateButton" and "RateLaterButton", and the component that runs them.
SoundMusicButtonControll* BuildSoundMusicButtons(engine::World& w, engine::GameObject* canvas,
                                                 engine::RectTransform::Anchor anchor,
                                                 engine::Vec2 musicPos, engine::Vec2 soundPos,
                                                 float size = 64);

// The rate prompt alone, for a screen that has its own switch buttons: the
// controller shows the stored switches on `musicIcon` and `soundIcon`.
SoundMusicButtonControll* BuildRatePrompt(engine::World& w, engine::GameObject* canvas,
                                          engine::Image* musicIcon, engine::Image* soundIcon);

}  // namespace scenes
