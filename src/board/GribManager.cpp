// The board build: the level map reader, the cells, the frame around the
// playable area and the start of the jewel fill.
#include "board/GribManager.h"

#include <algorithm>
#include <vector>

#include "board/JewelSpawner.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "levelmap/LevelCheck.h"
#include "match/GameController.h"

using engine::GameObject;
using engine::Vec2;

namespace {

using engine::text::ParseInt;
using engine::text::Pieces;
using engine::text::Trim;

// Quotes a map piece for a log line, cut to 12 characters so a broken file cannot flood the log.
std::string Shown(std::string_view piece) {
  std::string s(Trim(piece));
  if (s.size() > 12) s = s.substr(0, 12) + "...";
  return s.empty() ? std::string("an empty piece") : "'" + s + "'";
}

}  // namespace

void GribManager::Awake() {
  cell = this;
}

// Clears the shared pointer only if it still names this object; another board that has woken since
// keeps its place.
void GribManager::OnDestroy() {
  if (cell.get() == this) cell = nullptr;
}

std::optional<GribManager::MapText> GribManager::ParseMap(const std::string& text,
                                                          const std::string& mapName,
                                                          std::string* fault) {
  auto pieces = Pieces(text);
  // Only too few pieces are a fault here. Extra ones pass, because a boss map carries its three
  // values after the 63 codes.
  if (pieces.size() < kBoardCells) {
    *fault = "it has " + std::to_string(pieces.size()) +
             (pieces.size() == 1 ? " piece" : " pieces") + ", a map needs 63 cell codes";
    return std::nullopt;
  }
  MapText out;
  for (int y = kBoardHeight - 1; y >= 0; --y)
    for (int x = 0; x < kBoardWidth; ++x) {
      // The text starts with the top row while y grows upwards, so rows are turned over: x 2, y 7
      // is read from piece (8 - 7) * 7 + 2 = 9.
      int k = (kBoardHeight - 1 - y) * kBoardWidth + x;
      auto v = ParseInt(pieces[static_cast<size_t>(k)]);
      std::string where = "piece " + std::to_string(k) + " (x " + std::to_string(x) + ", y " +
                          std::to_string(y) + ")";
      if (!v) {
        *fault = where + " is " + Shown(pieces[static_cast<size_t>(k)]) + ", not a number";
        return std::nullopt;
      }
      // 10 would be a cell without a base picture; codes of 100 and more
      // would need more background layers than there are pictures
      if (*v < 0 || *v == 10 || *v >= 100) {
        *fault = where + " has the code " + std::to_string(*v) + ", which is no cell code";
        return std::nullopt;
      }
      out.codes[x][y] = *v;
    }
  // The level stays 0 for a name that is not a number, and 0 % 3 is 0 as well, so the test below
  // also asks for parsed. Level 6 is read as a boss level, level 7 is not, and "classic" does not
  // become one by accident.
  int level = 0;
  auto parsed = ParseInt(mapName);
  if (parsed) level = *parsed;
  // a player's own level (any other name than a number or "classic") is a
  // boss level when its text carries the boss values
  const bool ownLevel = !parsed && levels::IsPlayerLevelName(mapName);
  if ((parsed && level % 3 == 0) || (ownLevel && levels::IsBossMap(mapName, text))) {
    // the boss values are the last three pieces; a line end after them is forgiven
    size_t n = pieces.size();
    while (n > kBoardCells && Trim(pieces[n - 1]).empty()) --n;
    if (n < kBoardCells + 3) {
      *fault =
          "a boss level needs the boss health, the time and the boss number after the 63 cell "
          "codes";
      return std::nullopt;
    }
    const char* names[3] = {"boss health", "time", "boss number"};
    int values[3];
    for (int i = 0; i < 3; ++i) {
      auto v = ParseInt(pieces[n - 3 + static_cast<size_t>(i)]);
      if (!v) {
        *fault = std::string("the ") + names[i] + " is " +
                 Shown(pieces[n - 3 + static_cast<size_t>(i)]) + ", not a number";
        return std::nullopt;
      }
      values[i] = *v;
    }
    out.boss = true;
    out.bossHealth = values[0];
    out.time = values[1];
    out.bossNumber = values[2];
    // The trimmed text is kept beside the parsed numbers because MapReader logs the values as they
    // were written.
    out.healthText = std::string(Trim(pieces[n - 3]));
    out.timeText = std::string(Trim(pieces[n - 2]));
  }
  return out;
}

