// The characters' part of the play scene: the level background picked by the
// level record, the boss figures with their backdrops, the hero figures on
// their ledge, the boss health bar, the boss popup and the cracked screen.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "level/BossIdentity.h"
#include "level/CrackedGlass.h"
#include "level/EffectSpawner.h"
#include "level/NormalPlayerProperties.h"
#include "level/SetBackground.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "scenes/PlayScene.h"
#include "shell/UiKit.h"

namespace scenes {
namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using A = engine::RectTransform::Anchor;
using Face = NormalPlayerProperties::FaceDirection;
using namespace ui;

// Drawing orders: behind the board, in front of the level background (-10).
constexpr int kBackdropOrder = -9;
constexpr int kSceneryOrder = -8;
constexpr int kFigureOrder = -6;

// Where the characters stand (their feet), above the board's top edge.
constexpr Vec3 kBossFeet{0, 3.3f, 0.5f};
constexpr float kBossScale = 0.82f;
constexpr Vec3 kHeroFeet{2.45f, 3.34f, 0.5f};
constexpr float kHeroScale = 1.12f;

struct BossSpec {
  const char* figure;
  const char* name;
  float breakTime;    // the attack's slam, seconds after it starts
  const char* halo;   // animated backdrop picture, or none
  const char* still;  // still backdrop picture, or none
};
constexpr BossSpec kBosses[] = {
    {"magmaw", "Magmaw the Molten", 0.5f, "halo_fire.svg", nullptr},
    {"frostfang", "Frostfang", 0.5f, "aurora.svg", nullptr},
    {"grimshade", "Grimshade the Hexer", 0.5f, nullptr, "tower.svg"},
    {"bogroot", "Bogroot", 0.5f, nullptr, "swamp.svg"},
};

struct HeroSpec {
  const char* figure;
  Face facing;  // as drawn
};
constexpr HeroSpec kHeroes[] = {
    {"pip", Face::Right},
    {"luma", Face::Left},
    {"bolt", Face::Forward},
    {"mossy", Face::Right},
};

std::string FigureArt(const std::string& file) {
  return "art/figures/" + file;
}

// A figure object at `feet`; its skeleton when the figure file reads well,
// else one log line and an empty object (the level plays without it).
GameObject* Figure(World& w, GameObject* parent, const std::string& figure, Vec3 feet, float scale,
                   const std::string& startAnimation) {
  GameObject* obj = w.CreateObject(figure, parent);
  obj->localPosition = feet;
  std::string path = "figures/" + figure + ".json";
  std::string fault;
  auto data = engine::SkeletonData::Load(path, &fault);
  if (!data) {
    engine::Debug::Warning("Figure " + path + ": " + fault + "; the level plays without it");
    return obj;
  }
  auto* skel = obj->AddComponent<engine::SkeletonAnimation>();
  skel->skeletonData = data;
  skel->sortingOrder = kFigureOrder;
  skel->startAnimation = startAnimation;
  skel->Build();
  skel->skeleton().scaleX = scale;
  skel->skeleton().scaleY = scale;
  skel->Advance(0);
  return obj;
}

GameObject* Picture(World& w, GameObject* parent, const std::string& name, const std::string& path,
                    float width, float height, Vec3 at, int order) {
  GameObject* obj = w.CreateObject(name, parent);
  obj->localPosition = at;
  auto* sr = obj->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Get(path, width, height);
  sr->sortingOrder = order;
  return obj;
}

// A still picture at the shape its SVG gives (its width and height), one unit wide.
engine::SpritePtr Portrait(const std::string& path) {
  auto text = engine::Resources::LoadText(path);
  if (!text) return nullptr;
  float w = 1, h = 1;
  auto number = [&](const char* attr, float& out) {
    size_t at = text->find(attr);
    if (at != std::string::npos) out = std::strtof(text->c_str() + at + std::strlen(attr), nullptr);
  };
  number("width=\"", w);
  number("height=\"", h);
  if (!(w > 0 && w < 1e6f) || !(h > 0 && h < 1e6f)) w = h = 1;  // nan, inf: a square
  return engine::Sprite::Get(path, 1, h / w);
}

// A clip that loops by itself while its object is on.
void LoopClip(GameObject* obj, const std::string& name,
              std::initializer_list<std::pair<const char*, std::vector<engine::Keyframe>>> curves) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->wrapMode = engine::WrapMode::Loop;
  for (auto& [prop, keys] : curves) clip->SetCurve("", prop, AnimationCurve{keys});
  auto* anim = obj->AddComponent<engine::Animation>();
  anim->clip = clip;
  anim->AddClip(clip, name);
  anim->playAutomatically = true;
}

