// The boss battle and the heroes, in the real play scene: the choice of the
// characters and the boss popup, hits and health, the attack with its screen
// crack, the defeat, the hero's reaction and mirroring, the level background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../board/BoardFixture.h"
#include "../support/ClickButton.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "level/BossIdentity.h"
#include "level/CrackedGlass.h"
#include "level/EffectSpawner.h"
#include "level/NormalPlayerProperties.h"
#include "level/SetBackground.h"
#include "progress/PrefKeys.h"
#include "shell/MusicController.h"
#include "shell/SoundController.h"

using boardtest::JewelLayout;
using boardtest::PlainMap;
using boardtest::Still;
using engine::GameObject;

namespace {

// One second of play counted in frames, so 3 * kFrame60 waits three seconds.
constexpr int kFrame60 = 60;

// A plain boss map with health `health`, 240 seconds and boss number 1.
std::string BossMap(int health) {
  return PlainMap() + std::to_string(health) + "\t240\t1\n";
}

// The still board with one move: (2, 1) dragged down onto (2, 0) lines up
// three 0s in the bottom row.
std::string LineLayout() {
  // The last string is the bottom row. It has 0s at x 0 and 1, and the row above has one at x 2,
  // so moving that one straight down completes the line. A dash leaves the cell to the still
  // pattern, which Still(x, y) gives back.
  return JewelLayout({
      "--0----",
      "00-----",
  });
}

// Runs the real play scene on the board fixture, with the sound and music players added and
// shortcuts for the boss. Frames is made public because the case tables use plain functions that
// receive a BossTest&, and a protected member could not be reached through that reference from a
// test's own class.
class BossTest : public boardtest::BoardTest {
 public:
  using BoardTest::Frames;

 protected:
  // The players are marked to survive scene loads, so a test may call Level several times and
  // still read play counts and the current clip from the same two objects.
  void SetUp() override {
    BoardTest::SetUp();
    // the lasting players, as the loading scene leaves them
    GameObject* sound = world().CreateObject("Sound");
    sound->AddComponent<SoundController>();
    engine::DontDestroyOnLoad(sound);
    GameObject* music = world().CreateObject("Music");
    music->AddComponent<MusicController>();
    engine::DontDestroyOnLoad(music);
  }
  // Loads level 3 (a boss level) or 4 with `map`; the level has started.
  void Level(const std::string& map, int level = 3, const std::string& jewels = "") {
    // An empty `jewels` stands for the still layout, so only tests that make a move or wait for a
    // hint pass their own.
    ASSERT_TRUE(Load(map, jewels.empty() ? boardtest::StillLayout() : jewels, 1, level));
  }
  static EffectSpawner& FX() { return *EffectSpawner::effect; }
  static int Sounds(std::string_view name) { return SoundController::Sound->playCount(name); }
  // Gives false while there is no boss identity or no crack object. It asks for activity in the
  // hierarchy, so a crack under a hidden parent does not count as shown.
  static bool CrackShown() {
    GameObject* crack =
        FX().currentBossIdentity ? FX().currentBossIdentity->CrackedGlass.get() : nullptr;
    return crack && crack->activeInHierarchy();
  }
  // Closes the popup by sending the method's name, without going through the button. The popup
  // test presses FightButton itself to cover that path.
  void CloseBossPopup() { FX().gameObject()->SendMessage("HideBossLevelInfo"); }
  // Presses and releases the pointer over the button named `name`.
  void Click(const char* name) { testutil::ClickButton(world(), name); }
  // Steps until `cond` holds; the frames it took, or -1 after `limit`.
  template <class F>
  int FramesUntil(F cond, int limit = 600) {
    // The condition is tested before each step. One that holds already gives 0, and one that
    // becomes true during the third step gives 3, so the result can be compared with a duration in
    // frames.
    for (int i = 0; i <= limit; ++i) {
      if (cond()) return i;
      Frames(1);
    }
    return -1;
  }
  // Sends one pointer event at the centre of a board cell. The input frame is opened first, then
  // the event is set, and the step comes last so that the scene sees the event within that frame.
  void Touch(int x, int y, bool down) {
    engine::Input::BeginFrame();
    auto p = scenes::CellToScreen(static_cast<float>(x), static_cast<float>(y));
    if (down)
      engine::Input::PointerDown(p->x, p->y);
    else
      engine::Input::PointerMove(p->x, p->y);
    Frames(1);
  }
  // Press, move and release each get a frame of their own, three in all, so the board sees them
  // one after the other. The release happens wherever the pointer already is and adds no movement.
  void Drag(int ax, int ay, int bx, int by) {
    Touch(ax, ay, true);
    Touch(bx, by, false);
    engine::Input::BeginFrame();
    engine::Input::PointerUp(engine::Input::mouseX(), engine::Input::mouseY());
    Frames(1);
  }
};

}  // namespace

