/*
 * Moves the game between scenes. Each move into play first writes the mode and the player record
 * to PLayerInfo, then loads the scene, so both are in place before the load is asked for. One
 * instance outlives the scenes, and buttons reach it directly or by operation name through
 * OnMessage.
 */
#include "shell/ButtonActionController.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "progress/CameraMovement.h"
#include "progress/PLayerInfo.h"
#include "progress/PrefKeys.h"
#include "shell/AdLink.h"
#include "shell/AudioSwitches.h"
#include "shell/SoundLink.h"

namespace {
// 1 becomes 0, anything else becomes 1.
int Flip(IntPref key) {
  const int now = PrefKeys::Get(key) == 1 ? 0 : 1;
  PrefKeys::Set(key, now);
  return now;
}
}  // namespace

const std::array<std::string, 4>& ButtonActionController::DefaultButtonSprites() {
  static const std::array<std::string, 4> files = {"art/ui/music_on.svg", "art/ui/music_off.svg",
                                                   "art/ui/sound_on.svg", "art/ui/sound_off.svg"};
  return files;
}

void ButtonActionController::Awake() {
  // A later copy destroys its game object and returns before touching Click or the sprites.
  if (Click && Click.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Click = this;
  if (!gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
  // Fills just the empty slots, so pictures assigned before Awake are kept.
  for (size_t i = 0; i < ButtonSprite.size(); ++i)
    if (!ButtonSprite[i]) ButtonSprite[i] = engine::Sprite::Get(DefaultButtonSprites()[i]);
}

void ButtonActionController::OnDestroy() {
  if (Click.get() == this) Click.reset();
}

void ButtonActionController::ClickSound() {
  SoundLink::Click();
}

void ButtonActionController::LoadNow(const std::string& scene) {
  engine::World::Current().LoadScene(scene);
}

void ButtonActionController::ClassicScene(int level) {
  ClickSound();
  // The time scale belongs to the engine and not to a scene, so it is set back to 1 before the
  // next scene starts.
  engine::Time::setTimeScale(1);
  PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
  // Classic mode gets a fresh record holding just the level and stored best score, while
  // ArcadeScene hands on the caller's own record.
  auto record = std::make_shared<Player>();
  record->Level = level;
  record->HightScore = PrefKeys::Get(PrefKeys::CLASSIC_HISCORE);
  PLayerInfo::MapPlayer = record;
  LoadNow("PlayScene");
}

void ButtonActionController::ArcadeScene(std::shared_ptr<Player> player) {
  ClickSound();
  engine::Time::setTimeScale(1);
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  PLayerInfo::MapPlayer = std::move(player);
  if (AdLink::On()) {
    AdLink::HideTopBanner();
    AdLink::ShowAdmobInterstitial();
  }
  // The load waits for the coroutine, so this method returns with the old scene still current.
  StartCoroutine(GotoScreen("PlayScene"));
}

// `screen` is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the wait.
engine::Sequence ButtonActionController::GotoScreen(std::string screen) {
  co_await engine::WaitForSeconds(0);
  LoadNow(screen);
}

void ButtonActionController::SelectMap(int mode) {
  ClickSound();
  if (mode == 1)
    LoadNow("MapScene");
  else
    HomeScene();
  CameraMovement::StarPointMoveIndex = -1;
}

void ButtonActionController::HomeScene() {
  ClickSound();
  engine::Time::setTimeScale(1);
  if (AdLink::On()) AdLink::HideTopBanner();
  LoadNow("HomeScene");
}

void ButtonActionController::BackHomeScene() {
  ClickSound();
  engine::Time::setTimeScale(1);
  if (AdLink::On()) AdLink::HideTopBanner();
  if (AdLink::Exists()) AdLink::ShowAdmobInterstitial();
  LoadNow("HomeScene");
}

// With no button, or a target graphic that is not an Image, the icon is null and the switch still
// flips.
void ButtonActionController::BMusic(engine::Button* button) {
  // The switch applies at once and the button shows it.
  auto* icon = button ? dynamic_cast<engine::Image*>(button->targetGraphic.get()) : nullptr;
  shell::AudioSwitches::BMusic(icon);
}

void ButtonActionController::BSound(engine::Image* image) {
  shell::AudioSwitches::BSound(image);
}

void ButtonActionController::MoreGame(engine::Button*) {
  Flip(PrefKeys::MORE);
}

void ButtonActionController::Rate(engine::Button*) {
  Flip(PrefKeys::RATE);
}

// Operations carry no arguments, so "BMusic" and "BSound" flip their switch without an icon to
// update. An unknown name returns false.
bool ButtonActionController::OnMessage(std::string_view op) {
  if (op == "SelectMap")
    SelectMap(1);
  else if (op == "HomeScene")
    HomeScene();
  else if (op == "BackHomeScene")
    BackHomeScene();
  else if (op == "ClassicScene")
    ClassicScene(1);
  else if (op == "BMusic")
    BMusic();
  else if (op == "BSound")
    BSound();
  else if (op == "MoreGame")
    MoreGame();
  else if (op == "Rate")
    Rate();
  else
    return false;
  return true;
}