// The boss health bar at the top of the screen: a heart, the bar filling as
// the boss loses health, and the health left as a number.
void HealthBar(World& w, EffectSpawner* fx, GameController* gc, Timer* timer) {
  auto* canvasObj = w.CreateObject("HealthCanvas");
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 1;  // raised above the boss popup while it is open
  if (timer) timer->healthCanvas = canvas;
  auto* bar = UIObject(w, "HealthBar", canvasObj, A::TopRight, {-10, -190}, {168, 28});
  auto* back = bar->AddComponent<engine::Image>();
  back->sprite = engine::Sprite::Get(FigureArt("ui/health_back.svg"), 3.2f, 0.44f);
  back->raycastTarget = false;
  auto* area = UIObject(w, "FillArea", bar, A::StretchAll, {0, 0}, {-14, -12});
  auto* full = UIObject(w, "Health", area, A::StretchAll, {0, 0}, {0, 0});
  auto* himg = full->AddComponent<engine::Image>();
  himg->sprite = engine::Sprite::Get(FigureArt("ui/health_fill.svg"), 3.0f, 0.3f);
  himg->raycastTarget = false;
  // the slider's value is the damage done: it darkens the bar from the left
  auto* drained = UIObject(w, "Fill", area, A::StretchAll, {0, 0}, {0, 0});
  auto* dimg = drained->AddComponent<engine::Image>();
  dimg->color = {0.1f, 0.04f, 0.16f, 0.92f};
  dimg->cornerRadius = 10;
  dimg->raycastTarget = false;
  auto* slider = bar->AddComponent<engine::Slider>();
  slider->interactable = false;
  slider->fillRect = drained->GetComponent<engine::RectTransform>();
  slider->SetValue(0);
  auto* heart = UIObject(w, "Heart", bar, A::Left, {-4, 0}, {40, 38});
  heart->AddComponent<engine::Image>()->sprite =
      engine::Sprite::Get(FigureArt("ui/heart.svg"), 0.6f, 0.56f);
  heart->GetComponent<engine::Image>()->raycastTarget = false;
  auto* textObj = UIObject(w, "HealthText", bar, A::StretchAll, {0, 1}, {0, 0});
  auto* text = Label(w, textObj, "0", 22, {1, 0.97f, 0.9f, 1});
  text->shadowColor = {0.2f, 0.02f, 0.1f, 0.8f};
  text->raycastTarget = false;
  canvasObj->SetActive(false);
  fx->sliderObject = canvasObj;
  if (gc) {
    gc->healthSlider = bar;
    gc->healthBarText = text->gameObject();
  }
}