// ---------------------------------------------------------------- set-up

TEST_F(BossTest, RestartBringsBackTheSameBossWithoutThePopupAndOtherEntriesPickOne) {
  // `bn` counts only when `stored` is true. `boss` is the exact number expected, or -1 when any
  // valid pick will do.
  struct Case {
    const char* what;
    bool stored;
    int bn;
    bool popup;
    int boss;  // -1: any boss
    const char* line;
  };
  const Case cases[] = {
      {"from the map", false, 0, true, -1, "Bossnumber Fron NOT Resume"},
      {"restart of boss 2", true, 2, false, 2, "Bossnumber From Resume"},
      {"restart of boss 0", true, 0, false, 0, "Bossnumber From Resume"},
      // a stored number that names no boss is ignored: a boss is picked, the popup opens
      {"stored 4", true, 4, true, -1, "Bossnumber From Resume"},
      {"stored -1", true, -1, true, -1, "Bossnumber From Resume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    // The key has to be written before the load, because the level reads and deletes it while
    // starting. That deletion also means no case inherits the number of the case before it.
    if (c.stored) engine::PlayerPrefs::SetInt(PrefKeys::BN.key, c.bn);
    Level(BossMap(50));
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::BN.key)) << "the key is deleted once read";
    EXPECT_EQ(FX().isInfoShowing, c.popup);
    EXPECT_EQ(FX().BossLevelPopup->activeSelf(), c.popup);
    const int n = static_cast<int>(FX().BossPlayers.size());
    ASSERT_EQ(n, 4);
    // A boss that was picked is checked only for its range, 0 to 3, while a valid stored number
    // must come back exactly.
    if (c.boss >= 0) {
      EXPECT_EQ(FX().bossNumber, c.boss);
    }
    ASSERT_GE(FX().bossNumber, 0);
    ASSERT_LT(FX().bossNumber, n);
    // only the chosen boss shows, with its health bar; no hero, no hero scenery
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(FX().BossPlayers[static_cast<size_t>(i)]->activeSelf(), i == FX().bossNumber);
    EXPECT_TRUE(FX().sliderObject->activeSelf());
    EXPECT_FALSE(FX().NormalPlayersParent->activeSelf());
    EXPECT_FALSE(FX().staticNormal1->activeSelf());
    EXPECT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossIdle);
    EXPECT_EQ(FX().bossPopupName->text, FX().currentBossIdentity->bossName);
    EXPECT_EQ(FX().bossPopupHealth->text, "Health 50");
    EXPECT_EQ(MusicController::Music->currentClip, MusicController::BOSS);
  }
}

TEST_F(BossTest, RestartingTheLevelKeepsItsBoss) {
  Level(BossMap(50));
  ASSERT_TRUE(FX().isInfoShowing);
  const int boss = FX().bossNumber;
  CloseBossPopup();
  // Loading deletes the stored number, so every restart has to store it anew. A restart that did
  // so only once would pass the first round and fail the second.
  for (int round = 0; round < 3; ++round) {
    engine::LogCapture log;
    Timer::timer->Restart();
    // The restart loads the level again, and these frames carry it past the set-up before anything
    // is read.
    Frames(100);
    ASSERT_TRUE(GC().isBossLevel);
    EXPECT_TRUE(log.Contains("Bossnumber From Resume"));
    EXPECT_EQ(FX().bossNumber, boss);
    EXPECT_FALSE(FX().isInfoShowing);
    EXPECT_FALSE(FX().BossLevelPopup->activeSelf());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::BN.key));
  }
}

