// The play scene: camera, background, the board with its cell, jewel, star and
// frame templates, the timer with the input blocker and the no-move notice;
// then the effects' and the match engine's parts.
#include "scenes/PlayScene.h"

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"
#include "board/SpawnController.h"
#include "board/Supporter.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/OwnLevel.h"
#include "progress/PLayerInfo.h"
#include "scenes/EditorScene.h"
#include "scenes/Lasting.h"
#include "scenes/PlaySetup.h"
#include "shell/OutsideLink.h"
#include "shell/ScreenAdaptation.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;
using engine::MakeClip;
using engine::Vec2;
using engine::Vec3;

namespace scenes {
namespace {

// The camera shows 15 board units from top to bottom: the 9 rows of the board
// with a margin below for the buttons and 4.5 units above for the timer, the
// score and the characters. A 540 x 900 window draws a cell at 60 pixels.
constexpr float kOrthoSize = 7.5f;
// With cells one unit apart, row 8 is centred at y = -5.5 + 8 = 2.5 and its upper edge is at 3,
// which leaves 4.5 units to the top of the view at 7.5. The lowest edge is at -6, 1.5 units above
// the bottom.
constexpr Vec3 kBoardOrigin{-3.0f, -5.5f, 0};  // centre of cell (0, 0)
// Slightly under one cell, so neighbouring jewels are drawn with a gap of 0.08 between them.
constexpr float kJewelSize = 0.92f;

// The clip is stored under the name it was built with, so that name is what a player of the clip
// has to ask for.
void AddClip(engine::Animation* anim, const std::shared_ptr<AnimationClip>& c) {
  anim->AddClip(c, c->name);
}

// The looks of a jewel's picture.
void AddJewelClips(engine::Animation* anim) {
  // grows from nothing with a small overshoot
  AddClip(anim, MakeClip("Enable", {{"localScale.x", {{0, 0}, {0.18f, 1.15f}, {0.3f, 1}}},
                                    {"localScale.y", {{0, 0}, {0.18f, 1.15f}, {0.3f, 1}}}}));
  // shrinks a little and dims
  AddClip(anim, MakeClip("Disable", {{"localScale.x", {{0, 1}, {0.4f, 0.78f}}},
                                     {"localScale.y", {{0, 1}, {0.4f, 0.78f}}},
                                     {"m_Color.r", {{0, 1}, {0.4f, 0.45f}}},
                                     {"m_Color.g", {{0, 1}, {0.4f, 0.45f}}},
                                     {"m_Color.b", {{0, 1}, {0.4f, 0.5f}}},
                                     {"m_Color.a", {{0, 1}, {0.4f, 0.75f}}}}));
  // squash on landing
  AddClip(anim,
          MakeClip("bounce",
                   {{"localScale.x", {{0, 1}, {0.07f, 1.12f}, {0.16f, 0.96f}, {0.25f, 1}}},
                    {"localScale.y", {{0, 1}, {0.07f, 0.82f}, {0.16f, 1.06f}, {0.25f, 1}}},
                    {"localPosition.y", {{0, 0}, {0.07f, -0.07f}, {0.16f, 0.02f}, {0.25f, 0}}}}));
  // the idle hint: two hops with a wobble
  AddClip(
      anim,
      MakeClip("Suggesttion",
               {{"localPosition.y", {{0, 0}, {0.2f, 0.14f}, {0.4f, 0}, {0.6f, 0.14f}, {0.8f, 0}}},
                {"localEulerAngles.z",
                 {{0, 0}, {0.1f, 9}, {0.3f, -9}, {0.5f, 9}, {0.7f, -9}, {0.8f, 0}}}}));
  // a refused swap: a nudge towards the partner and back
  const std::pair<const char*, Vec2> moves[4] = {{"MoveBack_Up", {0, 1}},
                                                 {"MoveBack_Down", {0, -1}},
                                                 {"MoveBack_Left", {-1, 0}},
                                                 {"MoveBack_Right", {1, 0}}};
  for (auto& [name, d] : moves)
    AddClip(anim, MakeClip(name, {{"localPosition.x", {{0, 0}, {0.12f, 0.38f * d.x}, {0.3f, 0}}},
                                  {"localPosition.y", {{0, 0}, {0.12f, 0.38f * d.y}, {0.3f, 0}}}}));
}

// A jewel is two objects. The root carries the JewelObj, the collider and the position on the
// board; the "Render" child carries the picture and the clips. The clips key localPosition around
// 0, so on the root they would pull the jewel to its parent's origin instead of hopping in place.
GameObject* JewelTemplate(engine::World& w, const std::string& name, const std::string& picture,
                          int type) {
  GameObject* t = w.CreateTemplate(name);
  auto* jo = t->AddComponent<JewelObj>();
  jo->jewel.JewelType = type;
  t->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
  t->AddComponent<engine::Animation>()->set_enabled(false);  // straight-line moves
  GameObject* pic = w.CreateObject("Render", t);
  auto* sr = pic->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Get(picture, kJewelSize, kJewelSize);
  sr->sortingOrder = PlaySceneParts::ORDER_JEWEL;
  auto* anim = pic->AddComponent<engine::Animation>();
  AddJewelClips(anim);
  // The renderer sits on the child, so the JewelObj on the root is handed a direct pointer to it.
  jo->render = sr;
  return t;
}

GameObject* CellTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("Cell");
  auto* sr = t->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Get("art/cells/cell1.svg", 1, 1);
  sr->sortingOrder = PlaySceneParts::ORDER_CELL;
  t->AddComponent<CellObj>();
  auto* anim = t->AddComponent<engine::Animation>();
  // the cell dips, shows its new background at the bottom of the dip, and comes back
  auto clip = MakeClip("CellChangeSprite", {{"localScale.x", {{0, 1}, {0.12f, 0.82f}, {0.3f, 1}}},
                                            {"localScale.y", {{0, 1}, {0.12f, 0.82f}, {0.3f, 1}}}});
  clip->AddEvent(0.12f, "SetSpriteEvent");
  AddClip(anim, clip);
  anim->set_enabled(false);
  GameObject* overlay = w.CreateObject("Effect", t);
  overlay->localPosition = {0, 0, -0.01f};
  auto* osr = overlay->AddComponent<engine::SpriteRenderer>();
  osr->sortingOrder = PlaySceneParts::ORDER_OBSTACLE;
  return t;
}

// Here oy grows upwards like the world's y, the opposite of the offsets file.
struct Piece {
  float w, h, ox, oy;  // size and world offset from the anchor cell's centre
};

// Frame pieces: assets/art/frame/offsets.txt ("name width height offset_x
// offset_y", offset_y growing downwards), else the built-in geometry.
std::map<std::string, Piece> FramePieces() {
  // t is the strip's thickness; e and i are the distances from the cell's centre to a strip just
  // outside or just inside the cell's edge at 0.5. Half of t is 0.06, so e = 0.5 + 0.06 = 0.56
  // covers 0.50 to 0.62, and i = 0.5 - 0.06 = 0.44 covers 0.38 to 0.50.
  const float t = 0.12f, e = 0.56f, i = 0.44f;
  std::map<std::string, Piece> p = {
      {"edge_left", {t, 1, -e, 0}},      {"edge_right", {t, 1, e, 0}},
      {"edge_top", {1, t, 0, e}},        {"edge_bottom", {1, t, 0, -e}},
      {"corner_out_tl", {t, t, -e, e}},  {"corner_out_tr", {t, t, e, e}},
      {"corner_out_bl", {t, t, -e, -e}}, {"corner_out_br", {t, t, e, -e}},
      {"corner_in_4", {t, t, e, i}},     {"corner_in_5", {t, t, i, i}},
      {"corner_in_6", {t, t, e, e}},     {"corner_in_7", {t, t, i, e}}};
  auto text = engine::Resources::LoadText("art/frame/offsets.txt");
  if (!text) return p;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string name;
    Piece q{};
    // A line counts only when its name and all four numbers can be read and the name is already in
    // the table; otherwise the built-in piece stays. The check also keeps unknown names from
    // adding entries.
    if (ls >> name >> q.w >> q.h >> q.ox >> q.oy && p.count(name)) {
      // Turns the file's downward y into the world's upward one: "edge_top 1 0.12 0 -0.56" ends
      // with oy = 0.56, above the cell.
      q.oy = -q.oy;
      p[name] = q;
    }
  }
  // Edges reach a little past their cell so that neighbouring pieces overlap:
  // the rasteriser softens a picture's last pixel, which would show as a seam.
  for (auto& [name, piece] : p)
    if (name.rfind("edge_", 0) == 0) (piece.w > piece.h ? piece.w : piece.h) += 0.04f;
  // By now the longer side of an edge has grown: edge_left at 0.12 x 1 is 0.12 x 1.04. Corners
  // keep their size.
  return p;
}

