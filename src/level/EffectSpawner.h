#pragma once
// The play scene's effects: explosions, lightning arrows, bolts, the glows and
// marks on special jewels, the per-cell crash pieces, the flying mini stars,
// the star celebration and the red flash of every match. Each effect is a copy
// of one of the effect templates, placed in one of three layers (at the world
// origin with unit scale, so a layer position is a world position), often
// moved along a straight line and destroyed after a fixed time.
//
// The same component carries the score, combo and energy of the level and the
// characters above the board (EffectSpawnerCharacters.cpp). Scoring, the
// combo and the energy counters are here; the classic counter is the timer's,
// and the labels and bars that show them are the HUD's (PlaySceneResults.cpp).
#include <array>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/UI.h"
#include "level/BossIdentity.h"
#include "level/NormalPlayerProperties.h"

class EffectSpawner : public engine::ComponentOf<EffectSpawner> {
 public:
  // The play scene's effect spawner while that scene is loaded.
  static inline engine::Ref<EffectSpawner> effect;

  // Effect lifetimes, in seconds.
  static constexpr float BOOM_TIME = 0.5f;
  static constexpr float SCORESHOW_TIME = 0.5f;
  static constexpr float THUNDER_TIME = 0.4f;
  static constexpr float FILEARROW_TIME = 0.4f;
  static constexpr float ICECRASH_TIME = 0.5f;
  static constexpr float MINISTAR_TIME = 1.0f;   // flight of a mini star
  static constexpr float MINISTAR_LIFE = 1.01f;  // a mini star is gone just after it lands
  static constexpr float STARWIN_TIME = 1.0f;    // the star celebration
  static constexpr float HITBOSS_TIME = 1.2f;    // flight of a hit to the boss

  // Depths of the effects (smaller z is drawn in front).
  static constexpr float CRASH_DEPTH = -0.2f;
  static constexpr float ARROW_DEPTH = -2.2f;
  static constexpr float BOLT_DEPTH = -0.22f;
  static constexpr float THUNDER_DEPTH = -0.4f;  // added to the bolt's depth: -0.62
  static constexpr float MINISTAR_DEPTH = -3.2f;

  // Indices of EffectPrefabs.
  enum Prefab : int {
    PREFAB_JEWELCRASH = 0,
    PREFAB_BOOM = 1,
    PREFAB_ENCHANT = 2,  // also the hit that flies to the boss
    PREFAB_UNUSED = 3,
    PREFAB_SCORE = 4,
    PREFAB_THUNDERROW = 5,
    PREFAB_FIREARROW = 6,
    PREFAB_CLOCK = 7,
    PREFAB_STARWIN = 8,
    PREFAB_ICECRASH = 9,
    PREFAB_LOCKCRASH = 10,
    PREFAB_MGE = 11,
    PREFAB_MINISTAR = 12,
    PREFAB_COUNT = 13
  };

  // --- effects ---
  std::vector<engine::Ref<engine::GameObject>> EffectPrefabs;  // the 13 templates, by Prefab
  engine::Ref<engine::GameObject> parent;                      // layer of the floating effects
  engine::Ref<engine::GameObject> StarParents;                 // layer of the mini stars
  engine::Ref<engine::GameObject> JewelCrashParent;            // layer of the crash pieces
  // One crash piece per board cell, [x][y]; empty when the scene starts.
  Grid<engine::Ref<engine::GameObject>> JewelCrashArray;
  engine::Ref<engine::GameObject> starsDestPos;  // where the mini stars fly (the star counter)
  engine::Ref<engine::GameObject> Energy;        // the energy bar; the lightning bolts start here
  engine::Ref<engine::Animation> redglass;       // the red flash overlay's animation player
  // Drawing order of the mini stars and the boss hits ("drawing order 1" of
  // the effects: the scene sets it just above its other effects).
  int flyingOrder = 1;

