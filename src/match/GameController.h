#pragma once
// The play controller: the one component of the play scene that runs the
// match engine. It owns the touch state machine and the swap, the line
// groups and their timed clearing, the special jewels and their powers, the
// boosters and the star objective. Every other component of the play scene
// reaches it through GameController::action.
#include <string>
#include <vector>

#include "board/BoardCodes.h"
#include "board/CellObj.h"
#include "board/JewelObj.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

class SpawnController;
class BoosterInstruction;

class GameController : public engine::ComponentOf<GameController> {
 public:
  // Powers a jewel may carry in Jewel::JewelPower (0: none).
  enum Power { BOOM = 1, ROW_LIGHTING = 2, COLLUMN_LIGHTING = 3, TIME = 4, MAGIC = 8 };
  // The booster waiting for its target tap.
  enum class BoosterType { None = 0, MultiColor = 1, Raw = 2, ExtraTime = 3 };

  // --- statics ---
  static inline engine::Ref<GameController> action;
  static constexpr float DROP_SPEED = 8;    // board units per second of a falling jewel
  static constexpr float DROP_DELAY = 0.5;  // seconds from a drop request to the drop pass

  // --- fields, in declaration order ---
  // Timer::PLAYING, PAUSE, WIN or LOST: read it freely, change it only
  // through SetGameState (`make check-layers` holds to that).
  int GameState = kStatePlaying;
  int CellNotEmpty = 0;                      // cells that still carry a background layer
  engine::Ref<engine::GameObject> Selector;  // marker shown on the selected jewel
  engine::Ref<SpawnController> drop;         // the drop-and-refill controller
  engine::Ref<JewelObj> JewelStar;           // the star while it is on the board
  bool isStar = false;                       // the star phase has begun
  bool isShowStar = false;                   // place the star after the next refill
  bool isAddPower = false;                   // give a bonus power after the next refill
  engine::Ref<engine::Animation> StartAnim;
  engine::Ref<engine::GameObject> FirstLevelPopup;
  bool isBossLevel = false;
  bool isWin = false;
  engine::Ref<engine::GameObject> healthSlider;  // the boss health bar
  int healthOnText = 0;
  int bossHealth = 100;
  int reduceHealth = 1;
  engine::Ref<engine::GameObject> healthBarText;
  BoosterType currentBooster = BoosterType::None;
  bool isMultiColorAvailable = false;
  bool isRawAvailable = false;
  engine::Ref<engine::GameObject> MultiColorBoosterButton;
  engine::Ref<engine::GameObject> RawDestroyBoosterButton;
  engine::Ref<BoosterInstruction> boosterInstruction;
  std::string Sharelink = kStorePrefix;
  std::string shareText = "Play with me with new free game ";
  std::string gameLink = "Download the game on play store at ";
  std::string subject = "Pelmora match3!";
  engine::Ref<JewelObj> JewelScript;         // anchor of the group processed last
  engine::Ref<JewelObj> JewelScript1;        // kept for the scene; unused
  engine::Ref<engine::GameObject> Pointer;   // the selected jewel
  engine::Ref<engine::GameObject> Selected;  // the jewel under the finger this frame
  bool ishold = false;                       // a touch that began with a press is held

  // The store page address before the application's identifier.
  static const char* const kStorePrefix;  // shell::settings::kStoreDetailsPrefix

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view operation) override;

  // The one way the play state changes (a debug build logs each change:
  // "Play state: playing -> paused").
  void SetGameState(int state);

  // --- start of the level ---
  engine::Sequence StartSequence();
  // Later parts of the level start (countdown owner, share texts, banner) hook in here.
  void HideFirstLevelPopup();
  // The share with the chooser, from the play scene's share buttons.
  void onShareTouched();

  // --- input and swap ---
  void JewelSelecter();
  // The armed booster's tap at a screen point, as a press there runs it (the
  // keyboard's pick on a cell); false, and nothing done, with none armed.
  bool BoosterTapAt(engine::Vec2 screenPoint);
  engine::GameObject* JewelTouchChecker(engine::Vec2 mouseposition);
  void EnableSelector(engine::Vec3 pos);
  bool DistanceChecker(engine::GameObject* obj1, engine::GameObject* obj2);
  void SwapJewelPosition(engine::GameObject* jewel1, engine::GameObject* jewel2);

  // --- match detection and clearing ---
  void RuleChecker(engine::GameObject* obj1, engine::GameObject* obj2);
  void JewelProcess(JewelList list1, JewelList list2, engine::GameObject* obj1,
                    engine::GameObject* obj2);
  void JewelProcess(JewelList list1, engine::GameObject* obj1);
  void ListProcess(JewelList list, engine::GameObject* obj, engine::GameObject* obj1, int type);
  void DestroyJewel(const JewelList& list);
  void ReGroup(const JewelList& list, int type, int power, engine::Vec3 pos);
  void dropjewel();

  // --- special jewels ---
  engine::Sequence SpawnJewelPower(int type, int power, engine::Vec3 pos);
  void PBoom(int x, int y);
  void PDestroyRow(int _x, int y);
  void PDestroyCollumn(int x, int _y);
  engine::Sequence DestroyType(int type, engine::Vec3 pos);
  void PDestroyType(int type, engine::Vec3 pos);
  void PBonusTime();
  engine::Sequence TimeInc();
  void AddBonusPower();
  void DestroyRandom();
  engine::Vec2 posUnderStar();
  void destroynotempty();
  std::vector<engine::Ref<CellObj>> getListNotEmpty();

  // --- cell obstacles (board/GameControllerCells.cpp) ---
  void CellRemoveEffect(int x, int y);
  std::vector<engine::Ref<CellObj>> getListCellEffect();

  // --- boosters ---
  void EnableMultiColor();
  void EnableRawBooster();
  void EnableExtraTimeBooster();
  void MultiColorBoosterReGroup(JewelObj* item, int type, int power, engine::Vec3 pos);

  // --- star objective ---
  void ShowStar();
  void WinChecker();

  // --- boss values read from the level map ---
  void SetLevelParams(int bNumber, int bossPower, int timer);
  void ReduceHealth(int health);
  // The health bar's value: 0 at the start, the boss's health when it is defeated.
  int healthBarValue = 0;
  // Puts the health on the bar and its text.
  void ShowHealth();

 private:
  // The booster taps of the press branch; true when JewelSelecter must end
  // at once (the tapped jewel refused the booster).
  bool RawBoosterTap(engine::Vec2 touch);
  bool MultiColorBoosterTap(engine::Vec2 touch);
  // The level has been won or lost.
  bool LevelOver() const;
  // Opens the reward offer `offer` (0 extra time, 1 multi-colour, 2 row).
  void OpenBoosterOffer(int offer);
  void ArmBooster(BoosterType type, bool& available, int offer);
  // The jewel component on a jewel scene object, or none.
  static JewelObj* JewelOf(engine::GameObject* obj);
};