TEST_F(BossTest, ThePopupHoldsTheCountdownAndTheBoard) {
  Level(BossMap(50), 3, LineLayout());
  ASSERT_TRUE(FX().isInfoShowing);
  const int time = Timer::timer->GameTime;
  // A running countdown would lose about three seconds here, so an equal time shows that the popup
  // holds it.
  Frames(3 * kFrame60);
  EXPECT_EQ(Timer::timer->GameTime, time);
  // a move under the popup would be free: the board takes no touch
  Drag(2, 1, 2, 0);
  Frames(2 * kFrame60);
  // Had the drag been taken, a 0 would have come down into this cell and the line would have cost
  // the boss health. Both the jewel and the health are therefore checked.
  EXPECT_EQ(J(2, 0)->jewel.JewelType, Still(2, 0));
  EXPECT_EQ(GC().healthOnText, 50);

  Click("FightButton");
  EXPECT_FALSE(FX().isInfoShowing);
  EXPECT_FALSE(FX().BossLevelPopup->activeSelf());
  EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
  // The drop in time is compared only as less than before, since the exact number of ticks in two
  // seconds and five frames depends on where in a second the countdown resumes.
  Frames(2 * kFrame60 + 5);
  EXPECT_LT(Timer::timer->GameTime, time);
  Drag(2, 1, 2, 0);
  Frames(2 * kFrame60);
  // Three jewels at one point each take 50 to 47. The two seconds before this cover the move, the
  // match and the second each hit spends in flight.
  EXPECT_EQ(GC().healthOnText, 47) << "the three jewels of the line hit the boss";
}

TEST_F(BossTest, AnOrdinaryLevelShowsOneHeroAndNoBoss) {
  engine::LogCapture log;
  Level(PlainMap(), 4);
  EXPECT_TRUE(log.ContainsPrefix("one Random Player Picked up "));
  EXPECT_FALSE(GC().isBossLevel);
  for (auto& b : FX().BossPlayers) EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(FX().sliderObject->activeSelf());
  EXPECT_TRUE(FX().NormalPlayersParent->activeSelf());
  EXPECT_TRUE(FX().staticNormal1->activeSelf());
  int shown = 0;
  // The hero is picked at random, so the test counts the visible ones and does not name one.
  for (auto& h : FX().NormalPlayers) shown += h->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(FX().player1Skeleton);
  EXPECT_EQ(FX().player1Skeleton->gameObject()->localPosition.x, FX().position1->localPosition.x);
  EXPECT_EQ(FX().PlayerAnimation(), "idle");
  EXPECT_FALSE(FX().isInfoShowing);
  EXPECT_EQ(MusicController::Music->currentClip, MusicController::LEVEL);
}

// The characters' pictures something still holds once the level has started
// (what the presenter prepares for drawing): the figures by their folder, the
// backdrops and the cracks by their file.
std::set<std::string> HeldCharacterPictures() {
  // Reduces each held path to what a test wants to tell apart. For example art/figures/ui/a.svg
  // becomes ui, so a figure with many parts is one entry, while art/figures/cracks/crack0.svg
  // stays cracks/crack0.svg. Pictures outside the root are skipped.
  std::set<std::string> held;
  const std::string root = "art/figures/";
  for (const engine::SpritePtr& sp : engine::Sprite::InUse()) {
    if (sp->path.rfind(root, 0) != 0) continue;
    std::string rest = sp->path.substr(root.size());
    std::string folder = rest.substr(0, rest.find('/'));
    held.insert(folder == "backdrops" || folder == "cracks" ? rest : folder);
  }
  return held;
}

// The renderers of the tree that have a picture.
int Drawn(const GameObject* obj) {
  // Counts through the whole tree, hidden objects included, because only the presence of a picture
  // is asked for and not whether it is visible.
  int n = 0;
  for (auto* sr : obj->GetComponents<engine::SpriteRenderer>()) n += sr->sprite != nullptr;
  for (int i = 0; i < obj->childCount(); ++i) n += Drawn(obj->child(i));
  return n;
}