  // Crash piece of the board cell at position; stored by the caller in JewelCrashArray.
  engine::GameObject* JewelCash(engine::Vec3 position);
  // Explosion of a bomb at position, with the bomb sound.
  void boom(engine::Vec3 position);
  // Glow on a bomb jewel: a child of obj (the jewel's first child).
  engine::GameObject* Enchant(engine::GameObject* obj);
  // Mark of a bonus row (power 2) or column (power 3) power on a jewel; turned 90° for a column.
  engine::GameObject* ThunderRow(engine::GameObject* jewel, int power);
  // Lightning arrow of a row power (vertical false) or column power (vertical true).
  engine::GameObject* FireArrow(engine::Vec3 position, bool vertical);
  // Clock mark on a time jewel.
  engine::GameObject* Clock(engine::GameObject* jewel);
  // Bolt from one point to another, aimed along to - from, with the gun sound.
  engine::GameObject* MGE(engine::Vec3 from, engine::Vec3 to);
  // The same, then (from.x, from.y, depth) added to its position: it lies at -0.22 + depth.
  engine::GameObject* MGE(engine::Vec3 from, engine::Vec3 to, float depth);
  // Lightning bolt from the energy bar to target (a cell's world position).
  engine::GameObject* Thunder(engine::Vec3 target);
  // A star flying from a scored jewel to the star counter.
  engine::GameObject* MiniStar(engine::Vec3 position);
  // The star celebration at the star jewel's position.
  engine::GameObject* StarWinEffect(engine::Vec3 position);
  // Ice / lock breaking on the board cell (x, y) (truncated).
  engine::GameObject* IceCrash(float x, float y);
  engine::GameObject* LockCrash(float x, float y);
  // The red flash of a match (level mode only).
  void glass();

  // --- score, combo and energy ---
  int ComboCount = 0;
  float ComboCountdown = 0;
  float REFRESH_COMBO_TIME = 2.0f;
  int ThunderCount = 0;
  int PowerCount = 0;
  float EnergyStack = 0;
  bool isEnergyInc = false;
  float EnergyFill = 0;        // the energy bar's fill amount, 0..1
  bool isInfoShowing = false;  // an information popup covers the board
  // The HUD: the energy bar's fill image and the score, best and level labels.
  engine::Ref<engine::Image> EnergyBar;
  engine::Ref<engine::Text> Score, best, level;
  // What the labels show.
  std::string ScoreText, BestText, LevelText;
  // Sets the energy bar's fill (above 1 is stored as 1).
  void SetEnergyFill(float f);

  void ScoreInc(engine::Vec3 position);
  void ContinueCombo();
  engine::Sequence ComboTick();
  void BonusEffect();
  void EnergyInc();
  engine::Sequence IEEnergyInc();
  engine::GameObject* ScoreEff(int score, engine::Vec3 position);
  void SetScore(int n);
  void SetBest(int n);
  void SetLevel(int n);

  // --- characters: the boss of a boss level, a hero in an ordinary level ---
  int bossNumber = 1;                                        // index into BossPlayers
  std::vector<engine::Ref<engine::GameObject>> BossPlayers;  // each with a BossIdentity
  engine::Ref<engine::SkeletonAnimation> currentBossSkel;
  engine::Ref<BossIdentity> currentBossIdentity;
  engine::Ref<engine::GameObject> BossLevelPopup;
  engine::Ref<engine::GameObject> sliderObject;                // the boss health bar
  std::vector<engine::Ref<engine::GameObject>> NormalPlayers;  // each with NormalPlayerProperties
  engine::Ref<engine::GameObject> NormalPlayersParent;
  engine::Ref<engine::GameObject> staticNormal1;  // scenery of ordinary levels
  engine::Ref<engine::GameObject> position1;      // where the hero stands
  engine::Ref<engine::SkeletonAnimation> player1Skeleton;
  engine::Ref<NormalPlayerProperties> p1Properties;
  engine::SequenceHandle CrackEnum;  // the running screen crack
  // The boss popup's name and health lines and the boss's face.
  engine::Ref<engine::Text> bossPopupName, bossPopupHealth;
  engine::Ref<engine::Image> bossPopupPortrait;
  // How long the crack stays on the screen.
  static constexpr float CRACK_TIME = 0.8f;
  static constexpr float HIT_DELAY = 1.0f;        // from HitBoss to HideHitEffect
  static constexpr float BOSS_IDLE_DELAY = 0.5f;  // from a hit to the return to idle
  static constexpr float PLAYER_IDLE_DELAY = 1.0f;

  // Chooses and shows the characters and starts the level's music.
  void CharacterSetup();
  void ShowBossLevelInfo();
  void HideBossLevelInfo();
  engine::GameObject* HitBoss(engine::Vec3 position);
  void HideHitEffect();
  void BossGetHitAnimation();
  void BossIdleMoveMent();
  void BossAttackAnimation();
  void BossDieAnimation();
  void StartAnimation(const engine::TrackEntry& entry);
  void PlayersMovement();
  void Player1Idle();
  // The name of the boss's (hero's) current animation on track 0; "" without a figure.
  std::string BossAnimation() const;
  std::string PlayerAnimation() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view operation) override;

 private:
  engine::GameObject* Spawn(int prefab, engine::GameObject* layer);
  engine::GameObject* CellCrash(int prefab, float x, float y);
  engine::Sequence IECharacterSetup();
  engine::Sequence IECrack(float breakTime);
  bool CharacterMessage(std::string_view operation);
};
