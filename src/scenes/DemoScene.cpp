// The "Demo" scene: the presentation layer on show before the game's scenes
// exist, and a place to try it by hand. Not reachable from the game's menus.
//
// World: the play background, a board panel with a 7 x 3 block of jewels (tap
// one and it bounces), a spinning multi-colour jewel, a jewel that changes
// colour through a clip event, a text mesh. UI: a title, a bounce button with
// a tap counter, a music switch, a time-scale slider (0 freezes every clip)
// and a scroll view of levels.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "shell/UiKit.h"

namespace scenes {
namespace {

using namespace engine;
using namespace ui;

std::string JewelPath(int i) {
  return "art/jewels/jewel" + std::to_string(i) + ".svg";
}

// One squash and stretch of 0.4 s: x swells to 1.28 while y sinks to 0.8, then the two swap over
// more mildly at 0.26 s. Both end at 1, so a finished bounce leaves the jewel at its own size.
ClipPtr BounceClip() {
  auto c = std::make_shared<AnimationClip>();
  c->SetCurve("", "localScale.x", {{{0, 1}, {0.12f, 1.28f}, {0.26f, 0.9f}, {0.4f, 1}}});
  c->SetCurve("", "localScale.y", {{{0, 1}, {0.12f, 0.8f}, {0.26f, 1.1f}, {0.4f, 1}}});
  return c;
}

// Swells from 1 to 1.1 and back in 1.2 s; the first and last keys are equal, so the loop has no
// visible jump.
ClipPtr PulseClip() {
  auto c = std::make_shared<AnimationClip>();
  c->SetCurve("", "localScale.x", {{{0, 1}, {0.6f, 1.1f}, {1.2f, 1}}});
  c->SetCurve("", "localScale.y", {{{0, 1}, {0.6f, 1.1f}, {1.2f, 1}}});
  c->wrapMode = WrapMode::Loop;
  return c;
}

// A full turn in 4 s, 90 degrees a second at an even rate. The end, -360, is the same orientation
// as 0, which hides the restart of the loop.
ClipPtr SpinClip() {
  auto c = std::make_shared<AnimationClip>();
  c->SetCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 4, -360));
  c->wrapMode = WrapMode::Loop;
  return c;
}

// Fades the child picture out, swaps its colour half way (a clip event), fades in.
ClipPtr CycleClip() {
  // The clip is played on the parent object and its curves name the child "pic"; the child must
  // keep that name in BuildDemo or the curves find nothing to move.
  auto c = std::make_shared<AnimationClip>();
  c->SetCurve("pic", "m_Color.a", {{{0, 1}, {0.55f, 1}, {0.75f, 0.1f}, {0.95f, 1}, {1.5f, 1}}});
  c->SetCurve("pic", "localScale.x", {{{0, 1}, {0.55f, 1}, {0.75f, 0.6f}, {0.95f, 1}, {1.5f, 1}}});
  c->SetCurve("pic", "localScale.y", {{{0, 1}, {0.55f, 1}, {0.75f, 0.6f}, {0.95f, 1}, {1.5f, 1}}});
  // Sent at the moment the picture is faintest (alpha 0.1) and smallest (0.6), so the change of
  // sprite goes almost unseen. The name must match the one DemoColourCycle::OnMessage compares
  // with.
  c->AddEvent(0.75f, "NextColour");
  c->wrapMode = WrapMode::Loop;
  return c;
}

// The jewel whose colour a clip event changes.
class DemoColourCycle : public ComponentOf<DemoColourCycle> {
 public:
  Ref<SpriteRenderer> picture;
  int colour = 0;
  bool OnMessage(std::string_view op) override {
    if (op != "NextColour") return false;
    // Steps through jewel0 to jewel6 and wraps back to 0. The start value 0 agrees with the
    // picture BuildDemo gives the child first.
    colour = (colour + 1) % 7;
    if (picture) picture->sprite = Sprite::Get(JewelPath(colour), 0.9f, 0.9f);
    return true;
  }
};

// Taps on the jewels (unless the UI takes them) and the UI's operations.
class DemoController : public ComponentOf<DemoController> {
 public:
  std::vector<Ref<Animation>> jewels;
  Ref<Text> counter, timeLabel, musicLabel;
  Ref<AudioSource> sound, music;
  AudioClipPtr click, crash;
  int taps = 0;