// Gets the text, has ParseMap check all of it, and only then touches the controller or the timer.
// A map that fails leaves the level values as they were.
std::optional<Grid<int>> GribManager::MapReader(const std::string& mapName) {
  std::optional<std::string> text;
  std::string why;
  // Moving from an optional leaves it engaged, so the reset is what makes the given text serve one
  // read only; the next call goes to the file again.
  if (mapText) {
    text = std::move(mapText);
    mapText.reset();
  } else {
    text = engine::Resources::LoadText("Maps/" + mapName, &why);
  }
  if (!text) {
    engine::Debug::Warning("Map " + mapName + ": the file Maps/" + mapName + " " + why);
    return std::nullopt;
  }
  std::string fault;
  auto parsed = ParseMap(*text, mapName, &fault);
  if (!parsed) {
    engine::Debug::Warning("Map " + mapName + ": " + fault);
    return std::nullopt;
  }
  if (auto level = ParseInt(mapName))
    engine::Debug::Log("Level number - " + std::to_string(*level));
  auto* gc = GameController::action.get();
  if (parsed->boss) {
    engine::Debug::Log("Boss Level");
    engine::Debug::Log("P - " + parsed->healthText + " ---- Time - " + parsed->timeText);
    if (gc) {
      gc->isBossLevel = true;
      // The order differs from the map text: the file lists health, time and number, while this
      // call takes the number first.
      gc->SetLevelParams(parsed->bossNumber, parsed->bossHealth, parsed->time);
    }
  } else {
    engine::Debug::Log("Boy Player Level");
    if (gc) gc->isBossLevel = false;
    // Only the ordinary branch sets the clock here; a boss level hands its own time to
    // SetLevelParams instead.
    if (auto* t = Timer::timer.get()) t->GameTime = kLevelTime;
  }
  return parsed->codes;
}

// Runs the whole build as a sequence spread over several frames. The name is taken by value
// because the sequence outlives the call that starts it. The order matters: the cells must exist
// before the frame is drawn, and Map must be set before the jewels are filled in.
engine::Sequence GribManager::GribMapCreate(std::string MapName) {
  GribCell = {};
  auto read = MapReader(MapName);
  if (!read) {
    // Nothing has been instantiated yet at this point, so leaving here leaves no cells, frame or
    // jewels behind. The scene is changed only if the fallback exists and is not already the
    // active one.
    mapFailed = true;
    // back to where the player came from; never a half-built board
    auto& w = engine::World::Current();
    if (engine::World::HasScene(fallbackScene) && fallbackScene != w.activeScene())
      w.LoadScene(fallbackScene);
    co_return;
  }
  Map = *read;
  // Runs before GribCreate, so the cells take their pictures from the list that has already been
  // thinned out.
  KeepPicturesFor(Map);
  co_await engine::NextFrame();
  GribCreate(Map);
  co_await engine::NextFrame();
  // Needs the objects GribCreate put in GribCell, since the edges are anchored to their local
  // positions.
  BorderCreate(Map);
  co_await engine::NextFrame();
  EffectCrash(Map);
  co_await engine::WaitForSeconds(1);
  if (auto* spawner = JewelSpawner::spawn.get()) spawner->JewelMapCreate(Map);
  co_await engine::NextFrame();
  // The spawner is looked up again after the wait, as it may have gone in the meantime. The random
  // fill makes its jewels with the picture at scale 0, so this call comes after the fill is
  // complete.
  if (auto* spawner = JewelSpawner::spawn.get()) spawner->EnableAllJewel();
}

void GribManager::GribCreate(const Grid<int>& map) {
  auto* gc = GameController::action.get();
  // Counted afresh for each board. CellObj::CelltypeProcess takes one off whenever a cell comes
  // down to plain, and the star is asked for at 0, so the count must match the layered cells
  // exactly.
  if (gc) gc->CellNotEmpty = 0;
  GribCellObj = {};
  auto* effect = EffectSpawner::effect.get();
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      // only a cell with background layers can ever come down to a plain
      // cell; a plain cell with an obstacle (14, 15) has nothing to clear
      if (map[x][y] > 1 && gc && SetCell(map[x][y], x, y).CellType > 1) gc->CellNotEmpty += 1;
      if (map[x][y] > 0) CellInstantiate(x, y, map[x][y]);
      // Each position gets a crash piece, holes included, so the array has no gaps.
      if (effect) effect->JewelCrashArray[x][y] = effect->JewelCash(CellWorld(x, y));
    }
}