// The name chooses the picture file as well as naming the template, so it has to match an SVG in
// art/frame. The template's own position holds the piece's offset from its anchor cell.
GameObject* FrameTemplate(engine::World& w, const std::string& name, const Piece& p, int order) {
  GameObject* t = w.CreateTemplate(name);
  t->localPosition = {p.ox, p.oy, -0.02f};
  auto* sr = t->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Get("art/frame/" + name + ".svg", p.w, p.h);
  sr->sortingOrder = order;
  return t;
}

// Picks the first suitable scene that is registered: the map for level mode, then the home screen.
// "Loading" is the last resort and is returned without a check.
std::string SceneToGoBackTo() {
  if (PLayerInfo::MODE == PLayerInfo::MODE_LEVEL && engine::World::HasScene("MapScene"))
    return "MapScene";
  if (engine::World::HasScene("HomeScene")) return "HomeScene";
  return "Loading";
}

// --jewels FILE: the first fill's layout.
void ReadJewelLayout(const std::string& path, JewelSpawner& spawner) {
  if (path.empty()) return;
  engine::platform::ReadFault readFault;
  auto text = engine::platform::ReadFile(path, engine::platform::kMapFileLimit, &readFault);
  if (!text) {
    engine::Debug::Warning("Jewel layout " + path + " " + readFault.reason +
                           "; the board is filled at random");
    return;
  }
  std::string fault;
  auto layout = JewelSpawner::ParseLayout(*text, &fault);
  if (!layout) {
    engine::Debug::Warning("Jewel layout " + path + ": " + fault +
                           "; the board is filled at random");
    return;
  }
  spawner.fixedLayout = layout;
}

