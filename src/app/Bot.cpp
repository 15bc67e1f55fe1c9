/*
 * Plays a level by reading the live game objects and answering with pointer input. Each
 * BeforeFrame call takes one step: it settles a finished level, carries on a drag, closes popups,
 * waits, or picks a swap once AtRest agrees. Moves works on a plain copy of the board and
 * simulates each swap there, so weighing moves changes nothing in the game. Random choices come
 * from a single seeded generator, so the number and order of draws decide how a run unfolds.
 */
#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <utility>

#include "board/BoardCodes.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"
#include "board/SpawnController.h"
#include "board/Supporter.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlayScene.h"

namespace app {
namespace {

constexpr int kStar = kJewelStar;
constexpr int kMagic = kJewelMultiColour;
constexpr int kRestFrames = 3;  // the board must stay still this long before a move
constexpr int kAfterMove = 12;  // frames to let a swap start before looking again
// Frames a finished level may take to show its result panel (8 s after a win).
constexpr int kEndingFrames = 60 * 15;

// What the bot sees of the board: one entry per position.
struct Seen {
  bool cell = false;
  int layers = 1;  // CellType
  int effect = 0;  // CellEffect
  int type = -1;   // JewelType, -1 for none
  int power = 0;
};
using Board = Grid<Seen>;

// Without the board objects the result holds only default entries, so Free rejects each position
// and Moves comes back empty. Jewels are recorded only where a cell exists.
Board Look() {
  Board b{};
  auto* grib = GribManager::cell.get();
  auto* spawner = JewelSpawner::spawn.get();
  if (!grib || !spawner) return b;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      CellObj* c = grib->CellAt(x, y);
      if (!c) continue;
      Seen& s = b[x][y];
      s.cell = true;
      s.layers = c->cell.CellType;
      s.effect = c->cell.CellEffect;
      if (JewelObj* j = spawner->JewelAt(x, y)) {
        s.type = j->jewel.JewelType;
        s.power = j->jewel.JewelPower;
      }
    }
  return b;
}

// True for a jewel that can be swapped or counted in a run. OnBoard must come first because the
// other terms index the grid; Group also relies on it to stop at the edges.
bool Free(const Board& b, int x, int y) {
  return OnBoard(x, y) && b[x][y].cell && b[x][y].effect == 0 && b[x][y].type >= 0;
}

// The line group a jewel of `type` would make at (x, y): itself and the runs
// across and up and down that reach two more jewels.
std::vector<std::pair<int, int>> Group(const Board& b, int x, int y, int type) {
  auto same = [&](int px, int py) { return Free(b, px, py) && b[px][py].type == type; };
  std::vector<std::pair<int, int>> across, upDown, out{{x, y}};
  for (int i = x - 1; same(i, y); --i) across.emplace_back(i, y);
  for (int i = x + 1; same(i, y); ++i) across.emplace_back(i, y);
  for (int i = y - 1; same(x, i); --i) upDown.emplace_back(x, i);
  for (int i = y + 1; same(x, i); ++i) upDown.emplace_back(x, i);
  // The starting jewel is already in the result once, so two more across and two more up give 1 +
  // 2 + 2 = 5. With no run long enough the size stays 1.
  if (across.size() >= 2) out.insert(out.end(), across.begin(), across.end());
  if (upDown.size() >= 2) out.insert(out.end(), upDown.begin(), upDown.end());
  return out;
}

// The cells a cleared set reaches once the powers of its jewels go off.
void AddPowers(const Board& b, std::set<std::pair<int, int>>& cleared) {
  // The set doubles as the record of visited positions: only a newly inserted one is queued, so
  // chains of powers that reach each other still come to an end.
  std::vector<std::pair<int, int>> todo(cleared.begin(), cleared.end());
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    std::vector<std::pair<int, int>> reach;
    switch (b[x][y].power) {
      case GameController::BOOM:
        for (int i = x - 1; i <= x + 1; ++i)
          for (int j = y - 1; j <= y + 1; ++j) reach.emplace_back(i, j);
        break;
      case GameController::ROW_LIGHTING:
        for (int i = 0; i < kBoardWidth; ++i) reach.emplace_back(i, y);
        break;
      case GameController::COLLUMN_LIGHTING:
        for (int j = 0; j < kBoardHeight; ++j) reach.emplace_back(x, j);
        break;
      default:
        break;
    }
    // A blast in a corner yields positions off the board, so the bounds are tested before
    // indexing. Empty positions and stars are never added here.
    for (auto p : reach)
      if (OnBoard(p.first, p.second) && b[p.first][p.second].type >= 0 &&
          b[p.first][p.second].type != kStar && cleared.insert(p).second)
        todo.push_back(p);
  }
}

}  // namespace

