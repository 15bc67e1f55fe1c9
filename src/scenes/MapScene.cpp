// The map scene: a long painted map with 720 level buttons on it, scrolled by
// a full-screen scroll view that drives the camera, the level marker, the
// level popup over a dimming layer, and the loading panel that covers the map
// while its buttons are built.
#include "scenes/MapScene.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/KeyboardFocus.h"
#include "engine/Physics2D.h"
#include "engine/Sprite.h"
#include "engine/TouchAreas.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/Map.h"
#include "scenes/Lasting.h"
#include "scenes/MenuKit.h"
#include "shell/ButtonActionController.h"
#include "shell/OutsideLink.h"
#include "shell/ScreenAdaptation.h"
#include "shell/UiKit.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using A = engine::RectTransform::Anchor;
using namespace ui;
using namespace scenes::menu;

namespace {

constexpr float kOrthoSize = 5;
// The camera's lowest height: the last row with a little room under it.
constexpr float kBottomCameraY = -208.0f;
// The tiles reach from y = 7 down to 7 - 23 * 10 = -223, which is 15 below the camera's lowest
// height. A longer map needs more tiles as well as a lower kBottomCameraY.
constexpr int kTileCount = 23;
constexpr float kTileHeight = 10, kTileWidth = 8, kMapTop = 7;

constexpr int ORDER_MAP = -20, ORDER_BUTTON = 0, ORDER_MARKER = 10;
// The five columns of buttons (x -2 to 2, bodies 0.88 wide) with a little room.
constexpr float kButtonsHalfWidth = 2.6f;
// The Home button in the bottom-left corner (canvas units) and the room kept
// between it and the buttons (window pixels).
constexpr float kHomeSize = 58, kHomeInset = 8, kHomeGapPx = 4;
constexpr float kSideShade = 0.78f;

using engine::MakeClip;

// Keeps the scroll content so tall that the camera can travel from the top of
// the map to its last row, whatever the window's height, and tells the camera
// when the content moved without a notification (the first clamp).
class MapScrollFit : public engine::ComponentOf<MapScrollFit> {
 public:
  engine::Ref<engine::RectTransform> viewport, content;
  void Fit() {
    if (!viewport || !content) return;
    const float v = viewport->rectSize().y;
    // A height of 0 or less means the view has no layout yet, so the work waits for a later frame.
    // An unchanged height is skipped; a resized window passes and is fitted again.
    if (v <= 0 || v == fitted_) return;
    fitted_ = v;
    const float aTop = CameraMovement::ContentY(CameraMovement::TOP_POS);
    const float aBottom = CameraMovement::ContentY(kBottomCameraY);
    // The scroll range is the content's height less the view's, so the height is the view plus the
    // camera's travel. For a view of 800 and a travel of 16000 the content must be 16800 high.
    const float h = v + (aBottom - aTop);
    content->sizeDelta.y = h;
    // Moves the pivot so that the content's top edge meets the view's top exactly when its
    // position is aTop. Its bottom edge then meets the view's bottom at aBottom, and the two ends
    // of the scroll match the two ends of the map.
    content->pivot.y = 1 + aTop / h;
  }
  void Start() override { Fit(); }
  // Runs after the frame's Update() calls, when the scroll position has settled. The camera is
  // moved only if it is off by more than 0.0001, because the scroll view's own notification has
  // often moved it already.
  void LateUpdate() override {
    Fit();
    if (!content) return;
    const float a = content->anchoredPosition.y;
    if (a != last_) {
      last_ = a;
      if (auto* cam = CameraMovement::mcamera.get())
        if (std::abs(CameraMovement::CameraY(a) - cam->transform().position().y) > 1e-4f)
          cam->CameraPosUpdate();
    }
  }