// The armed booster's name for the board dump.
const char* BoosterName(const GameController* gc) {
  // A missing controller counts as no booster, so the dump also works before one exists.
  switch (gc ? gc->currentBooster : GameController::BoosterType::None) {
    case GameController::BoosterType::MultiColor:
      return "MultiColor";
    case GameController::BoosterType::Raw:
      return "Raw";
    case GameController::BoosterType::ExtraTime:
      return "ExtraTime";
    default:
      return "None";
  }
}

}  // namespace

void BuildPlayScene(engine::World& w) {
  PlaySceneParts parts;

  GameObject* camObj = w.CreateObject("Main Camera");
  camObj->localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = kOrthoSize;
  cam->backgroundColor = {0.07f, 0.05f, 0.16f, 1};
  // Narrowed now on a tall screen (the play information narrows it again when
  // the scene starts), so that what is laid out against the window below (the
  // red flash, the boosters on the board's edge) sees the camera it will have.
  TallScreen::Apply(cam);
  parts.camera = cam;
  AddLastingObjects(w);
  camObj->AddComponent<TallScreenWatcher>();  // the tall-screen rule again after a resize
  shell::KeepNoteLooks(w);  // the note a link or a share puts up, prepared with the scene

  GameObject* background = w.CreateObject("Background");
  background->localPosition = {0, 0, 5};
  auto* bsr = background->AddComponent<engine::SpriteRenderer>();
  // at the painting's own shape (480 x 800), as tall as the window shows the
  // world (on a tall window the view and the bands above and below it), so
  // that it rests at its own size
  const float paintH = 2 * cam->shownHalfSize().y;
  bsr->sprite = engine::Sprite::Get("art/ui/background_play.svg", paintH * 0.6f, paintH);
  bsr->sortingOrder = -10;
  // the painted background covers the whole view at its own shape on every
  // screen (cropped at the sides or at the top and bottom, never stretched),
  // again at each step so a resized window stays covered
  background->AddComponent<CoverSprite>();

  GameObject* board = w.CreateObject("Board");
  board->localPosition = kBoardOrigin;
  parts.BoardRoot = board;
  parts.GribParent = w.CreateObject("GribParent", board);
  parts.BorderParent = w.CreateObject("BorderParent", board);
  parts.JewelParent = w.CreateObject("JewelParent", board);
  parts.EffectParent = w.CreateObject("EffectParent", board);
  parts.UIParent = w.CreateObject("UI");

  // --- the board build ---
  GameObject* gribObj = w.CreateObject("GribManager");
  auto* grib = gribObj->AddComponent<GribManager>();
  grib->GribParent = parts.GribParent;
  grib->BorderParent = parts.BorderParent;
  grib->CellPrefab = CellTemplate(w);
  for (int i = 1; i <= 9; ++i)
    grib->CellSprite.push_back(
        engine::Sprite::Get("art/cells/cell" + std::to_string(i) + ".svg", 1, 1));
  grib->EffectSprite.resize(10);
  for (int i = 1; i <= 9; ++i) {
    std::string pic = i == kCellEffectLock ? "lock" : i == kCellEffectIce ? "ice" : "silent";
    grib->EffectSprite[static_cast<size_t>(i)] =
        engine::Sprite::Get("art/cells/" + pic + ".svg", 1, 1);
  }
  auto pieces = FramePieces();
  const char* borders[4] = {"edge_bottom", "edge_top", "edge_left", "edge_right"};
  for (int i = 0; i < 4; ++i)
    grib->border[static_cast<size_t>(i)] =
        FrameTemplate(w, borders[i], pieces[borders[i]], PlaySceneParts::ORDER_FRAME);
  const char* corners[8] = {"corner_out_tl", "corner_out_tr", "corner_out_bl", "corner_out_br",
                            "corner_in_4",   "corner_in_5",   "corner_in_6",   "corner_in_7"};
  for (int i = 0; i < 8; ++i)
    grib->corner[static_cast<size_t>(i)] =
        FrameTemplate(w, corners[i], pieces[corners[i]], PlaySceneParts::ORDER_FRAME + 1);
  grib->fallbackScene = SceneToGoBackTo();
  PlaySetup& setup = NextPlaySetup();
  grib->mapText = std::move(setup.mapText);
  setup.mapText.reset();
  // a player's own level is read from its text on every play, restarts too
  if (!grib->mapText && OwnLevel::Playing()) grib->mapText = OwnLevel::mapText();
  parts.grib = grib;

  // --- jewels ---
  GameObject* spawnObj = w.CreateObject("JewelSpawner");
  auto* spawner = spawnObj->AddComponent<JewelSpawner>();
  spawner->JewelParent = parts.JewelParent;
  spawner->JewelObject = JewelTemplate(w, "Jewel", "art/jewels/jewel0.svg", 0);
  spawner->JewelColor =
      JewelTemplate(w, "JewelColor", "art/jewels/jewel_multi.svg", kJewelMultiColour);
  spawner->Star = JewelTemplate(w, "JewelStar", "art/jewels/star.svg", kJewelStar);
  for (int i = 0; i <= kLastColour; ++i)
    spawner->JewelSprite.push_back(engine::Sprite::Get(
        "art/jewels/jewel" + std::to_string(i) + ".svg", kJewelSize, kJewelSize));
  GameObject* starEffect = w.CreateObject("StarEffect", parts.JewelParent.get());
  starEffect->localPosition = {3, 8, -0.05f};
  auto* ssr = starEffect->AddComponent<engine::SpriteRenderer>();
  ssr->sprite = engine::Sprite::Get("art/effects/glow.svg", 1.6f, 1.6f);
  ssr->sortingOrder = PlaySceneParts::ORDER_JEWEL - 1;
  starEffect->SetActive(false);
  spawner->StarEffect = starEffect;
  parts.spawner = spawner;
  spawner->fixedLayout = std::move(setup.layout);
  setup.layout.reset();
  ReadJewelLayout(setup.jewelsFile, *spawner);

  parts.supporter = w.CreateObject("Supporter")->AddComponent<Supporter>();
  auto* drop = w.CreateObject("SpawnController")->AddComponent<SpawnController>();
  drop->set_enabled(false);  // on only while a pass is pending
  parts.drop = drop;

  // --- the timer, the input blocker and the no-move notice ---
  GameObject* timerObj = w.CreateObject("Timer");
  auto* timer = timerObj->AddComponent<Timer>();
  GameObject* noSelect = w.CreateObject("NoSelect", board);
  noSelect->localPosition = {3, 4, -1};  // in front of every jewel
  noSelect->AddComponent<engine::BoxCollider2D>()->size = {7.6f, 9.6f};
  timer->NoSelect = noSelect;  // shown until the level starts
  // the time left and the rest of the HUD: BuildPlayResults
  GameObject* nomove = w.CreateObject("Nomove", board);
  nomove->localPosition = {3, 4, -3};
  auto* nsr = nomove->AddComponent<engine::SpriteRenderer>();
  nsr->sprite = engine::Sprite::Get("art/ui/board_back.svg", 5.6f, 1.6f);
  nsr->sortingOrder = PlaySceneParts::ORDER_UI;
  GameObject* nomoveText = w.CreateObject("Text", nomove);
  nomoveText->localPosition = {0, 0, -0.1f};
  auto* ntm = nomoveText->AddComponent<engine::TextMesh>();
  ntm->text = "No more moves";
  ntm->characterSize = 0.5f;
  ntm->color = {1, 0.9f, 0.45f, 1};
  ntm->sortingOrder = PlaySceneParts::ORDER_UI + 1;
  nomove->SetActive(false);
  timer->Nomove = nomove;
  parts.timer = timer;
  parts.NoSelect = noSelect;
  parts.Nomove = nomove;

  BuildPlayEffects(w, parts);
  BuildPlayMatch(w, parts);
  BuildPlayBoosters(w, parts);
  BuildPlayResults(w, parts);
  BuildPlayCharacters(w, parts);
  BuildPlayKeyboard(w, parts);
}

