// The effects' part of the play scene: the effect spawner with its three
// layers and thirteen effect templates, the red flash overlay, and the sound
// and music players.
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "level/Glass.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlayScene.h"
#include "shell/AdController.h"
#include "shell/MusicController.h"
#include "shell/SoundController.h"

namespace scenes {
namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::ClipPtr;
using engine::GameObject;

constexpr int kEffectOrder = PlaySceneParts::ORDER_EFFECT;
constexpr int kMarkOrder = PlaySceneParts::ORDER_JEWEL + 1;  // marks drawn on their jewel
constexpr int kGlowOrder = PlaySceneParts::ORDER_JEWEL - 1;  // a glow shines behind its jewel

std::string Art(const std::string& file) {
  return "art/effects/" + file;
}

// A picture child named "Picture" (the first child of most effects).
GameObject* AddPicture(engine::World& w, GameObject* owner, const std::string& file, float width,
                       float height, int order, engine::Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* pic = w.CreateObject("Picture", owner);
  auto* sr = pic->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Get(Art(file), width, height, pivot);
  sr->sortingOrder = order;
  return pic;
}

// A clip that plays by itself whenever its object is switched on.
ClipPtr AutoClip(GameObject* obj, const std::string& name, engine::WrapMode wrap) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->wrapMode = wrap;
  auto* anim = obj->AddComponent<engine::Animation>();
  anim->clip = clip;
  anim->playAutomatically = true;
  anim->AddClip(clip, name);
  return clip;
}

void Fade(AnimationClip& c, const std::string& path, float t0, float t1) {
  c.SetCurve(path, "m_Color.a", AnimationCurve{{{0, 1}, {t0, 1}, {t1, 0}}});
}

void Grow(AnimationClip& c, const std::string& path, float t0, float s0, float t1, float s1) {
  c.SetCurve(path, "localScale.x", AnimationCurve::Linear(t0, s0, t1, s1));
  c.SetCurve(path, "localScale.y", AnimationCurve::Linear(t0, s0, t1, s1));
}

// 0: the crash piece of one cell: a burst of sparks that grows and fades,
// replayed each time the piece is switched off and on again.
GameObject* JewelCrashTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("JewelCrash");
  GameObject* pic = AddPicture(w, t, "crash.svg", 1.3f, 1.3f, kEffectOrder);
  pic->GetComponent<engine::SpriteRenderer>()->color = {1, 0.9f, 0.62f, 1};  // warm sparks
  auto clip = AutoClip(pic, "Crash", engine::WrapMode::Once);
  Grow(*clip, "", 0, 0.5f, 0.35f, 1.35f);
  Fade(*clip, "", 0.1f, 0.35f);
  clip->SetCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.35f, 40));
  return t;
}

// 1: the explosion of a bomb: grows over the 3 x 3 block and fades.
GameObject* BoomTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("Boom");
  GameObject* pic = AddPicture(w, t, "explosion.svg", 1, 1, kEffectOrder + 1);
  auto clip = AutoClip(pic, "Boom", engine::WrapMode::Once);
  clip->SetCurve("", "localScale.x", AnimationCurve{{{0, 0.4f}, {0.2f, 2.8f}, {0.5f, 3.4f}}});
  clip->SetCurve("", "localScale.y", AnimationCurve{{{0, 0.4f}, {0.2f, 2.8f}, {0.5f, 3.4f}}});
  Fade(*clip, "", 0.15f, 0.5f);
  return t;
}

// 2: the glow of a bomb jewel (pulses while the jewel lives); also the hit
// that flies to the boss.
GameObject* EnchantTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("Enchant");
  t->localPosition = {0, 0, 0.01f};
  GameObject* pic = AddPicture(w, t, "glow.svg", 1.35f, 1.35f, kGlowOrder);
  auto clip = AutoClip(pic, "Glow", engine::WrapMode::Loop);
  clip->SetCurve("", "localScale.x", AnimationCurve{{{0, 0.92f}, {0.5f, 1.12f}, {1, 0.92f}}});
  clip->SetCurve("", "localScale.y", AnimationCurve{{{0, 0.92f}, {0.5f, 1.12f}, {1, 0.92f}}});
  clip->SetCurve("", "m_Color.a", AnimationCurve{{{0, 0.65f}, {0.5f, 1}, {1, 0.65f}}});
  return t;
}

