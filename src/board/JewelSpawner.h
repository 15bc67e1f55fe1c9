#pragma once
// Makes every jewel on the board: the fill without lines, the single jewels of
// the refill, the power jewels and the star; shows them; regenerates the board
// when no move is left.
#include <optional>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "board/JewelObj.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

class JewelSpawner : public engine::ComponentOf<JewelSpawner> {
 public:
  static inline engine::Ref<JewelSpawner> spawn;

  Grid<engine::Ref<engine::GameObject>> JewelGrib;
  Grid<engine::Ref<JewelObj>> JewelGribScript;
  engine::Ref<engine::GameObject> JewelParent;
  engine::Ref<engine::GameObject> JewelObject;
  std::vector<engine::SpritePtr> JewelSprite;  // by JewelType, at least 7
  engine::Ref<engine::GameObject> Star;
  engine::Ref<engine::GameObject> StarEffect;
  engine::Ref<engine::GameObject> JewelColor;
  static constexpr float BaseDistance = 1.0f;
  engine::Ref<engine::GameObject> ObjTmp;
  engine::Ref<JewelObj> JewelScript;

  // How many fills a board gets before the fill gives up on a map that never
  // offers a move.
  static constexpr int MAX_FILLS = 200;

  // A fixed layout for the first fill (tests, --jewels): per position a jewel
  // type (and power), or none for an empty position.
  struct FixedJewel {
    int type = 0, power = 0;
  };
  using Layout = Grid<std::optional<FixedJewel>>;
  // The layout of the first fill, given by the play scene; none: at random.
  std::optional<Layout> fixedLayout;
  // Parses a layout text (63 tab- or line-separated entries, top row first,
  // "T" or "T:P" or "-"); on a fault returns none and sets `fault`.
  static std::optional<Layout> ParseLayout(const std::string& text, std::string* fault);

  void Awake() override;
  void OnDestroy() override;

  void JewelMapCreate(const Grid<int>& Map);
  engine::GameObject* RJewelInstantiate(int x, int y);
  int randomjewel(int x, int y);
  engine::GameObject* JewelInstantiate(int x, int y);
  void EnableAllJewel();
  void RemakeGrib();
  engine::Sequence Respawn();
  engine::GameObject* SpawnJewelPower(int type, int power, engine::Vec3 pos);
  void SpawnStar(engine::Vec2 pos);

  // The number of colours of an ordinary jewel in the current mode (6 or 7).
  static int ColourCount();
  // The jewel at (x, y), or none off the board or when empty.
  JewelObj* JewelAt(int x, int y) const;
  // The only writers of JewelGrib and JewelGribScript: put a jewel (its
  // object and its script) in cell (x, y), or empty the cell. Both arrays
  // always agree.
  void PlaceJewel(int x, int y, engine::GameObject* obj, JewelObj* j);
  void VacateCell(int x, int y);
  void VacateAll();
  // Whether the last fill gave up without a move.
  bool fillGaveUp = false;

 private:
  // One pass of the fill over the columns, from each column's highest lock.
  void FillPass(const Grid<int>& Map);
  void PlaceFixed(const Layout& layout, const Grid<int>& Map);
  // Makes a jewel from `templ` at `local` under the jewel layer and places it
  // in cell (x, y); none without a template or a layer.
  engine::GameObject* MakeJewel(const engine::GameObject* templ, int x, int y, engine::Vec3 local);
  engine::GameObject* MakeJewel(const engine::GameObject* templ, int x, int y) {
    return MakeJewel(templ, x, y, {static_cast<float>(x), static_cast<float>(y), 0});
  }
  // Gives a made jewel its record (cell, type) and, for a colour, its picture.
  void Dress(JewelObj* j, int x, int y, int type);
};