// The boss popup over the board: the boss's name, its health and the button
// that starts the fight. Its dimmed screen takes every touch.
void BossPopup(World& w, EffectSpawner* fx, Timer* timer) {
  auto* canvasObj = w.CreateObject("BossPopupCanvas");
  canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 4;  // under the raised time and health
  auto* root = UIObject(w, "BossLevelPopup", canvasObj, A::StretchAll, {0, 0}, {0, 0});
  Panel(root, {0.03f, 0.01f, 0.1f, 0.5f}, 0);
  auto* card = UIObject(w, "Card", root, A::Center, {0, -30}, {380, 420});
  Panel(card, {0.16f, 0.08f, 0.32f, 0.96f}, 28);
  auto* rim = UIObject(w, "Rim", card, A::StretchAll, {0, 0}, {-14, -14});
  Panel(rim, {0.95f, 0.78f, 0.36f, 0.16f}, 22)->raycastTarget = false;
  auto* ribbon = UIObject(w, "Ribbon", card, A::Top, {0, 6}, {300, 70});
  auto* rimg = ribbon->AddComponent<engine::Image>();
  rimg->sprite = engine::Sprite::Get(FigureArt("ui/ribbon.svg"), 2, 0.8f);
  rimg->raycastTarget = false;
  Label(w, ribbon, "Boss Battle!", 30, {0.45f, 0.16f, 0.05f, 1})->raycastTarget = false;
  // the boss's face in a glowing round frame
  auto* frame = UIObject(w, "PortraitFrame", card, A::Center, {0, 92}, {124, 124});
  Panel(frame, {0.95f, 0.78f, 0.36f, 0.9f}, 62)->raycastTarget = false;
  auto* inner = UIObject(w, "PortraitBack", frame, A::StretchAll, {0, 0}, {-10, -10});
  Panel(inner, {0.3f, 0.12f, 0.42f, 1}, 57)->raycastTarget = false;
  auto* face = UIObject(w, "Portrait", frame, A::Center, {0, 4}, {104, 104});
  auto* portrait = face->AddComponent<engine::Image>();
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  auto* nameObj = UIObject(w, "BossName", card, A::Center, {0, 4}, {360, 50});
  auto* name = Label(w, nameObj, "", 32, {1, 0.88f, 0.5f, 1});
  name->shadowColor = {0.05f, 0.01f, 0.12f, 0.8f};
  auto* healthObj = UIObject(w, "BossHealth", card, A::Center, {0, -38}, {360, 40});
  auto* health = Label(w, healthObj, "", 24, {1, 0.62f, 0.62f, 1});
  auto* lineObj = UIObject(w, "Line", card, A::Center, {0, -80}, {340, 50});
  Label(w, lineObj, "Every jewel you match strikes a blow.", 19, {0.92f, 0.9f, 1, 1});
  auto* b =
      MakeButton(w, card, "FightButton", "Fight!", {0, -150}, {200, 60}, {0.85f, 0.25f, 0.3f, 1});
  b->target = fx->gameObject();
  b->operation = "HideBossLevelInfo";
  root->SetActive(false);
  fx->BossLevelPopup = root;
  if (timer) timer->BossPopup = root;  // the timer reports the panels that are shown
  fx->bossPopupName = name;
  fx->bossPopupHealth = health;
  fx->bossPopupPortrait = portrait;
}

// The cracked screen: a holder canvas over everything but the result panels,
// with the overlay picture that takes no touches.
GameObject* CrackOverlay(World& w) {
  auto* holder = w.CreateObject("CrackHolder");
  holder->AddComponent<engine::Canvas>()->sortingOrder = 26;
  auto* overlay = UIObject(w, "CrackedGlass", holder, A::StretchAll, {0, 0}, {0, 0});
  auto* img = overlay->AddComponent<engine::Image>();
  img->raycastTarget = false;
  auto* crack = overlay->AddComponent<CrackedGlass>();
  for (int i = 0; i < 4; ++i)
    crack->CrackedGlasses.push_back(
        engine::Sprite::Get(FigureArt("cracks/crack" + std::to_string(i) + ".svg"), 4.8f, 8.0f));
  overlay->SetActive(false);
  holder->SetActive(false);
  return overlay;
}

}  // namespace