  void Update() override {
    if (!Input::GetMouseButtonDown()) return;
    // Null means no collider was hit, and the tap is dropped. The bounce is looked up on the
    // object that holds the collider, so a jewel's Animation must sit on that same object.
    if (Collider2D* hit = UI::OverlapPointer()) {
      if (auto* a = hit->gameObject()->GetComponent<Animation>()) a->Play("bounce");
      if (sound) sound->PlayOneShot(crash);
    }
  }

  void BounceAll() {
    ++taps;
    if (counter) counter->text = "Bounce! (" + std::to_string(taps) + ")";
    for (auto& j : jewels)
      if (j) j->Play("bounce");
    if (sound) sound->PlayOneShot(click);
  }

  void ToggleMusic() {
    if (!music) return;
    music->mute = !music->mute;
    if (musicLabel) musicLabel->text = music->mute ? "Music: off" : "Music: on";
    if (sound) sound->PlayOneShot(click);
  }

  void SetTimeScale(float v) {
    Time::setTimeScale(v);
    // 48 characters are ample for the slider's range of 0 to 2 ("Time scale 2.00" takes 15), and
    // snprintf cuts a longer text instead of overrunning the buffer.
    char buf[48];
    std::snprintf(buf, sizeof buf, "Time scale %.2f", static_cast<double>(v));
    if (timeLabel) timeLabel->text = buf;
  }

  // The time scale is global and outlives this scene: with the slider left at 0, the next scene
  // would start frozen unless this put it back.
  void OnDestroy() override { Time::setTimeScale(1); }
};