// Goes through GribParent, so the result follows the board if it is moved. Coordinates may be
// fractional and are not checked against the board's size. In a 540 x 900 window cell (0, 0) lies
// at world x = -3, which is 270 - 3 x 60 = 90 pixels from the left. Without a camera or a board
// there is no point to return.
std::optional<Vec2> CellToScreen(float x, float y) {
  auto* cam = engine::Camera::main();
  auto* grib = GribManager::cell.get();
  if (!cam || !grib || !grib->GribParent) return std::nullopt;
  return cam->WorldToScreenPoint(grib->GribParent->TransformPoint({x, y, 0}));
}

// Writes one line per row, then the game's state. A cell reads code/type/effect=jewel type:power,
// so "0/1/0=2:0" holds a jewel of type 2 with power 0; "." stands for no jewel and "#" for no
// cell.
std::string DumpBoard() {
  auto* grib = GribManager::cell.get();
  auto* spawner = JewelSpawner::spawn.get();
  auto* gc = GameController::action.get();
  if (!grib) return "no board\n";
  std::string out;
  // Starts at the top row so that the text reads the same way up as the screen.
  for (int y = kBoardHeight - 1; y >= 0; --y) {
    out += "row " + std::to_string(y) + ":";
    for (int x = 0; x < kBoardWidth; ++x) {
      CellObj* c = grib->CellAt(x, y);
      if (!c) {
        out += " #";
        continue;
      }
      out += " " + std::to_string(c->CellCode) + "/" + std::to_string(c->cell.CellType) + "/" +
             std::to_string(c->cell.CellEffect) + "=";
      // Without a spawner the cells are still listed, with "." for the jewel.
      JewelObj* j = spawner ? spawner->JewelAt(x, y) : nullptr;
      out += j ? std::to_string(j->jewel.JewelType) + ":" + std::to_string(j->jewel.JewelPower)
               : std::string(".");
    }
    out += "\n";
  }
  // These lines are written even without a controller, with 0, kStatePlaying and "None" standing
  // in, so the dump keeps the same lines.
  out += "CellNotEmpty " + std::to_string(gc ? gc->CellNotEmpty : 0) + "\n";
  out += "GameState " + std::to_string(gc ? gc->GameState : kStatePlaying) + "\n";
  out += std::string("Booster ") + BoosterName(gc) + "\n";
  out += "Available " + std::to_string(gc && gc->isMultiColorAvailable ? 1 : 0) + " " +
         std::to_string(gc && gc->isRawAvailable ? 1 : 0) + "\n";
  out += DumpFlow();
  return out;
}