TEST_F(BossTest, OnlyTheCharactersALevelShowsKeepTheirPictures) {
  {
    SCOPED_TRACE("an ordinary level");
    Level(PlainMap(), 4);
    ASSERT_TRUE(FX().player1Skeleton);
    // The hero is random, so its name is read from the object; the name equals the folder its
    // pictures come from.
    std::set<std::string> want = {FX().player1Skeleton->gameObject()->name, "ui",
                                  "backdrops/ledge.svg"};
    EXPECT_EQ(HeldCharacterPictures(), want) << "no boss, backdrop or crack; one hero";
  }
  for (int boss = 0; boss < 4; ++boss) {
    SCOPED_TRACE("boss " + std::to_string(boss));
    // Storing the number fixes the choice, so all four bosses are covered without relying on
    // chance.
    engine::PlayerPrefs::SetInt(PrefKeys::BN.key, boss);
    Level(BossMap(50));
    ASSERT_EQ(FX().bossNumber, boss);
    BossIdentity* id = FX().currentBossIdentity.get();
    ASSERT_TRUE(id);
    std::set<std::string> want = {id->gameObject()->name, "ui"};
    for (int i = 0; i < 4; ++i) want.insert("cracks/crack" + std::to_string(i) + ".svg");
    // The backdrop comes from one of two places: an animated one is the picture on the
    // TopBackground object, a still one is the identity's own sprite. The root is cut off either
    // path to match the form HeldCharacterPictures returns.
    if (id->AnimatedBG) {
      auto* sr = id->TopBackground->GetComponent<engine::SpriteRenderer>();
      ASSERT_TRUE(sr && sr->sprite);
      want.insert(sr->sprite->path.substr(std::string("art/figures/").size()));
    } else {
      ASSERT_TRUE(id->backgrondSprite);
      want.insert(id->backgrondSprite->path.substr(std::string("art/figures/").size()));
    }
    EXPECT_EQ(HeldCharacterPictures(), want) << "the boss shown, its backdrop, the cracks";
    // the one shown still draws
    ASSERT_TRUE(FX().currentBossSkel);
    // Guards against the opposite mistake, where letting go of the other characters' pictures also
    // strips the boss that is shown.
    EXPECT_GT(Drawn(FX().currentBossSkel->gameObject()), 3);
  }
}

// ---------------------------------------------------------------- hits and defeat

TEST_F(BossTest, PowerTenWithDamageOneDiesOnTheTenthHitAndTheTextStaysZero) {
  Level(BossMap(10));
  CloseBossPopup();
  auto text = [] { return GC().healthBarText->GetComponent<engine::Text>()->text; };
  auto* bar = GC().healthSlider->GetComponent<engine::Slider>();
  EXPECT_EQ(text(), "10");
  EXPECT_EQ(bar->maxValue, 10);
  const engine::Vec3 jewel{1, -2, 0};
  // Two hits more than the health, so the last rounds check that the text stays at 0, the bar at
  // 10 and the win in place.
  for (int hit = 1; hit <= 12; ++hit) {
    FX().HitBoss(jewel);
    // Each hit is looked at on both sides of the second: after 58 frames the health is still the
    // old value, after 62 the new one. For the first hit that is 10, then 9.
    Frames(kFrame60 - 2);  // a hit is felt one second after it is sent
    EXPECT_EQ(GC().healthOnText, std::max(0, 10 - (hit - 1))) << "hit " << hit;
    Frames(4);
    EXPECT_EQ(GC().healthOnText, std::max(0, 10 - hit)) << "hit " << hit;
    EXPECT_EQ(text(), std::to_string(std::max(0, 10 - hit)));
    // The bar fills with the damage done and does not drain with the health left: after three hits
    // it reads 3 while the text says 7.
    EXPECT_EQ(bar->value, std::min(10, hit));
    EXPECT_EQ(GC().isWin, hit >= 10) << "hit " << hit;
    if (hit >= 10) {
      EXPECT_EQ(GC().GameState, Timer::WIN);
      EXPECT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossDizzy);
    }
  }
  Frames(3 * kFrame60);
  EXPECT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossDizzy) << "dizzy is final";
}