// 4: the points of one jewel, floating up and fading.
GameObject* ScoreTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("ScoreEff");
  t->localPosition = {0, 0, -3};
  GameObject* label = w.CreateObject("Text", t);
  auto* text = label->AddComponent<engine::TextMesh>();
  text->characterSize = 0.5f;
  text->color = {1, 0.93f, 0.45f, 1};
  text->sortingOrder = kEffectOrder + 4;
  auto clip = AutoClip(label, "Float", engine::WrapMode::Once);
  clip->SetCurve("", "localPosition.y", AnimationCurve{{{0, 0}, {0.5f, 0.7f}}});
  clip->SetCurve("", "m_Color.a", AnimationCurve{{{0, 1}, {0.3f, 1}, {0.5f, 0}}});
  Grow(*clip, "", 0, 0.7f, 0.12f, 1.1f);
  return t;
}

// 5: the mark of a bonus row power (turned 90° for a column power).
GameObject* ThunderRowTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("ThunderRow");
  t->localPosition = {0, 0, -0.01f};
  GameObject* pic = AddPicture(w, t, "thunder_mark.svg", 1, 1, kMarkOrder);
  auto clip = AutoClip(pic, "Flicker", engine::WrapMode::Loop);
  clip->SetCurve("", "m_Color.a", AnimationCurve{{{0, 1}, {0.4f, 0.6f}, {0.8f, 1}}});
  return t;
}

// 6: the lightning of a row power, sweeping out both ways from the power jewel
// (turned 90° for a column power).
GameObject* FireArrowTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("FireArrow");
  GameObject* right = AddPicture(w, t, "arrow.svg", 8, 1, kEffectOrder + 2, {1, 0.5f});
  right->name = "Right";
  GameObject* left = AddPicture(w, t, "arrow.svg", 8, 1, kEffectOrder + 2, {1, 0.5f});
  left->name = "Left";
  left->localEulerAngles = {0, 0, 180};
  auto clip = AutoClip(t, "Sweep", engine::WrapMode::Once);
  clip->SetCurve("Right", "localPosition.x", AnimationCurve{{{0, 0.5f}, {0.3f, 7.5f}}});
  clip->SetCurve("Left", "localPosition.x", AnimationCurve{{{0, -0.5f}, {0.3f, -7.5f}}});
  Fade(*clip, "Right", 0.2f, 0.4f);
  Fade(*clip, "Left", 0.2f, 0.4f);
  return t;
}

// 7: the clock mark of a time jewel: drawn over the whole jewel, the clock
// itself in its lower right corner.
GameObject* ClockTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("Clock");
  t->localPosition = {0, 0, -0.01f};
  GameObject* pic = AddPicture(w, t, "clock.svg", 1, 1, kMarkOrder);
  auto clip = AutoClip(pic, "Tick", engine::WrapMode::Loop);
  clip->SetCurve("", "m_Color.a", AnimationCurve{{{0, 1}, {0.6f, 0.7f}, {1.2f, 1}}});
  return t;
}

// 8: the star celebration (its clip "Startwin" is made when it is used).
GameObject* StarWinTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("StarWin");
  t->localPosition = {0, 0, -3};
  AddPicture(w, t, "star_win.svg", 1.4f, 1.4f, kEffectOrder + 5);
  return t;
}

// 9 and 10: ice and lock shards flying apart and fading.
GameObject* ShardsTemplate(engine::World& w, const std::string& name, const std::string& file) {
  GameObject* t = w.CreateTemplate(name);
  t->localPosition = {0, 0, -0.3f};
  GameObject* pic = AddPicture(w, t, file, 1.1f, 1.1f, kEffectOrder + 1);
  auto clip = AutoClip(pic, "Shatter", engine::WrapMode::Once);
  Grow(*clip, "", 0, 0.9f, 0.5f, 1.7f);
  Fade(*clip, "", 0.15f, 0.5f);
  clip->SetCurve("", "localPosition.y", AnimationCurve{{{0, 0}, {0.15f, 0.08f}, {0.5f, -0.25f}}});
  return t;
}

// 11: a bolt, pointing along +x with its head at the object's place.
GameObject* BoltTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("MGE");
  GameObject* pic = AddPicture(w, t, "bolt.svg", 2, 0.5f, kEffectOrder + 3, {0.9f, 0.5f});
  auto clip = AutoClip(pic, "Crackle", engine::WrapMode::Loop);
  clip->SetCurve("", "localScale.y",
                 AnimationCurve{{{0, 1}, {0.05f, 1.3f}, {0.1f, 0.8f}, {0.15f, 1}}});
  return t;
}

// 12: a mini star, spinning on its way to the star counter.
GameObject* MiniStarTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("MiniStar");
  GameObject* pic = AddPicture(w, t, "mini_star.svg", 0.55f, 0.55f, kEffectOrder + 4);
  auto clip = AutoClip(pic, "Spin", engine::WrapMode::Loop);
  clip->SetCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.8f, 360));
  return t;
}