void GribManager::CellInstantiate(int x, int y, int type) {
  if (!CellPrefab || !GribParent) return;
  GameObject* obj = engine::Instantiate(CellPrefab.get(), GribParent.get());
  obj->localPosition = {static_cast<float>(x), static_cast<float>(y), 0};
  obj->name = "Cell " + std::to_string(x) + " " + std::to_string(y);
  obj->SetActive(true);
  ObjTmp = obj;
  // A prefab without the component still works: it is added here, before the record is filled in.
  CellObj* c = obj->GetComponent<CellObj>();
  if (!c) c = obj->AddComponent<CellObj>();
  cellscript = c;
  c->CellCode = type;
  c->cell = SetCell(type, x, y);
  // SetSprite also draws the obstacle from c->cell, so the record has to be stored before this
  // call. The index is one below CellType.
  c->SetSprite(c->cell.CellType - 1);
  GribCell[x][y] = obj;
  GribCellObj[x][y] = c;
}

// Finds the deepest background and the obstacles in use. If the highest cells are 35 and 14,
// layers is 3, so base pictures 0 to 2 stay, along with obstacle pictures 5 and 4.
void GribManager::KeepPicturesFor(const Grid<int>& map) {
  int layers = 1;  // the plain cell stays
  std::vector<bool> effects(EffectSprite.size(), false);
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      if (map[x][y] <= 0) continue;
      Cell c = SetCell(map[x][y], x, y);
      layers = std::max(layers, c.CellType);
      if (c.CellEffect >= 0 && c.CellEffect < static_cast<int>(effects.size()))
        effects[static_cast<size_t>(c.CellEffect)] = true;
    }
  // Entries are set to null rather than erased, because CellType and CellEffect index these lists
  // directly.
  for (size_t i = static_cast<size_t>(layers); i < CellSprite.size(); ++i) CellSprite[i] = nullptr;
  for (size_t i = 0; i < EffectSprite.size(); ++i)
    if (!effects[i]) EffectSprite[i] = nullptr;
}

// Splits a map code into layers and obstacle. Codes below 11 are layers only: 3 gives type 3 with
// no obstacle. From 11 up, the tens are the layers and the units the obstacle: 14 is a plain cell
// with a lock, 25 two layers under ice, 20 two layers and no obstacle. ParseMap refuses 10, which
// would come out as type 0.
Cell GribManager::SetCell(int type, int x, int y) {
  Cell c;
  if (type < 11) {
    c.CellType = (type % 100) % 10;
    c.CellEffect = kCellEffectNone;
  } else {
    c.CellType = type / 10;
    c.CellEffect = type - 10 * c.CellType;
  }
  c.CellPosition = {static_cast<float>(x), static_cast<float>(y)};
  return c;
}

// Without a parent the board coordinates themselves are returned as the world position.
engine::Vec3 GribManager::CellWorld(int x, int y) const {
  engine::Vec3 local(static_cast<float>(x), static_cast<float>(y), 0);
  return GribParent ? GribParent->TransformPoint(local) : local;
}

CellObj* GribManager::CellAt(int x, int y) const {
  if (!OnBoard(x, y)) return nullptr;
  return GribCellObj[x][y].get();
}

// --- frame ---

bool GribManager::left(int x, int y) const {
  // The board edge and a hole count alike as an open side. The edge test comes first and keeps the
  // index inside the array; the other side tests are built the same way.
  return x == 0 || Map[x - 1][y] == 0;
}
bool GribManager::right(int x, int y) const {
  return x == kBoardWidth - 1 || Map[x + 1][y] == 0;
}
bool GribManager::bot(int x, int y) const {
  return y == 0 || Map[x][y - 1] == 0;
}
bool GribManager::top(int x, int y) const {
  return y == kBoardHeight - 1 || Map[x][y + 1] == 0;
}
// A diagonal off the board in either direction counts as open too, so a corner cell of the board
// has its outer diagonal open.
bool GribManager::topleft(int x, int y) const {
  return x - 1 < 0 || y + 1 >= kBoardHeight || Map[x - 1][y + 1] == 0;
}
bool GribManager::topright(int x, int y) const {
  return x + 1 >= kBoardWidth || y + 1 >= kBoardHeight || Map[x + 1][y + 1] == 0;
}
bool GribManager::botleft(int x, int y) const {
  return x - 1 < 0 || y - 1 < 0 || Map[x - 1][y - 1] == 0;
}
bool GribManager::botright(int x, int y) const {
  return x + 1 >= kBoardWidth || y - 1 < 0 || Map[x + 1][y - 1] == 0;
}