void RegisterPlayScene() {
  engine::World::RegisterScene("PlayScene", BuildPlayScene);
  // "press cell X Y" in input scripts: the centre of board cell (X, Y)
  engine::InputScript::RegisterTarget("cell",
                                      [](const std::vector<float>& a) -> std::optional<Vec2> {
                                        if (a.size() != 2) return std::nullopt;
                                        if (auto p = CellToScreen(a[0], a[1])) return p;
                                        return EditorCellToScreen(a[0], a[1]);
                                      });
}

bool LoadPlaySceneForTest(engine::World& w, const std::string& mapText,
                          const std::string& jewelsText, int mode, int level) {
  PLayerInfo::MODE = static_cast<uint8_t>(mode);
  auto player = std::make_shared<Player>();
  player->Level = level;
  player->Name = std::to_string(level);
  PLayerInfo::MapPlayer = player;
  PlaySetup& setup = NextPlaySetup();
  setup.mapText =
      mapText.empty() ? std::optional<std::string>() : std::optional<std::string>(mapText);
  setup.layout.reset();
  if (!jewelsText.empty()) {
    std::string fault;
    auto layout = JewelSpawner::ParseLayout(jewelsText, &fault);
    if (!layout) {
      engine::Debug::Warning("Jewel layout: " + fault);
      return false;
    }
    setup.layout = layout;
  }
  RegisterPlayScene();
  w.LoadSceneNow("PlayScene");
  for (int i = 0; i < 100; ++i) w.Step(1.0f / 60);
  return GribManager::cell && !GribManager::cell->mapFailed;
}

}  // namespace scenes