GameObject* Layer(engine::World& w, const std::string& name) {
  GameObject* layer = w.CreateObject(name);
  layer->localPosition = {0, 0, 0};
  layer->localScale = {1, 1, 1};
  return layer;
}

}  // namespace

void BuildPlayEffects(engine::World& w, PlaySceneParts& parts) {
  // The sound and music players (kept from an earlier scene if one is there).
  w.CreateObject("Sound")->AddComponent<SoundController>();
  w.CreateObject("Music")->AddComponent<MusicController>();
  w.CreateObject("AdController")->AddComponent<AdController>();

  // The play information's component keeps the running score of the level.
  w.CreateObject("PLayerInfo")->AddComponent<PLayerInfo>();

  GameObject* obj = w.CreateObject("EffectSpawner");
  auto* fx = obj->AddComponent<EffectSpawner>();
  fx->parent = Layer(w, "Effects");
  fx->StarParents = Layer(w, "StarEffects");
  fx->JewelCrashParent = Layer(w, "JewelCrashEffects");
  fx->starsDestPos = w.CreateObject("StarsDestPos", fx->StarParents.get());

  engine::Camera* cam = parts.camera.get();
  const engine::Vec3 camPos = cam ? cam->gameObject()->position() : engine::Vec3{0, 0, -10};
  // what the window shows of the world (the view, and on a tall window the
  // bands above and below it)
  const engine::Vec2 shown = cam ? cam->shownHalfSize() : engine::Vec2{5 * 0.5625f, 5};
  const float halfH = shown.y, halfW = shown.x;

  // The energy bar's place (the bar itself is the HUD's, PlaySceneResults.cpp):
  // the bolts of the lightning strike start here, above the board.
  GameObject* energy = w.CreateObject("Energy", parts.UIParent.get());
  energy->SetPosition({camPos.x, camPos.y + halfH * 0.78f, 0});
  fx->Energy = energy;

  fx->EffectPrefabs.resize(EffectSpawner::PREFAB_COUNT);
  auto set = [&](int i, GameObject* t) { fx->EffectPrefabs[static_cast<size_t>(i)] = t; };
  set(EffectSpawner::PREFAB_JEWELCRASH, JewelCrashTemplate(w));
  set(EffectSpawner::PREFAB_BOOM, BoomTemplate(w));
  set(EffectSpawner::PREFAB_ENCHANT, EnchantTemplate(w));
  set(EffectSpawner::PREFAB_UNUSED, w.CreateTemplate("Unused"));
  set(EffectSpawner::PREFAB_SCORE, ScoreTemplate(w));
  set(EffectSpawner::PREFAB_THUNDERROW, ThunderRowTemplate(w));
  set(EffectSpawner::PREFAB_FIREARROW, FireArrowTemplate(w));
  set(EffectSpawner::PREFAB_CLOCK, ClockTemplate(w));
  set(EffectSpawner::PREFAB_STARWIN, StarWinTemplate(w));
  set(EffectSpawner::PREFAB_ICECRASH, ShardsTemplate(w, "IceCrash", "ice_shards.svg"));
  set(EffectSpawner::PREFAB_LOCKCRASH, ShardsTemplate(w, "LockCrash", "lock_shards.svg"));
  set(EffectSpawner::PREFAB_MGE, BoltTemplate(w));
  set(EffectSpawner::PREFAB_MINISTAR, MiniStarTemplate(w));
  // Mini stars and boss hits fly in front of the other effects.
  fx->flyingOrder = kEffectOrder + 6;

  // The red flash over the whole window: off until a match switches its
  // animation player on; the flash's end switches the player off again.
  GameObject* flash = w.CreateObject("RedGlass");
  flash->localPosition = {camPos.x, camPos.y, -5};
  auto* sr = flash->AddComponent<engine::SpriteRenderer>();
  // a soft glow: rasterised at half the window's size, drawn stretched
  sr->sprite =
      engine::Sprite::Get(Art("red_flash.svg"), halfW * 2.02f, halfH * 2.02f, {0.5f, 0.5f}, 0.5f);
  sr->sortingOrder = PlaySceneParts::ORDER_UI - 1;
  sr->color = {1, 1, 1, 0};
  auto flashClip = std::make_shared<AnimationClip>();
  flashClip->name = "RedFlash";
  flashClip->SetCurve("", "m_Color.a", AnimationCurve{{{0, 0}, {0.08f, 0.6f}, {0.4f, 0}}});
  flashClip->AddEvent(0.4f, "DisableAnimator");
  auto* anim = flash->AddComponent<engine::Animation>();
  anim->clip = flashClip;
  anim->AddClip(flashClip, flashClip->name);
  anim->playAutomatically = true;
  anim->set_enabled(false);
  flash->AddComponent<glass>()->amin = anim;
  fx->redglass = anim;
}

}  // namespace scenes