TEST_F(BossTest, AHitFromIdlePlaysTheHitAndReturnsToIdle) {
  engine::LogCapture log;
  Level(BossMap(50));
  CloseBossPopup();
  FX().HitBoss({0, 0, 0});
  // One frame past the second the hit has landed and its animation is running; a further second is
  // enough for it to end.
  Frames(kFrame60 + 1);
  EXPECT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossHit);
  Frames(kFrame60);
  EXPECT_TRUE(log.Contains("Boss Idle"));
  EXPECT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossIdle);
}

TEST_F(BossTest, HitsLandingAfterALostLevelChangeNothing) {
  Level(BossMap(3));
  CloseBossPopup();
  // Three hits would bring health 3 to nothing. They are sent in the same frame as the end of the
  // time, so none has landed when the level is lost.
  for (int i = 0; i < 3; ++i) FX().HitBoss({0, 0, 0});
  Timer::timer->TimeUp();  // the time runs out while the hits fly
  ASSERT_EQ(GC().GameState, Timer::LOST);
  Frames(2 * kFrame60);
  EXPECT_EQ(GC().healthOnText, 3);
  EXPECT_FALSE(GC().isWin);
  EXPECT_EQ(GC().GameState, Timer::LOST);
}

// ---------------------------------------------------------------- attack and crack