 private:
  float fitted_ = 0, last_ = 0;
};

// The map's camera fitted to the window: the camera takes the window's own
// shape (a tall window gets no bars, where the narrowed aspect of the
// tall-screen rule would leave them), its height grows until the five columns
// of buttons are in view with the Home button's corner beside them (they never
// touch the edges, and the corner never covers a button), and a window wider
// than the painting shows the painting's mirrored copies at both sides.
class MapViewFit : public engine::ComponentOf<MapViewFit> {
 public:
  engine::Ref<engine::RectTransform> home;
  engine::Ref<GameObject> sides;
  void Fit() {
    auto* cam = GetComponent<engine::Camera>();
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    if (!cam || sw <= 0 || sh <= 0) return;
    cam->ResetAspect();
    float corner = 0;  // the window pixels the Home button takes from the left edge
    if (home) {
      const engine::UIRect r = home->ScreenRect();
      corner = r.x + r.w + kHomeGapPx;
    }
    // the buttons' half of the view, whatever the corner leaves of each side
    const float share = std::max(1 - 2 * corner / sw, 0.3f);
    const float halfW = kButtonsHalfWidth / share;
    cam->orthographicSize = std::max(kOrthoSize, halfW * sh / sw);
    if (sides) {
      const bool wide = cam->orthographicSize * sw / sh > kTileWidth / 2;
      if (sides->activeSelf() != wide) sides->SetActive(wide);
    }
  }
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

// Keyboard play on the map: the arrows move a ring over the open levels
// (left and right one level, up and down one row), the map follows, and
// Enter or Space taps the level.
class MapKeyboard : public engine::ComponentOf<MapKeyboard> {
 public:
  engine::Ref<GameObject> ringObj;
  int level = 0;  // focused level, 0 until the first key
  bool shown = false;

  void Update() override {
    CameraMovement* cam = CameraMovement::mcamera.get();
    DataLoader* data = DataLoader::Data.get();
    // Keys count only while clicks are enabled, no popup is open, the UI's own focus ring is
    // hidden and the list of buttons is complete up to its last entry. The size is tested before
    // back(), which must not be called on an empty list.
    const bool usable = cam && data && DataLoader::enableclick && !cam->isPopup &&
                        !engine::KeyboardFocus::ringShown() &&
                        data->listmap.size() == static_cast<size_t>(DataLoader::LEVEL_COUNT) &&
                        data->listmap.back();
    // A pointer press hides the ring but keeps the level, so the next key brings it back at the
    // same place.
    if (engine::Input::GetMouseButtonDown(0)) shown = false;
    if (!usable) {
      Show(false);
      return;
    }
    engine::Key arrow;
    const bool arrowKey = engine::KeyboardFocus::ArrowDown(&arrow);
    const bool press = engine::Input::GetKeyDown(engine::Key::Enter) ||
                       engine::Input::GetKeyDown(engine::Key::Space);
    // Claimed even when the arrow only brings the ring back or its step is refused below.
    if (arrowKey) engine::KeyboardFocus::ClaimArrows();
    // The first key only shows the ring and does not move or tap. Since this branch also picks a
    // level when there is none, a shown ring implies a level of at least 1, which the press branch
    // relies on for its index.
    if ((arrowKey || press) && !shown) {
      shown = true;
      if (level == 0) level = NearestToMarker(cam);
      Follow(cam);
    } else if (arrowKey) {
      // A row holds five levels and the numbers grow downwards: from level 12, Up gives 7 and Down
      // gives 17. Down is the last case.
      const int step = arrow == engine::Key::Left    ? -1
                       : arrow == engine::Key::Right ? 1
                       : arrow == engine::Key::Up    ? -5
                                                     : 5;
      const int next = level + step;
      // A step off the map or onto a locked level is dropped and the ring stays: from level 3, Up
      // would give -2. The range is tested first, which keeps the index into MyData valid.
      if (next >= 1 && next <= DataLoader::LEVEL_COUNT &&
          !DataLoader::MyData[static_cast<size_t>(next - 1)]->Locked)
        level = next;
      Follow(cam);
    } else if (press) {
      if (auto* m = data->listmap[static_cast<size_t>(level - 1)]->GetComponent<Map>()) {
        // A tap is a press and a release, so both are sent in the same order as the pointer sends
        // them.
        m->OnMouseDown();
        m->OnMouseUp();
      }
    }
    // The popup state is read again because the tap above may just have opened it.
    Show(shown && !cam->isPopup);
  }

