// Every jewel on the board is made here: the fill without lines, the refill
// jewels, the power jewels and the star; and the reshuffle.
#include "board/JewelSpawner.h"

#include "board/GribManager.h"
#include "board/SpawnController.h"
#include "board/Supporter.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"

using engine::GameObject;
using engine::Vec2;

namespace {

CellObj* CellAt(int x, int y) {
  auto* grib = GribManager::cell.get();
  return grib ? grib->CellAt(x, y) : nullptr;
}

// The star is known by being the controller's JewelStar, not by its type, so a star the controller
// was not told about is treated as an ordinary jewel.
bool IsStar(JewelObj* j) {
  auto* gc = GameController::action.get();
  return j && gc && gc->JewelStar.get() == j;
}

// Row of the highest lock of column x, or 0.
int HighestLock(int x) {
  int start = 0;
  // Rows are walked upwards and the last match wins: locks at y 2 and y 5 give 5. A column without
  // locks gives 0 as well, which starts the fill at the bottom.
  for (int y = 0; y < kBoardHeight; ++y)
    if (CellObj* c = CellAt(x, y); c && c->cell.CellEffect == kCellEffectLock) start = y;
  return start;
}

using engine::text::ToInt;
using engine::text::Trim;

}  // namespace

void JewelSpawner::Awake() {
  spawn = this;
}

void JewelSpawner::OnDestroy() {
  if (spawn.get() == this) spawn = nullptr;
}

int JewelSpawner::ColourCount() {
  // The count is one above the highest colour: 6 stands for colours 0-5, 7 for 0-6.
  return PLayerInfo::MODE == PLayerInfo::MODE_LEVEL ? 6 : 7;
}

JewelObj* JewelSpawner::JewelAt(int x, int y) const {
  if (!OnBoard(x, y)) return nullptr;
  return JewelGribScript[x][y].get();
}

// Both arrays are written together here so that the object and its component never disagree about
// a cell. A position off the board is ignored.
void JewelSpawner::PlaceJewel(int x, int y, GameObject* obj, JewelObj* j) {
  if (!OnBoard(x, y)) return;
  JewelGrib[x][y] = obj;
  JewelGribScript[x][y] = j;
}

void JewelSpawner::VacateCell(int x, int y) {
  PlaceJewel(x, y, nullptr, nullptr);
}

// Only empties the arrays and destroys nothing. Objects that are still on the board must be
// removed first, as RemakeGrib does.
void JewelSpawner::VacateAll() {
  JewelGrib = {};
  JewelGribScript = {};
}

// Makes the copy and enters it in the board arrays, replacing what they held without destroying
// it. Colour and power are left to the caller. Returns null if the template or the parent is
// missing, so callers test the result.
GameObject* JewelSpawner::MakeJewel(const GameObject* templ, int x, int y, engine::Vec3 local) {
  if (!templ || !JewelParent) return nullptr;
  GameObject* obj = engine::Instantiate(templ, JewelParent.get());
  obj->SetActive(true);
  obj->localPosition = local;
  ObjTmp = obj;
  JewelObj* j = obj->GetComponent<JewelObj>();
  JewelScript = j;
  PlaceJewel(x, y, obj, j);
  return obj;
}

void JewelSpawner::Dress(JewelObj* j, int x, int y, int type) {
  if (!j) return;
  // The multi-colour jewel keeps its template's picture, and so does a type beyond the end of
  // JewelSprite. Position and type are recorded either way.
  if (type != kJewelMultiColour && j->render && type >= 0 &&
      type < static_cast<int>(JewelSprite.size()))
    j->render->sprite = JewelSprite[static_cast<size_t>(type)];
  j->jewel.JewelPosition = {static_cast<float>(x), static_cast<float>(y)};
  j->jewel.JewelType = type;
}

// Fills the empty cells of each column from its highest lock upwards; with a lock at y 5, rows 5
// to 8 are filled and 0 to 4 stay empty. Going left to right and bottom to top matters, because
// randomjewel looks only left and down. Occupied cells are skipped, so a star that RemakeGrib kept
// stays in place.
void JewelSpawner::FillPass(const Grid<int>& Map) {
  for (int x = 0; x < kBoardWidth; ++x) {
    int start = HighestLock(x);
    for (int y = start; y < kBoardHeight; ++y)
      if (Map[x][y] > 0 && !JewelGribScript[x][y]) RJewelInstantiate(x, y);
  }
}