Bot::Bot(Policy policy, uint64_t seed, int level, Pace pace)
    : policy_(policy),
      pace_(pace),
      seed_(seed),
      rng_(seed * 0x9E3779B97F4A7C15ull + 7),
      level_(level) {}

// An empty name means greedy, while an unknown one gives no value and is left to the caller.
std::optional<Bot::Policy> Bot::ParsePolicy(const std::string& name) {
  if (name.empty() || name == "greedy") return Policy::Greedy;
  if (name == "random") return Policy::Random;
  return std::nullopt;
}

std::optional<Bot::Pace> Bot::ParsePace(const std::string& name) {
  if (name == "fast") return kFast;
  if (name == "player") return kPlayer;
  if (name == "slow") return kSlow;
  return std::nullopt;
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The largest
// result is therefore just under 1.
double Bot::DrawUnit() {
  return static_cast<double>(Draw() >> 11) * 0x1.0p-53;
}

// A SplitMix64 step: the state advances by a fixed odd constant, wrapping at 64 bits, and a mixed
// copy is returned. An extra call anywhere shifts all later choices for the same seed.
uint64_t Bot::Draw() {
  rng_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = rng_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::vector<Bot::Move> Bot::Moves() const {
  std::vector<Move> out;
  const Board b = Look();
  auto* gc = GameController::action.get();
  const bool boss = gc && gc->isBossLevel;
  int starX = -1, starY = -1, starBottom = 0;
  if (gc && gc->JewelStar && !boss) {
    starX = static_cast<int>(gc->JewelStar->jewel.JewelPosition.x);
    starY = static_cast<int>(gc->JewelStar->jewel.JewelPosition.y);
    // Finds the lowest row of the star's column that has a cell; rows count upwards from 0. The
    // bound on the row ends the search in a column without cells.
    while (starBottom < kBoardHeight && !(OnBoard(starX, starBottom) && b[starX][starBottom].cell))
      ++starBottom;
  }
  for (int ax = 0; ax < kBoardWidth; ++ax)
    for (int ay = 0; ay < kBoardHeight; ++ay) {
      // Only the right and upper partners are tried, so each neighbouring pair comes up once:
      // (2,3) with (3,3) is seen from (2,3) alone.
      const int d[2][2] = {{1, 0}, {0, 1}};
      for (auto& o : d) {
        const int bx = ax + o[0], by = ay + o[1];
        if (!Free(b, ax, ay) || !Free(b, bx, by)) continue;
        const int ta = b[ax][ay].type, tb = b[bx][by].type;
        if (ta == tb) continue;
        const bool magic = ta == kMagic || tb == kMagic;
        const bool star = ta == kStar || tb == kStar;
        if (magic && star) continue;
        Board s = b;
        // Swaps the whole entries, then the next three lines swap the cell's own fields back. The
        // net effect is that only type and power change places.
        std::swap(s[ax][ay], s[bx][by]);
        std::swap(s[ax][ay].cell, s[bx][by].cell);  // cells stay, jewels move
        std::swap(s[ax][ay].layers, s[bx][by].layers);
        std::swap(s[ax][ay].effect, s[bx][by].effect);
        std::set<std::pair<int, int>> cleared;
        int specials = 0;
        if (magic) {
          // The partner's type decides what goes: each jewel of that type on the board, including
          // those Free would reject.
          const int colour = ta == kMagic ? tb : ta;
          for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
              if (s[x][y].type == colour) cleared.emplace(x, y);
          // The magic jewel has a different type from its partner, so the loop above misses it.
          // The partner is already in the set and is not counted twice.
          cleared.emplace(ax, ay);
          cleared.emplace(bx, by);
          specials += 1;
        } else {
          // Either jewel may complete a line at its new place, so both ends are checked. A star
          // can be moved by a swap but forms no group itself.
          for (auto [x, y] : {std::pair{bx, by}, std::pair{ax, ay}}) {
            if (s[x][y].type == kStar) continue;
            auto g = Group(s, x, y, s[x][y].type);
            if (g.size() < 3) continue;
            if (g.size() == 4) specials += 2;
            if (g.size() >= 5) specials += 4;
            cleared.insert(g.begin(), g.end());
          }
          // A swap that completes no line at either end is not offered as a move.
          if (cleared.empty()) continue;
        }
        AddPowers(s, cleared);
        Move m{ax, ay, bx, by, 0};
        // The random policy ignores values, so its moves keep 0 and skip the scoring.
        if (policy_ == Policy::Random) {
          out.push_back(m);
          continue;
        }
        int layerHits = 0, finished = 0;
        // A set, because one covered cell may touch several cleared ones and should count once.
        std::set<std::pair<int, int>> broken;
        for (auto [x, y] : cleared) {
          if (s[x][y].layers > 1) {
            ++layerHits;
            // Layer 2 is taken as the last one to remove, so it scores both weights, 10 + 6, where
            // layer 3 scores 10.
            finished += s[x][y].layers == 2;
          }
          const int n[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
          for (auto& k : n) {
            int px = x + k[0], py = y + k[1];
            if (OnBoard(px, py) && s[px][py].cell && s[px][py].effect > 0) broken.emplace(px, py);
          }
        }
        double v = 0;
        if (boss) {
          v = static_cast<double>(cleared.size()) + 1.5 * specials + broken.size();
        } else {
          // For example, three plain jewels cleared over layers 2, 2 and 1 give 20 + 12 + 0.9 =
          // 32.9 before the star and height terms.
          v = 10.0 * layerHits + 6.0 * finished + 3.0 * static_cast<double>(broken.size()) +
              1.5 * specials + 0.3 * static_cast<double>(cleared.size());
          if (starX >= 0) {
            // the star falls past every cleared jewel below it
            int sx = starX, sy = starY;
            // The simulated board is already swapped, so a star that took part is no longer at its
            // old position and must be looked up at the partner's.
            if (s[sx][sy].type != kStar) {  // swapped: it moved one cell
              sx = (ax == starX && ay == starY) ? bx : ax;
              sy = (ax == starX && ay == starY) ? by : ay;
            }
            int below = 0;
            for (auto [x, y] : cleared) below += x == sx && y < sy;
            const int newY = sy - below;
            // Measured from the row before the swap, so a swap downwards counts too: a star moved
            // from row 5 to 4 with two cleared below lands on row 2 and adds 120.
            v += 40.0 * (starY - newY);
            if (newY <= starBottom) v += 1000;
          }
        }
        // lower swaps shake more of the board loose
        v += 0.05 * (kBoardHeight - std::min(ay, by));
        m.value = v;
        out.push_back(m);
      }
    }
  return out;
}

// Demands that play is running, nothing covers or blocks the board, and each jewel on it has
// settled. One failed test is enough, and BeforeFrame then restarts its count of still frames.
bool Bot::AtRest(const engine::World& world) const {
  auto* gc = GameController::action.get();
  auto* spawner = JewelSpawner::spawn.get();
  if (!gc || !spawner || gc->GameState != Timer::PLAYING) return false;
  if (world.timeScale <= 0) return false;
  if (auto* t = Timer::timer.get(); t && t->NoSelect && t->NoSelect->activeSelf()) return false;
  if (auto* e = EffectSpawner::effect.get(); e && e->isInfoShowing) return false;
  if (gc->drop && gc->drop->enabled()) return false;
  if (auto* sp = Supporter::sp.get(); sp && sp->isNomove) return false;
  int onBoard = 0;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y)
      if (JewelObj* j = spawner->JewelAt(x, y)) {
        if (j->isMove || j->isLeaving) return false;
        if (auto* c = j->Collider(); !c || !c->enabled()) return false;
        ++onBoard;
      }
  // Counts live jewels in the scene, whether or not the spawner has them on the board. If 65 are
  // live and 63 are on the board, two are still elsewhere and the board is not at rest.
  int live = 0;
  world.ForEach<JewelObj>([&](JewelObj& j) {
    if (j.gameObject()->inScene() && !j.IsDestroyed() && j.gameObject()->activeInHierarchy())
      ++live;
  });
  return live == onBoard;
}

// Runs before the cooldown and rest checks, since AtRest refuses while an information popup shows
// or the game is paused; without it the bot would wait on them.
void Bot::ClosePopups(engine::World& world) {
  auto* gc = GameController::action.get();
  auto* e = EffectSpawner::effect.get();
  if (e && e->isInfoShowing) {
    if (gc && gc->FirstLevelPopup && gc->FirstLevelPopup->activeSelf())
      gc->HideFirstLevelPopup();
    else
      e->gameObject()->SendMessage("HideBossLevelInfo");
  }
  // the star instruction pauses the level; the bot itself never pauses
  if (gc && gc->GameState == Timer::PAUSE)
    world.ForEach<engine::Component>([](engine::Component& c) { c.OnMessage("closeInstruction"); });
}

// Returns at the first stage that applies, so one call sends at most one pointer event and a swap
// is spread over three frames: press, move, release.
void Bot::BeforeFrame(engine::World& world) {
  if (finished_) {
    // the game time played counts the frame that ended the level
    if (seconds_ < 0) seconds_ = world.time;
    // the ending runs on to the result panel, which saves a win (bounded, in
    // case a panel never comes)
    if (panelShown_ || ++endingFrames_ > kEndingFrames) {
      // A panel noticed in one call ends the run in the next. Without a panel, the 901st call of
      // the ending does.
      done_ = true;
    } else if (Timer* t = Timer::timer.get()) {
      auto shown = [](const engine::Ref<engine::GameObject>& o) {
        return o && o->activeInHierarchy();
      };
      panelShown_ = shown(t->WinUI) || shown(t->LoseUI);
    }
    return;
  }
  auto* gc = GameController::action.get();
  if (!gc) return;
  if (gc->GameState == Timer::WIN || gc->GameState == Timer::LOST) {
    finished_ = true;
    result_ = gc->GameState == Timer::WIN ? "won" : "lost";
    // Score and time are copied at the moment play ends, so ResultLine is unaffected by changes
    // during the ending.
    score_ = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    timeLeft_ = Timer::timer ? Timer::timer->GameTime : 0;
    // The level can end in the middle of a drag; this keeps the pointer from staying pressed.
    // Later calls return early, so the drag is not resumed.
    if (dragStep_) engine::Input::PointerUp(engine::Input::mouseX(), engine::Input::mouseY());
    return;
  }
  // a drag in progress goes on whatever happens on the board
  if (dragStep_ == 1) {
    // If the partner has no screen position the pointer stays where it is, and the release still
    // follows on the next frame.
    if (auto p = scenes::CellToScreen(static_cast<float>(drag_.bx), static_cast<float>(drag_.by)))
      engine::Input::PointerMove(p->x, p->y);
    dragStep_ = 2;
    return;
  }
  if (dragStep_ == 2) {
    engine::Input::PointerUp(engine::Input::mouseX(), engine::Input::mouseY());
    dragStep_ = 0;
    cooldown_ = kAfterMove;
    return;
  }
  ClosePopups(world);
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (!AtRest(world)) {
    restFrames_ = 0;
    return;
  }
  if (++restFrames_ == 1) {
    // a new board to look at: this move takes its own while to find (the
    // fast pace draws nothing, so its games stay as they were)
    restSince_ = world.time;
    // The factor runs from 0.7 up to 1.3, so a pace of 2.0 s takes between 1.4 and 2.6 s. It is
    // drawn once per rest, on the first still frame.
    thinkFor_ = pace_.think > 0 ? pace_.think * (0.7 + 0.6 * DrawUnit()) : 0;
  }
  // Both waits must pass: the third still frame in a row, and the thinking time measured in game
  // time.
  if (restFrames_ < kRestFrames || world.time - restSince_ < thinkFor_) return;
  std::vector<Move> moves = Moves();
  if (moves.empty()) return;  // the game reshuffles a board without a move
  Move pick;
  // The test on the share comes first so that a pace without mistakes uses up no draw.
  const bool mistake = pace_.mistakes > 0 && DrawUnit() < pace_.mistakes;
  if (policy_ == Policy::Random || mistake) {
    pick = moves[Draw() % moves.size()];
  } else {
    double best = -1;
    for (const Move& m : moves) {
      // The added noise stays below 0.01, while the weights make unequal values differ by at least
      // 0.05, so it can only settle ties.
      double v = m.value + static_cast<double>(Draw() % 1000) * 1e-5;  // ties at random
      if (v > best) best = v, pick = m;
    }
  }
  auto p = scenes::CellToScreen(static_cast<float>(pick.ax), static_cast<float>(pick.ay));
  // Nothing has been recorded yet, so the next still frame simply chooses again.
  if (!p) return;
  engine::Input::PointerDown(p->x, p->y);
  drag_ = pick;
  dragStep_ = 1;
  restFrames_ = 0;
  ++moves_;
}

// Before the level ends, the score and time are read live, so an unfinished run can be reported
// too.
std::string Bot::ResultLine(const engine::World& world) const {
  int score = finished_ ? score_ : (PLayerInfo::Info ? PLayerInfo::Info->Score : 0);
  int timeLeft = finished_ ? timeLeft_ : (Timer::timer ? Timer::timer->GameTime : 0);
  // a won level earns 500 points a second left; stars from the total
  int stars = 0;
  if (result_ == "won") {
    // With a score of 50000, 60 seconds left reach 80000 and three stars; 59 seconds give 79500
    // and two.
    long total = score + 500L * timeLeft;
    stars = total >= 80000 ? 3 : total >= 60000 ? 2 : 1;
  }
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "autoplay level=%d seed=%llu policy=%s result=%s score=%d time_left=%d stars=%d "
                "moves=%d seconds=%.1f",
                level_, static_cast<unsigned long long>(seed_),
                policy_ == Policy::Greedy ? "greedy" : "random", result_.c_str(), score, timeLeft,
                stars, moves_, seconds_ >= 0 ? seconds_ : world.time);
  return buf;
}

}  // namespace app