GameObject* GribManager::PlacePiece(GameObject* piece, Vec2 anchor) {
  if (!piece || !BorderParent) return nullptr;
  GameObject* obj = engine::Instantiate(piece, BorderParent.get());
  obj->SetActive(true);
  obj->localPosition = {piece->localPosition.x + anchor.x, piece->localPosition.y + anchor.y,
                        piece->localPosition.z};
  return obj;
}

void GribManager::BorderCreate(const Grid<int>& map) {
  // The side and diagonal tests read the member Map and not the argument, so it must be set before
  // the loop.
  Map = map;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      if (map[x][y] == 0) {
        boderInChecker(map, x, y);
        continue;
      }
      // A cell whose object could not be made gets no frame, since there is no position to anchor
      // it to.
      GameObject* p = GribCell[x][y].get();
      if (!p) continue;
      borderins(p, left(x, y), right(x, y), top(x, y), bot(x, y));
      CornerOutChecker(p, topleft(x, y), topright(x, y), botleft(x, y), botright(x, y), x, y);
    }
}

void GribManager::borderins(GameObject* parent, bool l, bool r, bool t, bool b) {
  Vec2 anchor = parent->localPosition.xy();
  if (l) PlacePiece(border[2].get(), anchor);
  if (r) PlacePiece(border[3].get(), anchor);
  if (t) PlacePiece(border[1].get(), anchor);
  if (b) PlacePiece(border[0].get(), anchor);
}

// An outer corner needs both sides and the diagonal between them open. If the diagonal cell is
// playable while both sides are holes, nothing is placed here; those two holes get inner corners
// at that point from boderInChecker.
void GribManager::CornerOutChecker(GameObject* parent, bool tl, bool tr, bool bl, bool br, int x,
                                   int y) {
  Vec2 anchor = parent->localPosition.xy();
  bool t = top(x, y), b = bot(x, y), l = left(x, y), r = right(x, y);
  if (t && tl && l) PlacePiece(corner[0].get(), anchor);
  if (t && tr && r) PlacePiece(corner[1].get(), anchor);
  if (b && bl && l) PlacePiece(corner[2].get(), anchor);
  if (b && br && r) PlacePiece(corner[3].get(), anchor);
}

// Gives a hole an inner corner wherever two playable cells meet at it, one beside it and one above
// or below. The anchor is the cell whose top-right corner is that meeting point. For a hole at (3,
// 4) the top-right corner is anchored at (3, 4), the top-left at (2, 4), the bottom-right at (3,
// 3) and the bottom-left at (2, 3).
void GribManager::boderInChecker(const Grid<int>& map, int x, int y) {
  auto at = [](int px, int py) { return Vec2(static_cast<float>(px), static_cast<float>(py)); };
  if (x - 1 >= 0 && y - 1 >= 0 && map[x - 1][y] > 0 && map[x][y - 1] > 0)
    PlacePiece(corner[6].get(), at(x - 1, y - 1));
  if (x - 1 >= 0 && y + 1 < kBoardHeight && map[x - 1][y] > 0 && map[x][y + 1] > 0)
    PlacePiece(corner[4].get(), at(x - 1, y));
  if (x + 1 < kBoardWidth && y - 1 >= 0 && map[x + 1][y] > 0 && map[x][y - 1] > 0)
    PlacePiece(corner[7].get(), at(x, y - 1));
  if (x + 1 < kBoardWidth && y + 1 < kBoardHeight && map[x + 1][y] > 0 && map[x][y + 1] > 0)
    PlacePiece(corner[5].get(), at(x, y));
}

void GribManager::EffectCrash(const Grid<int>& map) {
  auto* effect = EffectSpawner::effect.get();
  // Without an effect spawner the board still works, only without crash pieces.
  if (!effect) return;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y)
      if (map[x][y] > 0) effect->JewelCrashArray[x][y] = effect->JewelCash(CellWorld(x, y));
}