// Fills the board until the supporter accepts it. In spite of its name, isNoMoreMove returning
// true is what ends the loop; false clears the board for another try. Without a supporter the
// first fill is kept.
void JewelSpawner::JewelMapCreate(const Grid<int>& Map) {
  fillGaveUp = false;
  auto* sp = Supporter::sp.get();
  for (int fills = 1;; ++fills) {
    VacateAll();
    if (fills == 1 && fixedLayout) {
      // a fixture is placed as given, even with lines or without a move
      Layout layout = *fixedLayout;
      fixedLayout.reset();  // only the first fill
      PlaceFixed(layout, Map);
      if (sp) sp->isNoMoreMove();
      return;
    }
    FillPass(Map);
    if (!sp || sp->isNoMoreMove()) return;
    // The limit ends the loop on a map where no fill gives a move. The last fill stays on the
    // board, and fillGaveUp tells others about it.
    if (fills >= MAX_FILLS) {
      fillGaveUp = true;
      engine::Debug::Warning("Board: no move after " + std::to_string(MAX_FILLS) +
                             " fills of this map; the fill stops");
      return;
    }
    RemakeGrib();
  }
}

GameObject* JewelSpawner::RJewelInstantiate(int x, int y) {
  GameObject* obj = MakeJewel(JewelObject.get(), x, y);
  if (!obj) return nullptr;
  // The picture starts at scale 0, out of sight until the jewels are enabled.
  if (GameObject* picture = obj->child(0)) picture->localScale = {0, 0, 1};
  Dress(obj->GetComponent<JewelObj>(), x, y, randomjewel(x, y));
  return obj;
}

// Draws a colour that does not complete a line of three with the two jewels to the left or the two
// below. If both on the left are colour 3, a 3 is drawn again. An empty neighbour counts as -1,
// which matches no colour. At most two colours are barred at once, so a draw nearly always
// succeeds early; after 101 misses it settles for 0.
int JewelSpawner::randomjewel(int x, int y) {
  auto type = [&](int px, int py) -> int {
    JewelObj* j = JewelAt(px, py);
    return j ? j->jewel.JewelType : -1;
  };
  for (int i = 0; i < 101; ++i) {
    int c = engine::Random::Range(0, ColourCount());
    if (x >= 2 && type(x - 1, y) == c && type(x - 2, y) == c) continue;
    if (y >= 2 && type(x, y - 1) == c && type(x, y - 2) == c) continue;
    return c;
  }
  return 0;
}

// Makes a refill jewel. It stands at the template's own offset from its cell, while its record
// already names the cell. The colour is drawn freely, so unlike the first fill it may form a line.
GameObject* JewelSpawner::JewelInstantiate(int x, int y) {
  if (!JewelObject) return nullptr;
  const auto& t = JewelObject->localPosition;
  GameObject* obj = MakeJewel(JewelObject.get(), x, y, {t.x + x, t.y + y, 0});
  if (!obj) return nullptr;
  Dress(obj->GetComponent<JewelObj>(), x, y, engine::Random::Range(0, ColourCount()));
  return obj;
}

void JewelSpawner::EnableAllJewel() {
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y)
      if (JewelObj* j = JewelAt(x, y); j && !IsStar(j)) j->JewelEnable();
}

void JewelSpawner::RemakeGrib() {
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      // The star keeps both its object and its cell.
      if (!JewelGrib[x][y] || IsStar(JewelGribScript[x][y].get())) continue;
      engine::Destroy(JewelGrib[x][y].get());
      VacateCell(x, y);
    }
}