TEST_F(BossTest, TheBossAttacksOnlyFromIdleWhileTheLevelIsPlayed) {
  // `prepare` is a plain function pointer, so its lambdas capture nothing and get the fixture as
  // an argument.
  struct Case {
    const char* what;
    void (*prepare)(BossTest&);
    bool attacks;
  };
  const Case cases[] = {
      {"idle", [](BossTest&) {}, true},
      {"in its hit animation",
       [](BossTest& t) {
         FX().HitBoss({0, 0, 0});
         // The hit lands after 60 frames, so at 62 the boss is inside its hit animation, which the
         // assertion confirms before the attack is tried.
         t.Frames(kFrame60 + 2);
         ASSERT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossHit);
       },
       false},
      {"with the popup open", [](BossTest&) { FX().ShowBossLevelInfo(); }, false},
      {"with the reward offer open",
       [](BossTest&) {
         Timer::timer->ShowWatchVideoPopup(0);
         ASSERT_TRUE(Timer::timer->offerOpen());
       },
       false},
      {"paused", [](BossTest&) { Timer::timer->Pause(); }, false},
      {"after the level is lost", [](BossTest&) { Timer::timer->TimeUp(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level(BossMap(50));
    CloseBossPopup();
    c.prepare(*this);
    const std::string before = FX().BossAnimation();
    FX().BossAttackAnimation();
    // Compares two truths: the attack animation must play exactly when the case says so.
    EXPECT_EQ(FX().BossAnimation() == FX().currentBossIdentity->bossAttack, c.attacks)
        << "was " << before;
    // what the case opened is closed again: the offer's state outlives the scene
    if (Timer::timer->offerOpen()) Timer::timer->HideWatchVid();
    // The time scale is global and would carry over from the paused case into whatever is loaded
    // next.
    engine::Time::setTimeScale(1);
  }
}

TEST_F(BossTest, AnIdlePlayerIsAttackedWhenTheHintShows) {
  // The layout has a move to make, so there is something to hint at while the player does nothing.
  Level(BossMap(50), 3, LineLayout());
  CloseBossPopup();
  int frames = FramesUntil([] { return FX().BossAnimation() == "attack"; }, 6 * kFrame60);
  EXPECT_GE(frames, 0) << "no attack after six seconds without a move";
}

TEST_F(BossTest, TheCrackShowsBreakTimeAfterTheAttackStartsForPointEightSeconds) {
  Level(BossMap(50));
  CloseBossPopup();
  BossIdentity& id = *FX().currentBossIdentity;
  FX().BossAttackAnimation();
  ASSERT_EQ(FX().BossAnimation(), id.bossAttack);
  const int sounds = Sounds("GlassBreak");
  int until = FramesUntil([] { return CrackShown(); }, 3 * kFrame60);
  // BreakTime is in seconds, so it is multiplied by 60 to compare with the frames counted. One
  // frame of tolerance absorbs the rounding of summed steps.
  EXPECT_NEAR(until, id.BreakTime * kFrame60, 1);
  EXPECT_EQ(Sounds("GlassBreak"), sounds + 1);
  auto* glass = id.CrackedGlass->GetComponent<CrackedGlass>();
  ASSERT_GE(glass->shown, 0);
  // `shown` is the index of the crack chosen for this attack, and the image must carry that very
  // picture.
  EXPECT_EQ(id.CrackedGlass->GetComponent<engine::Image>()->sprite,
            glass->CrackedGlasses[static_cast<size_t>(glass->shown)]);
  int shown = FramesUntil([] { return !CrackShown(); }, 3 * kFrame60);
  // At 0.8 seconds this is 48 frames, give or take one.
  EXPECT_NEAR(shown, EffectSpawner::CRACK_TIME * kFrame60, 1);
  // the boss is back in idle once the attack is over
  Frames(kFrame60);
  EXPECT_EQ(FX().BossAnimation(), id.bossIdle);
}

TEST_F(BossTest, NoCrackShowsAfterTheWin) {
  Level(BossMap(5));
  CloseBossPopup();
  FX().BossAttackAnimation();
  Frames(10);
  // The whole health is taken at once, without a flying hit, so the win falls between the start of
  // the attack and its crack.
  GC().ReduceHealth(5);  // the boss falls while it swings
  ASSERT_TRUE(GC().isWin);
  const int sounds = Sounds("GlassBreak");
  // Here -1 is the wanted result: the crack never appeared in two seconds.
  EXPECT_EQ(FramesUntil([] { return CrackShown(); }, 2 * kFrame60), -1);
  EXPECT_EQ(Sounds("GlassBreak"), sounds);
  EXPECT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossDizzy);
  // a hint after the win starts no attack either
  FX().BossAttackAnimation();
  EXPECT_EQ(FX().BossAnimation(), FX().currentBossIdentity->bossDizzy);
}

TEST_F(BossTest, ABadFigureFileLeavesOneLineAndTheLevelPlaysWithoutIt) {
  // the shipped figures, but magmaw's file is damaged
  auto dir = testutil::FreshTestDir("pelmora-figures");
  std::filesystem::create_directories(dir);
  std::filesystem::path real = engine::Resources::assetsDirectory();
  // Only one file in the copy is overwritten, with JSON that breaks off, so any message about
  // another figure would be a fault of the loading and not of the data.
  std::filesystem::copy(real / "figures", dir / "figures");
  std::ofstream(dir / "figures" / "magmaw.json") << "{ \"bones\": [ {\"name\": ";
  const std::string old = engine::Resources::assetsDirectory();
  engine::Resources::SetAssetsDirectory(dir.string());
  // Parsed figures are cached. Without clearing them the level could use the good magmaw read by
  // an earlier test, and without clearing them again at the end a later test could get data from
  // the scratch folder.
  engine::SkeletonData::ClearCache();
  engine::LogCapture log;
  engine::PlayerPrefs::SetInt(PrefKeys::BN.key, 0);  // magmaw
  Level(BossMap(2));
  EXPECT_EQ(log.Count("Figure figures/magmaw.json: not valid JSON; the level plays without it"), 1);
  EXPECT_FALSE(log.ContainsPrefix("Figure figures/frostfang.json"));
  EXPECT_EQ(FX().bossNumber, 0);
  EXPECT_EQ(FX().BossAnimation(), "");
  FX().BossAttackAnimation();  // nothing to animate: no crack either
  FX().HitBoss({0, 0, 0});
  FX().HitBoss({0, 0, 0});
  // Health 2 and two hits: the win must come even though the boss has no figure, and its animation
  // name stays empty.
  Frames(2 * kFrame60);
  EXPECT_TRUE(GC().isWin);
  EXPECT_FALSE(CrackShown());
  engine::Resources::SetAssetsDirectory(old);
  engine::SkeletonData::ClearCache();
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- heroes

TEST_F(BossTest, TheHeroCheersOnceThenReturnsToIdle) {
  Level(PlainMap(), 4);
  auto& skel = *FX().player1Skeleton;
  int starts = 0;
  // The listener is set after the level has started, so the first idle is not counted. The cheer
  // makes 1 and the return to idle makes 2.
  skel.state().Start = [&](const engine::TrackEntry&) { ++starts; };
  FX().PlayersMovement();
  EXPECT_EQ(FX().PlayerAnimation(), "cheer");
  // Twenty frames in, the cheer is still playing, so a second call must not start it over.
  Frames(20);
  FX().PlayersMovement();  // during the cheer: nothing
  EXPECT_EQ(starts, 1);
  Frames(kFrame60);
  EXPECT_EQ(FX().PlayerAnimation(), "idle");
  EXPECT_EQ(starts, 2);
}

TEST(HeroFacing, ARightFacingHeroIsMirroredOthersAreShownAsDrawn) {
  using Face = NormalPlayerProperties::FaceDirection;
  struct Case {
    Face drawn;
    float scaleX;
    const char* line;  // a log line the set-up writes
  };
  const Case cases[] = {
      {Face::Right, -1, "flip value -1"},
      {Face::Left, 1, "dir -1 this direction Left"},
      {Face::Forward, 1, "direction is forward nothing to do"},
  };
  // Receives the reason when the figure cannot be loaded, for the assertion's message.
  std::string fault;
  auto data = engine::SkeletonData::Load("figures/pip.json", &fault);
  ASSERT_TRUE(data) << fault;
  for (const Case& c : cases) {
    SCOPED_TRACE(NormalPlayerProperties::Name(c.drawn));
    engine::World w;
    engine::LogCapture log;
    GameObject* hero = w.CreateObject("Hero");
    auto* skel = hero->AddComponent<engine::SkeletonAnimation>();
    skel->skeletonData = data;
    skel->Build();
    auto* props = hero->AddComponent<NormalPlayerProperties>();
    props->direction = c.drawn;
    // Hidden first, so that the check after ShowPlayer proves the call switches the hero on.
    hero->SetActive(false);
    // Asks for a hero that looks left. Only the one drawn facing right needs turning, which gives
    // it a scale of -1.
    props->ShowPlayer(-1);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(skel->skeleton().scaleX, c.scaleX);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(log.ContainsPrefix("flip value"), c.scaleX < 0);
    // the parts follow: the figure's picture parts sit mirrored
    w.Step(1.0f / 60);
    // The parts take over the skeleton's mirroring during a step, so the head is looked up only
    // after one has run.
    GameObject* head = hero->Find("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->localScale.x < 0, c.scaleX < 0);
  }
}

// ---------------------------------------------------------------- level background

TEST(LevelBackground, TheRecordsBackgroundPicksThePicture) {
  // The background is a global shared with other tests, so it is kept and put back at the end.
  const int saved = PLayerInfo::BACKGROUND;
  for (int b : {0, 1, 2, 3, 7, -1}) {
    SCOPED_TRACE(b);
    engine::World w;
    GameObject* obj = w.CreateObject("Background");
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    auto* set = obj->AddComponent<SetBackground>();
    for (int i = 0; i < 4; ++i)
      set->Background.push_back(
          engine::Sprite::Get("art/backgrounds/bg" + std::to_string(i) + ".svg"));
    PLayerInfo::BACKGROUND = b;
    w.Step(1.0f / 60);
    const int want = b >= 0 && b < 4 ? b : 0;  // an unknown value shows the first picture
    EXPECT_EQ(sr->sprite->path, "art/backgrounds/bg" + std::to_string(want) + ".svg");
    // the pictures it did not choose are let go: nothing prepares them for the window
    for (const engine::SpritePtr& held : engine::Sprite::InUse()) {
      // The component's list and the renderer are what hold these pictures here. Once the unused
      // ones are dropped from the list, only the renderer's picture may be left in use.
      if (held->path.rfind("art/backgrounds/", 0) == 0) {
        EXPECT_EQ(held->path, sr->sprite->path);
      }
    }
  }
  PLayerInfo::BACKGROUND = saved;
}
