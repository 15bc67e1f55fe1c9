#pragma once
// The board build: reads a level map, makes one cell object per cell, draws
// the frame around the playable area and hands the board to the jewel fill.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/CellObj.h"
#include "board/Grid.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

class GribManager : public engine::ComponentOf<GribManager> {
 public:
  static inline engine::Ref<GribManager> cell;

  Grid<engine::Ref<engine::GameObject>> GribCell;
  Grid<engine::Ref<CellObj>> GribCellObj;
  engine::Ref<engine::GameObject> GribParent;
  engine::Ref<engine::GameObject> CellPrefab;
  // Entry CellType - 1 is a base picture, entry CellEffect an obstacle picture.
  std::vector<engine::SpritePtr> CellSprite;
  // Obstacle pictures by CellEffect (1..9). A cell shows base and obstacle
  // pictures at once, so they are kept apart from the base pictures.
  std::vector<engine::SpritePtr> EffectSprite;
  // [0] bottom, [1] top, [2] left, [3] right edge.
  std::array<engine::Ref<engine::GameObject>, 4> border;
  // [0] outer top-left, [1] outer top-right, [2] outer bottom-left,
  // [3] outer bottom-right, [4]..[7] inner corners.
  std::array<engine::Ref<engine::GameObject>, 8> corner;
  engine::Ref<engine::GameObject> BorderParent;
  Grid<int> Map{};
  engine::Ref<engine::GameObject> ObjTmp;
  engine::Ref<CellObj> cellscript;

  // What the build does when a map cannot be read: the scene it goes back to.
  // Set by the play scene to the scene the player came from.
  std::string fallbackScene = "Loading";
  // The text of the map to read in place of the level's file (a fixture); used once.
  std::optional<std::string> mapText;

  void Awake() override;
  void OnDestroy() override;

  engine::Sequence GribMapCreate(std::string MapName);
  // Reads "Maps/" + mapName and applies its level values. Fails (with one log
  // line naming the map and the fault) on a missing or malformed map.
  std::optional<Grid<int>> MapReader(const std::string& mapName);
  void GribCreate(const Grid<int>& map);
  void CellInstantiate(int x, int y, int type);
  Cell SetCell(int type, int x, int y);
  // Lets go of the cell and obstacle pictures the board of `map` can never
  // show (a cell's layers only come down, an obstacle only goes), so they
  // are not prepared for drawing.
  void KeepPicturesFor(const Grid<int>& map);
  void BorderCreate(const Grid<int>& map);
  bool left(int x, int y) const;
  bool right(int x, int y) const;
  bool top(int x, int y) const;
  bool bot(int x, int y) const;
  bool topleft(int x, int y) const;
  bool topright(int x, int y) const;
  bool botleft(int x, int y) const;
  bool botright(int x, int y) const;
  void borderins(engine::GameObject* parent, bool l, bool r, bool t, bool b);
  void CornerOutChecker(engine::GameObject* parent, bool tl, bool tr, bool bl, bool br, int x,
                        int y);
  void boderInChecker(const Grid<int>& map, int x, int y);
  void EffectCrash(const Grid<int>& map);

  // The cell component at (x, y), or none off the board or at a hole.
  CellObj* CellAt(int x, int y) const;
  // World position of the centre of board cell (x, y).
  engine::Vec3 CellWorld(int x, int y) const;
  // Places a copy of a frame template at its own local position plus anchor.
  engine::GameObject* PlacePiece(engine::GameObject* piece, engine::Vec2 anchor);
  // Whether the last build found its map unreadable.
  bool mapFailed = false;

  // Parses the text of a map; on a fault returns none and sets `fault`.
  struct MapText {
    Grid<int> codes{};
    bool boss = false;
    int bossHealth = 0, time = 0, bossNumber = 0;
    std::string healthText, timeText;  // as written, for the log
  };
  static std::optional<MapText> ParseMap(const std::string& text, const std::string& mapName,
                                         std::string* fault);
};