// Reshuffles by destroying every jewel but the star and filling again, at most MAX_FILLS times.
// Without a board the loop does not run and only the closing steps happen.
engine::Sequence JewelSpawner::Respawn() {
  auto* grib = GribManager::cell.get();
  bool found = false;
  for (int fills = 1; grib && fills <= MAX_FILLS; ++fills) {
    RemakeGrib();
    FillPass(grib->Map);
    if (auto* sp = Supporter::sp.get(); !sp || sp->isNoMoreMove()) {
      found = true;
      break;
    }
  }
  if (grib && !found)
    engine::Debug::Warning("Board: no move after " + std::to_string(MAX_FILLS) +
                           " reshuffles of this map; the reshuffle stops");
  // Runs even when no fill had a move, since the last fill still has its pictures at scale 0 and
  // has to be shown.
  EnableAllJewel();
  co_await engine::WaitForSeconds(0.75);
  if (auto* t = Timer::timer.get()) {
    if (t->Nomove) t->Nomove->SetActive(false);
    // a level that ended meanwhile, or an open popup, keeps the input blocker
    if (!SpawnController::LevelOver()) t->ReleaseNoSelect();
  }
}

GameObject* JewelSpawner::SpawnJewelPower(int type, int power, engine::Vec3 pos) {
  // The position is in board coordinates and is cut to whole numbers; z does not choose a cell, it
  // is only passed on to the new object.
  int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
  if (!OnBoard(x, y)) return nullptr;
  // the star holds its cell: the special jewel is not made (else the level
  // could never be won)
  if (JewelGribScript[x][y] && JewelGribScript[x][y]->jewel.JewelType == kJewelStar) {
    engine::Debug::Log("Special jewel skipped: the star holds its cell (" + std::to_string(x) +
                       ", " + std::to_string(y) + ")");
    return nullptr;
  }
  // The old jewel has to be destroyed while the array still names it, because MakeJewel overwrites
  // the entry.
  if (JewelGrib[x][y]) engine::Destroy(JewelGrib[x][y].get());
  const GameObject* templ = type == kJewelMultiColour ? JewelColor.get() : JewelObject.get();
  GameObject* obj = MakeJewel(templ, x, y, {static_cast<float>(x), static_cast<float>(y), pos.z});
  if (!obj) return nullptr;
  JewelObj* j = obj->GetComponent<JewelObj>();
  if (j && j->render) j->render->set_enabled(true);
  Dress(j, x, y, type);
  // Set after Dress, which fills in position and colour but leaves the power alone.
  if (j) j->jewel.JewelPower = power;
  if (auto* area = obj->GetComponent<engine::Collider2D>()) area->set_enabled(false);
  if (power == 1)
    if (auto* effect = EffectSpawner::effect.get()) effect->Enchant(obj->child(0));
  return obj;
}

void JewelSpawner::SpawnStar(Vec2 pos) {
  auto* gc = GameController::action.get();
  if (gc && gc->isBossLevel) {
    engine::Debug::Log("Boss level no need to show star");
    return;
  }
  int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
  // Everything is checked before the jewel in the cell is destroyed, so a call that cannot place
  // the star leaves the board as it was. It also means MakeJewel has its template and parent
  // below.
  if (!OnBoard(x, y) || !Star || !JewelParent) return;
  if (JewelGrib[x][y]) engine::Destroy(JewelGrib[x][y].get());
  GameObject* obj = MakeJewel(Star.get(), x, y, {pos.x, pos.y, 0});
  obj->name = "JewelStar";
  // The star's picture starts hidden; at first only the arrival effect is seen.
  if (GameObject* picture = obj->child(0)) picture->SetActive(false);
  JewelObj* j = obj->GetComponent<JewelObj>();
  // Dress is not used here, so the type comes from the Star template. It must be kJewelStar for
  // SpawnJewelPower to respect the star's cell.
  if (j) j->jewel.JewelPosition = pos;
  // From here on IsStar knows it, which keeps it out of reshuffles and out of EnableAllJewel.
  if (gc) gc->JewelStar = j;
  if (StarEffect) {
    // the arrival effect shows where the star comes in
    if (StarEffect->parent() == JewelParent.get())
      StarEffect->localPosition = {pos.x, pos.y, StarEffect->localPosition.z};
    StarEffect->SetActive(true);
  }
}

// --- fixed layouts ---