// Builds the world, then the sound, then the UI. The controller is made before them, because the
// later parts store their references in it and the UI callbacks use it.
void BuildDemo(World& w) {
  auto* cam = w.CreateObject("Main Camera");
  cam->localPosition = {0, 0, -10};
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = {0.04f, 0.03f, 0.12f, 1};

  auto* ctl = w.CreateObject("Demo")->AddComponent<DemoController>();

  // --- world ---
  auto* bg = w.CreateObject("Background");
  bg->localPosition = {0, 0, 10};
  auto* bgr = bg->AddComponent<SpriteRenderer>();
  bgr->sprite = Sprite::Get("art/ui/background_play.svg", 6.0f, 10.0f);
  bgr->sortingOrder = -10;

  auto* board = w.CreateObject("Board");
  board->localPosition = {0, 1.75f, 5};
  auto* back = w.CreateObject("BoardBack", board);
  auto* backr = back->AddComponent<SpriteRenderer>();
  backr->sprite = Sprite::Get("art/ui/board_back.svg", 5.9f, 2.65f);
  backr->sortingOrder = -5;

  ClipPtr bounce = BounceClip();
  const float cell = 0.8f;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < kBoardWidth; ++x) {
      auto* j = w.CreateObject("Jewel", board);
      // Offsets count from column 3 and row 1, which land on the board's centre: x 0 gives -2.4
      // and y 2 gives 0.8.
      j->localPosition = {(x - 3) * cell, (y - 1) * cell, -1};
      auto* sr = j->AddComponent<SpriteRenderer>();
      // Colours step by 3 along a row and by 2 up a column, modulo 7, so jewels side by side
      // differ. The middle one gets 1 more: 9 + 2 + 1 = 12, colour 5, between neighbours of
      // colours 1, 0, 2 and 6.
      sr->sprite =
          Sprite::Get(JewelPath((x * 3 + y * 2 + (x == 3 && y == 1 ? 1 : 0)) % 7), 0.74f, 0.74f);
      // The diameter of 0.76 is a little more than the 0.74 picture and less than the 0.8 cell, so
      // a tap at the very edge counts and neighbouring circles do not overlap.
      j->AddComponent<CircleCollider2D>()->radius = 0.38f;
      auto* a = j->AddComponent<Animation>();
      a->AddClip(bounce, "bounce");
      // The middle jewel alone also gets an idle pulse, set as its default clip so that it starts
      // without a tap.
      if (x == 3 && y == 1) {
        a->AddClip(PulseClip(), "Idle");
        a->clip = a->GetClip("Idle");
        a->playAutomatically = true;
      }
      ctl->jewels.emplace_back(a);
    }

  auto* multi = w.CreateObject("Multi");
  multi->localPosition = {-1.9f, -0.05f, 0};
  multi->AddComponent<SpriteRenderer>()->sprite =
      Sprite::Get("art/jewels/jewel_multi.svg", 1.1f, 1.1f);
  auto* spin = multi->AddComponent<Animation>();
  spin->AddClip(SpinClip(), "Spin");
  spin->clip = spin->GetClip("Spin");
  spin->playAutomatically = true;

  auto* cyc = w.CreateObject("Cycler");
  cyc->localPosition = {1.9f, -0.05f, 0};
  auto* pic = w.CreateObject("pic", cyc);
  auto* picr = pic->AddComponent<SpriteRenderer>();
  picr->sprite = Sprite::Get(JewelPath(0), 0.9f, 0.9f);
  auto* cc = cyc->AddComponent<DemoColourCycle>();
  cc->picture = picr;
  auto* ca = cyc->AddComponent<Animation>();
  ca->AddClip(CycleClip(), "Cycle");
  ca->clip = ca->GetClip("Cycle");
  ca->playAutomatically = true;

  auto* star = w.CreateObject("Star");
  star->localPosition = {0, -0.05f, 0};
  star->AddComponent<SpriteRenderer>()->sprite = Sprite::Get("art/jewels/star.svg", 0.9f, 0.9f);

  auto* level = w.CreateObject("LevelText");
  level->localPosition = {0, 3.4f, 0};
  auto* tm = level->AddComponent<TextMesh>();
  tm->text = "Level 12";
  tm->characterSize = 0.48f;
  tm->color = {1, 0.9f, 0.55f, 1};
  tm->sortingOrder = 5;

  // --- sound ---
  auto* soundObj = w.CreateObject("Sound");
  ctl->sound = soundObj->AddComponent<AudioSource>();
  ctl->click = AudioClip::Load("sounds/click.wav");
  ctl->crash = AudioClip::Load("sounds/jewel_crash.wav");
  auto* musicObj = w.CreateObject("Music");
  auto* music = musicObj->AddComponent<AudioSource>();
  music->clip = AudioClip::Load("sounds/music_menu.ogg");
  music->loop = true;
  music->volume = 0.5f;
  music->playOnAwake = true;
  ctl->music = music;

  // --- UI ---
  using A = RectTransform::Anchor;
  auto* canvasObj = w.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>()->sortingOrder = 1;

  auto* title = UIObject(w, "Title", canvasObj, A::Top, {0, -18}, {460, 64});
  Text* tt = Label(w, title, "Pelmora", 50, {1, 0.93f, 0.62f, 1});
  tt->shadowColor = {0.25f, 0.05f, 0.35f, 0.9f};
  tt->shadowOffset = {0, -4};
  auto* sub = UIObject(w, "Subtitle", canvasObj, A::Top, {0, -78}, {460, 26});
  Label(w, sub, "engine demo: tap a jewel, drag the list", 18, {0.8f, 0.78f, 1, 0.85f});

  auto* controls = UIObject(w, "Controls", canvasObj, A::Center, {0, -121}, {448, 130});
  Panel(controls, {0.09f, 0.06f, 0.24f, 0.82f}, 22);

  Text* musicLabel = nullptr;
  Text* bounceLabel = nullptr;
  Button* bounceBtn = MakeButton(w, controls, "BounceButton", "Bounce!", {-112, 26}, {196, 56},
                                 {0.93f, 0.36f, 0.55f, 1}, &bounceLabel);
  ctl->counter = bounceLabel;
  // The callbacks hold a Ref and test it, so a press or a slider move after the controller is gone
  // does nothing instead of using a dead pointer.
  Ref<DemoController> ctlRef(ctl);
  bounceBtn->onClick = [ctlRef] {
    if (ctlRef) ctlRef->BounceAll();
  };
  Button* musicBtn = MakeButton(w, controls, "MusicButton", "Music: on", {112, 26}, {196, 56},
                                {0.3f, 0.55f, 0.95f, 1}, &musicLabel);
  musicBtn->target = ctl->gameObject();
  musicBtn->operation = "ToggleMusic";
  ctl->musicLabel = musicLabel;

  auto* timeObj = UIObject(w, "TimeLabel", controls, A::BottomLeft, {18, 18}, {150, 30});
  // Written by hand to match the slider's starting value of 1, because the slider's callback is
  // attached only after that value is set.
  ctl->timeLabel =
      Label(w, timeObj, "Time scale 1.00", 18, {1, 1, 1, 0.85f}, TextAnchor::MiddleLeft);

  // slider: background track, fill, handle
  auto* sliderObj = UIObject(w, "TimeSlider", controls, A::BottomRight, {-22, 18}, {250, 30});
  auto* track = UIObject(w, "Track", sliderObj, A::StretchMiddle, {0, 0}, {0, 12});
  Panel(track, {0.02f, 0.01f, 0.08f, 0.9f}, 6);
  auto* fillArea = UIObject(w, "FillArea", sliderObj, A::StretchMiddle, {0, 0}, {0, 12});
  auto* fill = UIObject(w, "Fill", fillArea, A::StretchAll, {0, 0}, {0, 0});
  Panel(fill, {1, 0.78f, 0.3f, 1}, 6)->raycastTarget = false;
  auto* handleArea = UIObject(w, "HandleArea", sliderObj, A::StretchAll, {0, 0}, {0, 0});
  auto* handle = UIObject(w, "Handle", handleArea, A::Center, {0, 0}, {30, 30});
  Panel(handle, {1, 1, 1, 1}, 15);
  auto* slider = sliderObj->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 2;
  slider->value = 1;
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->targetGraphic = handle->GetComponent<Image>();
  slider->onValueChanged = [ctlRef](float v) {
    if (ctlRef) ctlRef->SetTimeScale(v);
  };
  // the whole slider takes touches
  auto* hit = sliderObj->AddComponent<Image>();
  // Alpha 0 keeps this touch area unseen. It covers the slider's full height of 30, while the
  // visible track is 12 high.
  hit->color = {0, 0, 0, 0};

  // scroll view of levels
  auto* view = UIObject(w, "LevelList", canvasObj, A::Bottom, {0, 14}, {448, 192});
  Panel(view, {0.06f, 0.04f, 0.17f, 0.86f}, 20);
  auto* sv = view->AddComponent<ScrollView>();
  sv->blocksWorld = true;
  const int rows = 30;
  const float rowH = 58;
  // 30 rows of 58 plus 12 make 1752 units: the last row starts at 1690 and ends at 1740, so 12
  // units stay free under it.
  auto* content = UIObject(w, "Content", view, A::StretchTop, {0, 0}, {0, rows * rowH + 12});
  sv->content = content->GetComponent<RectTransform>();
  for (int i = 0; i < rows; ++i) {
    auto* row = UIObject(w, "Row", content, A::StretchTop, {0, -8 - i * rowH}, {-20, rowH - 8});
    float tone = i % 2 ? 0.16f : 0.2f;
    Panel(row, {tone, tone * 0.7f, tone * 2.2f, 1}, 14)->raycastTarget = false;
    auto* icon = UIObject(w, "Icon", row, A::Left, {10, 0}, {40, 40});
    auto* ii = icon->AddComponent<Image>();
    ii->sprite = Sprite::Get(JewelPath(i % 7));
    ii->raycastTarget = false;
    auto* name = UIObject(w, "Name", row, A::StretchAll, {30, 0}, {-80, 0});
    Label(w, name, "Level " + std::to_string(i + 1), 22, {1, 1, 1, 0.95f}, TextAnchor::MiddleLeft);
    // A made-up result for show: rows 0, 1 and 2 give 1, 2 and 3 stars and the pattern repeats up
    // to row 8. From row 9 on, the 0 marks the level as locked.
    int got = i < 9 ? (i * 7 + 3) % 3 + 1 : 0;  // stars won
    if (got == 0) {
      auto* lock = UIObject(w, "Locked", row, A::Right, {-14, 0}, {120, 40});
      Label(w, lock, "locked", 18, {0.75f, 0.72f, 0.9f, 0.7f}, TextAnchor::MiddleRight);
    }
    for (int k = 0; k < 3 && got > 0; ++k) {
      // Places are measured from the right edge: k 0, 1 and 2 lie at -80, -46 and -12, so the
      // stars fill from left to right.
      auto* st = UIObject(w, "Star", row, A::Right, {-12 - (2 - k) * 34.0f, 0}, {32, 32});
      auto* si = st->AddComponent<Image>();
      si->sprite = Sprite::Get("art/jewels/star.svg");
      si->raycastTarget = false;
      // Stars not won are dimmed rather than left out, so a played row keeps its three places.
      if (k >= got) si->color = {0.25f, 0.2f, 0.45f, 0.9f};
    }
  }
}

}  // namespace

// Has to run before anything loads the scene by the name "Demo".
void RegisterDemoScene() {
  World::RegisterScene("Demo", BuildDemo);
}

}  // namespace scenes