void BuildPlayCharacters(World& w, PlaySceneParts& parts) {
  GameObject* fxObj = w.FindObject("EffectSpawner");
  auto* fx = fxObj ? fxObj->GetComponent<EffectSpawner>() : nullptr;
  if (!fx) return;
  GameObject* gcObj = w.FindObject("GameController");
  auto* gc = gcObj ? gcObj->GetComponent<GameController>() : nullptr;

  // the level background, by the record's Background
  if (GameObject* bg = w.FindObject("Background"))
    if (auto* sr = bg->GetComponent<engine::SpriteRenderer>()) {
      float bw = sr->sprite ? sr->sprite->width : 9, bh = sr->sprite ? sr->sprite->height : 15;
      auto* set = bg->AddComponent<SetBackground>();
      for (int i = 0; i < 4; ++i)
        set->Background.push_back(
            engine::Sprite::Get("art/backgrounds/bg" + std::to_string(i) + ".svg", bw, bh));
    }

  GameObject* root = w.CreateObject("Characters");
  GameObject* crack = CrackOverlay(w);

  // bosses and their backdrops
  GameObject* still = Picture(w, root, "StaticBackground", FigureArt("backdrops/tower.svg"), 10.4f,
                              4.2f, {0, 4.3f, 1}, kBackdropOrder);
  still->SetActive(false);
  for (const BossSpec& spec : kBosses) {
    GameObject* boss = Figure(w, root, spec.figure, kBossFeet, kBossScale, "idle");
    auto* id = boss->AddComponent<BossIdentity>();
    id->bossName = spec.name;
    id->portrait = Portrait(FigureArt(std::string(spec.figure) + "/portrait.svg"));
    id->BreakTime = spec.breakTime;
    id->CrackedGlass = crack;
    id->AnimatedBG = spec.halo != nullptr;
    if (spec.halo) {
      bool turning = std::string(spec.halo) == "halo_fire.svg";
      GameObject* top = turning ? Picture(w, root, std::string("Backdrop_") + spec.figure,
                                          FigureArt(std::string("backdrops/") + spec.halo), 3.4f,
                                          3.4f, {0, 4.3f, 1}, kBackdropOrder)
                                : Picture(w, root, std::string("Backdrop_") + spec.figure,
                                          FigureArt(std::string("backdrops/") + spec.halo), 10.4f,
                                          3.8f, {0, 4.45f, 1}, kBackdropOrder);
      // backdrops drift rather than turn or grow: cheap to draw every frame
      if (turning)
        LoopClip(top, "Drift", {{"localPosition.y", {{0, 4.3f}, {2, 4.42f}, {4, 4.3f}}}});
      else
        LoopClip(top, "Sway", {{"localPosition.x", {{0, 0}, {3, 0.35f}, {6, 0}}}});
      top->SetActive(false);
      id->TopBackground = top;
    } else {
      id->staticBackgroundObject = still;
      id->backgrondSprite =
          engine::Sprite::Get(FigureArt(std::string("backdrops/") + spec.still), 10.4f, 4.2f);
    }
    boss->SetActive(false);
    fx->BossPlayers.emplace_back(boss);
  }

  // heroes and their ledge
  GameObject* heroes = w.CreateObject("NormalPlayers", root);
  GameObject* mark = w.CreateObject("Position1", heroes);
  mark->localPosition = kHeroFeet;
  fx->position1 = mark;
  GameObject* scenery = w.CreateObject("StaticNormal", root);
  Picture(w, scenery, "Ledge", FigureArt("backdrops/ledge.svg"), 2.2f, 1.2f,
          {kHeroFeet.x, kHeroFeet.y - 0.2f, 0.8f}, kSceneryOrder);
  scenery->SetActive(false);
  fx->staticNormal1 = scenery;
  for (const HeroSpec& spec : kHeroes) {
    GameObject* hero = Figure(w, heroes, spec.figure, kHeroFeet, kHeroScale, "idle");
    auto* props = hero->AddComponent<NormalPlayerProperties>();
    props->direction = spec.facing;
    props->idle = "idle";
    props->matchMovement = "cheer";
    hero->SetActive(false);
    fx->NormalPlayers.emplace_back(hero);
  }
  heroes->SetActive(false);
  fx->NormalPlayersParent = heroes;

  HealthBar(w, fx, gc, parts.timer.get());
  BossPopup(w, fx, parts.timer.get());
}

}  // namespace scenes