 private:
  // Finds the open level closest to the marker by the sum of the horizontal and vertical
  // distances. The marker stands 0.5 above its level's button, hence the + 0.5. On a tie the lower
  // level wins, and with no open level the result is 1.
  static int NearestToMarker(CameraMovement* cam) {
    int best = 1;
    float bestD = 1e9f;
    const Vec3 p = cam->StarPoint ? cam->StarPoint->localPosition : Vec3{-2, 3.5f, 0};
    for (int i = 0; i < DataLoader::LEVEL_COUNT; ++i) {
      if (DataLoader::MyData[static_cast<size_t>(i)]->Locked) continue;
      const Vec2 b = DataLoader::ButtonPosition(i);
      const float d = std::fabs(b.x - p.x) + std::fabs(b.y + 0.5f - p.y);
      if (d < bestD) {
        bestD = d;
        best = i + 1;
      }
    }
    return best;
  }
  // Scrolls so that the focused level stays in view.
  void Follow(CameraMovement* cam) {
    const float y = DataLoader::ButtonPosition(level - 1).y;
    const float camY = cam->transform().position().y;
    // Levels less than 3 units from the camera's height cause no scrolling: with the camera at
    // -20, a level at -22 leaves it still and one at -24 moves it there.
    if (std::fabs(y - camY) < 3.0f || !cam->container) return;
    const float target = std::min(CameraMovement::TOP_POS, y);
    // Stops a running scroll first, since its leftover speed would carry the map away from the
    // target.
    if (cam->scroll) cam->scroll->StopMovement();
    cam->container->anchoredPosition.y = CameraMovement::ContentY(target);
    // The content's position was written directly and not through the scroll view, so the camera
    // has to be told here.
    cam->CameraPosUpdate();
  }
  void Show(bool on) {
    if (!ringObj) return;
    if (ringObj->activeSelf() != on) ringObj->SetActive(on);
    if (on && level > 0) {
      const Vec2 b = DataLoader::ButtonPosition(level - 1);
      ringObj->localPosition = {b.x, b.y, -0.4f};
    }
  }
};

GameObject* ButtonTemplate(World& w) {
  GameObject* t = w.CreateTemplate("MapButton");
  t->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
  t->AddComponent<Map>();
  GameObject* body = w.CreateObject("Body", t);
  body->localScale = {Map::BODY_SCALE, Map::BODY_SCALE, 1};
  auto* bsr = body->AddComponent<engine::SpriteRenderer>();
  bsr->sortingOrder = ORDER_BUTTON;
  GameObject* number = w.CreateObject("Number", t);
  number->localPosition = {0, 0.04f, -0.01f};
  auto* tm = number->AddComponent<engine::TextMesh>();
  tm->characterSize = 0.36f;
  // the room on the button's round blue face (its corners on the rim)
  tm->box = {0.52f, 0.30f};
  tm->color = {1, 1, 1, 1};
  tm->sortingOrder = ORDER_BUTTON + 2;
  const Vec3 slots[3] = {{-0.26f, -0.36f, -0.02f}, {0, -0.43f, -0.02f}, {0.26f, -0.36f, -0.02f}};
  for (const Vec3& p : slots) {
    GameObject* s = w.CreateObject("Star", t);
    s->localPosition = p;
    s->AddComponent<engine::SpriteRenderer>()->sortingOrder = ORDER_BUTTON + 3;
  }
  return t;
}

GameObject* Marker(World& w) {
  GameObject* marker = w.CreateObject("StarPoint");
  GameObject* look = w.CreateObject("Look", marker);
  look->localPosition = {0, 0.619f, 0};
  auto* sr = look->AddComponent<engine::SpriteRenderer>();
  // the pin hangs from its look's position, its tip on the upper part of the level's button
  // (up to 0.12 higher while it bobs), its top under the stars of the row above
  sr->sprite = engine::Sprite::Get("art/map/marker.svg", 0.47f, 0.58f, {0.5f, 1.6f});
  sr->sortingOrder = ORDER_MARKER;
  auto* anim = look->AddComponent<engine::Animation>();
  auto bob = MakeClip("StarPoint",
                      {{"localPosition.y", {{0, 0.619f}, {0.45f, 0.74f}, {0.9f, 0.619f}}},
                       {"localScale.x", {{0, 1}, {0.45f, 0.94f}, {0.9f, 1}}},
                       {"localScale.y", {{0, 1}, {0.45f, 1.05f}, {0.9f, 1}}}},
                      engine::WrapMode::Loop);
  anim->AddClip(bob, "StarPoint");
  return marker;
}

// The level popup: children 1-3 the stars, 5 the best score, 7 the level.
GameObject* Popup(World& w, GameObject* canvas, CameraMovement* cam) {
  auto* popup = UIObject(w, "PopUp", canvas, A::Center, {0, 20}, {420, 470});
  auto* card = popup->AddComponent<engine::Image>();
  card->sprite = engine::Sprite::Get("art/map/popup.svg");
  auto* ribbon = Picture(w, popup, "Ribbon", "art/map/ribbon.svg", A::Top, {0, 34}, {380, 96});
  (void)ribbon;
  const Vec2 starPos[3] = {{-96, 118}, {0, 132}, {96, 118}};
  for (int k = 0; k < 3; ++k) {
    auto* s = Picture(w, popup, "Star" + std::to_string(k + 1), "art/map/popup_star_empty.svg",
                      A::Center, starPos[k], k == 1 ? Vec2{104, 104} : Vec2{88, 88});
    cam->popupStars[k] = s;
  }
  auto* bestCaption = UIObject(w, "BestCaption", popup, A::Center, {0, 38}, {300, 36});
  Label(w, bestCaption, "Best score", 24, {0.55f, 0.33f, 0.12f, 1});
  auto* best = UIObject(w, "BestScore", popup, A::Center, {0, 2}, {300, 44});
  cam->popupScore = Label(w, best, "0", 34, {0.42f, 0.2f, 0.62f, 1});
  // on the ribbon's band, clear of the middle star
  auto* levelCaption = UIObject(w, "LevelCaption", popup, A::Top, {-26, -4}, {200, 56});
  Label(w, levelCaption, "Level", 34, {1, 1, 1, 1})->shadowColor = {0.45f, 0.1f, 0.1f, 0.8f};
  auto* level = UIObject(w, "LevelNumber", popup, A::Top, {80, -4}, {90, 56});
  cam->popupLevel = Label(w, level, "01", 34, {1, 0.93f, 0.55f, 1});
  cam->popupLevel->shadowColor = {0.45f, 0.1f, 0.1f, 0.8f};
  auto* play =
      MakeButton(w, popup, "PlayButton", "Play", {0, -110}, {230, 78}, {0.22f, 0.68f, 0.3f, 1});
  play->target = cam->gameObject();
  play->operation = "ArcadeScene";
  auto* close = IconButton(w, popup, "CloseButton", "art/map/close.svg", {178, 200}, {64, 64},
                           cam->gameObject(), "UnfreezeMap");
  (void)close;
  auto* anim = popup->AddComponent<engine::Animation>();
  anim->AddClip(MakeClip("Open",
                         {{"localScale.x", {{0, 0.6f}, {0.16f, 1.06f}, {0.26f, 1}}},
                          {"localScale.y", {{0, 0.6f}, {0.16f, 1.06f}, {0.26f, 1}}}},
                         engine::WrapMode::Once),
                "Open");
  anim->set_enabled(false);
  popup->SetActive(false);
  return popup;
}

void BuildMapScene(World& w) {
  engine::Camera* cam = MenuCamera(w, kOrthoSize);
  cam->backgroundColor = {0.16f, 0.35f, 0.2f, 1};
  GameObject* camObj = cam->gameObject();
  camObj->AddComponent<engine::TouchAreaInput>();
  AddLastingObjects(w);
  shell::KeepNoteLooks(w);  // the note a link or a share puts up, prepared with the scene

  // The painted map, tile under tile from the top row down, and above the top
  // row tile 0 once more upside down (a tall window sees past the top). Its
  // mirrored copies, a little darker, at both sides for a window wider than
  // the painting: the same pictures, never stretched.
  GameObject* paint = w.CreateObject("MapPaint");
  GameObject* sides = w.CreateObject("MapPaintSides", paint);
  auto tile = [&](const std::string& name, GameObject* parent, int art, Vec3 pos, bool flipX,
                  bool upsideDown, float shade) {
    GameObject* t = w.CreateObject(name, parent);
    t->localPosition = pos;
    if (upsideDown) t->localScale = {1, -1, 1};
    auto* sr = t->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Get("art/map/tile" + std::to_string(art) + ".svg", kTileWidth,
                                     kTileHeight + 0.02f);
    sr->sortingOrder = ORDER_MAP;
    sr->flipX = flipX;
    sr->color = {shade, shade, shade, 1};
  };
  for (int i = -1; i < kTileCount; ++i) {
    const float y = kMapTop - kTileHeight * (static_cast<float>(i) + 0.5f);
    const int art = std::max(i, 0);
    const std::string name = i < 0 ? "TileAbove" : "Tile" + std::to_string(i);
    tile(name, paint, art, {0, y, 10}, false, i < 0, 1);
    tile(name + "L", sides, art, {-kTileWidth, y, 10}, true, i < 0, kSideShade);
    tile(name + "R", sides, art, {kTileWidth, y, 10}, true, i < 0, kSideShade);
  }
  sides->SetActive(false);

  GameObject* mapParent = w.CreateObject("MapParent");
  GameObject* marker = Marker(w);
  marker->localPosition = {-2, 3.5f, -0.3f};

  // Scrolling: a full-screen scroll view whose content drives the camera.
  auto* scrollCanvas = MenuCanvas(w, "ScrollCanvas", 0);
  auto* viewport = UIObject(w, "ScrollView", scrollCanvas, A::StretchAll, {0, 0}, {0, 0});
  Panel(viewport, {0, 0, 0, 0}, 0);
  auto* sv = viewport->AddComponent<engine::ScrollView>();
  sv->clip = false;
  auto* contentObj = UIObject(w, "Content", viewport, A::Top, {0, 0}, {480, 20000});
  auto* content = contentObj->GetComponent<engine::RectTransform>();
  sv->content = content;
  auto* fit = w.CreateObject("ScrollFit")->AddComponent<MapScrollFit>();
  fit->viewport = viewport->GetComponent<engine::RectTransform>();
  fit->content = content;

  // The home button over the map.
  auto* topCanvas = MenuCanvas(w, "TopCanvas", 5);

  // The dimming layer behind the popup; it blocks while loading.
  auto* fadeCanvas = MenuCanvas(w, "FadeCanvas", 10);
  auto* fadeObj = UIObject(w, "Fade", fadeCanvas, A::StretchAll, {0, 0}, {0, 0});
  Panel(fadeObj, {0.03f, 0.01f, 0.1f, 0.6f}, 0);
  auto* fade = fadeObj->AddComponent<engine::CanvasGroup>();

  auto* popupCanvas = MenuCanvas(w, "PopupCanvas", 11);

  // The loading panel with its bar.
  auto* loadingCanvas = MenuCanvas(w, "LoadingCanvas", 12);
  auto* loading = UIObject(w, "LoadingParent", loadingCanvas, A::StretchAll, {0, 0}, {0, 0});
  Backdrop(w, loading, "Background", "art/menu/loading_bg.svg")->raycastTarget = true;
  Title(w, loading, A::Center, {0, 150});
  auto* frame =
      Picture(w, loading, "BarFrame", "art/menu/bar_frame.svg", A::Center, {0, -220}, {340, 46});
  auto* bar = Picture(w, frame->gameObject(), "Bar", "art/menu/bar_fill.svg", A::StretchAll, {0, 0},
                      {-16, -16});
  bar->fillAmount = 0;

  // The camera's component and the loader.
  auto* mover = camObj->AddComponent<CameraMovement>();
  mover->container = content;
  mover->scroll = sv;
  mover->StarPoint = marker;
  mover->fade = fade;
  mover->star[0] = engine::Sprite::Get("art/map/popup_star_full.svg");
  mover->star[1] = engine::Sprite::Get("art/map/popup_star_empty.svg");
  mover->PopUp = Popup(w, popupCanvas, mover);
  // a won level's stars are swapped in when the popup opens: prepared with the scene
  for (engine::Image* s : mover->popupStars)
    if (s) s->alsoShows = {mover->star[0]};
  engine::Ref<CameraMovement> moverRef = mover;
  sv->onValueChanged = [moverRef](Vec2) {
    if (moverRef) moverRef->CameraPosUpdate();
  };

  auto* home = IconButton(w, topCanvas, "HomeButton", "art/map/home.svg", {0, 0},
                          {kHomeSize, kHomeSize}, nullptr, "");
  auto* homeRect = home->gameObject()->GetComponent<engine::RectTransform>();
  homeRect->Set(A::BottomLeft, {kHomeInset, kHomeInset}, {kHomeSize, kHomeSize});
  auto* fitView = camObj->AddComponent<MapViewFit>();
  fitView->home = homeRect;
  fitView->sides = sides;
  fitView->Fit();
  home->onClick = [] {
    if (auto* c = ButtonActionController::Click.get()) c->BackHomeScene();
  };

  auto* keys = w.CreateObject("MapKeyboard")->AddComponent<MapKeyboard>();
  GameObject* ring = w.CreateObject("LevelFocus");
  auto* rsr = ring->AddComponent<engine::SpriteRenderer>();
  rsr->sprite = engine::Sprite::Get("art/ui/key_cursor.svg", 1.05f, 1.05f);
  rsr->sortingOrder = ORDER_MARKER - 1;
  engine::Tween::ScaleLoop(ring, {1.08f, 1.08f, 1}, 0.45f);
  ring->SetActive(false);
  keys->ringObj = ring;

  auto* loader = w.CreateObject("DataLoader")->AddComponent<DataLoader>();
  loader->map = ButtonTemplate(w);
  loader->mapParent = mapParent;
  loader->processbar = bar;
  loader->LoadingParent = loading;
  loader->fade = fade;
  const char* sprites[5] = {"art/map/button_locked.svg", "art/map/button_open.svg",
                            "art/map/button_done.svg", "art/map/star_full.svg",
                            "art/map/star_empty.svg"};
  for (size_t i = 0; i < 5; ++i)
    loader->MapSprite[i] = i < 3 ? engine::Sprite::Get(sprites[i], 1.1f, 1.1f)
                                 : engine::Sprite::Get(sprites[i], 0.3f, 0.3f);
}

}  // namespace

std::optional<Vec2> LevelButtonOnScreen(int level) {
  if (level < 1 || level > DataLoader::LEVEL_COUNT) return std::nullopt;
  auto* cam = engine::Camera::main();
  if (!cam) return std::nullopt;
  Vec3 p = DataLoader::ButtonPosition(level - 1);
  // The computed place serves until the buttons are built; after that the button's real position
  // is used.
  if (auto* d = DataLoader::Data.get())
    if (auto* b = d->listmap.size() == static_cast<size_t>(DataLoader::LEVEL_COUNT)
                      ? d->listmap[static_cast<size_t>(level - 1)].get()
                      : nullptr)
      p = b->position();
  return cam->WorldToScreenPoint(p);
}

void RegisterMapScene() {
  World::RegisterScene("MapScene", BuildMapScene);
  // "press level K" in input scripts: the centre of level K's button, wherever the map has scrolled
  engine::InputScript::RegisterTarget(
      "level", [](const std::vector<float>& a) -> std::optional<Vec2> {
        // a level number, whole and on the map, before it is made an int
        if (a.size() != 1 || !(a[0] >= 1 && a[0] <= DataLoader::LEVEL_COUNT)) return std::nullopt;
        return LevelButtonOnScreen(static_cast<int>(a[0]));
      });
}

}  // namespace scenes