std::optional<JewelSpawner::Layout> JewelSpawner::ParseLayout(const std::string& text,
                                                              std::string* fault) {
  std::vector<std::string_view> pieces = engine::text::Pieces(text);
  if (pieces.size() < kBoardCells) {
    *fault = "it has " + std::to_string(pieces.size()) + " entries, a layout needs 63";
    return std::nullopt;
  }
  // Blank pieces after the 63 entries, such as a line end, are forgiven; anything else is a fault.
  for (size_t k = kBoardCells; k < pieces.size(); ++k)
    if (!Trim(pieces[k]).empty()) {
      *fault = "it has more than 63 entries";
      return std::nullopt;
    }
  Layout out;
  for (int k = 0; k < kBoardCells; ++k) {
    // Entries run from the top row down, as in a level map: entry 9 is x 2, y 8 - 1 = 7.
    int x = k % kBoardWidth, y = kBoardHeight - 1 - k / kBoardWidth;
    std::string_view s = Trim(pieces[static_cast<size_t>(k)]);
    std::string where = "entry " + std::to_string(k) + " (x " + std::to_string(x) + ", y " +
                        std::to_string(y) + ") '" + std::string(s) + "'";
    // The cell stays without a value, and PlaceFixed puts nothing there.
    if (s == "-") continue;
    std::string_view ts = s, ps;
    // An entry is a type with an optional power: "3:4" is colour 3 with power 4, and "3" alone has
    // power 0.
    if (auto colon = s.find(':'); colon != std::string_view::npos) {
      ts = s.substr(0, colon);
      ps = s.substr(colon + 1);
    }
    auto t = ToInt(ts);
    if (!t || !((*t >= 0 && *t <= kLastColour) || *t == kJewelMultiColour || *t == kJewelStar)) {
      *fault = where + " is not a jewel type (0-6, 8, 99 or -)";
      return std::nullopt;
    }
    int power = 0;
    // The second test catches an entry that ends in a colon, so its missing power is checked and
    // not silently taken as 0.
    if (!ps.empty() || s.find(':') != std::string_view::npos) {
      auto p = ToInt(ps);
      if (!p || !(*p == 0 || (*p >= 1 && *p <= 4) || *p == 8)) {
        *fault = where + " has no power 0, 1, 2, 3, 4 or 8 after the ':'";
        return std::nullopt;
      }
      power = *p;
    }
    out[x][y] = FixedJewel{*t, power};
  }
  return out;
}

// Places the layout as given, with no test for lines or moves. Holes and entries without a value
// are passed over.
void JewelSpawner::PlaceFixed(const Layout& layout, const Grid<int>& Map) {
  auto* gc = GameController::action.get();
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      const auto& e = layout[x][y];
      if (!e || Map[x][y] <= 0) continue;  // nothing is placed in a hole
      const GameObject* templ = e->type == kJewelMultiColour ? JewelColor.get()
                                : e->type == kJewelStar      ? Star.get()
                                                             : JewelObject.get();
      GameObject* obj = MakeJewel(templ, x, y);
      if (!obj) continue;
      JewelObj* j = obj->GetComponent<JewelObj>();
      if (!j) continue;
      Dress(j, x, y, e->type);  // the star and the multi-colour jewel keep their pictures
      j->jewel.JewelPower = e->power;
      if (e->type == kJewelStar) {
        // the star shows at once: it takes no part in "Enable"
        obj->name = "JewelStar";
        // A star from a layout must be made known to the controller just like one from SpawnStar,
        // or IsStar would miss it.
        if (gc) gc->JewelStar = j;
        continue;
      }
      // Scale 0 hides the jewel until EnableAllJewel; the star has already left the loop above
      // because that call skips it.
      if (GameObject* picture = obj->child(0)) picture->localScale = {0, 0, 1};
      auto* effect = EffectSpawner::effect.get();
      // Power 1 puts its effect on the picture, power 4 on the root object. Other powers are
      // recorded without an effect here.
      if (effect && e->power == 1) effect->Enchant(obj->child(0));
      if (effect && e->power == 4) effect->Clock(obj);
    }
}
