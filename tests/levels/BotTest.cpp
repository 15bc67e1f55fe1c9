// The autoplay bot plays the real play scene frame by frame: it wins a small
// easy level, loses one that has no move at all, and reports both in its
// result line; its greedy look ahead picks the swap that clears layers or
// lets the star fall; at a person's pace it waits its thinking time on a
// board at rest, long enough for the hint to show, and its mistakes are
// random legal swaps.
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../match/MatchScene.h"
#include "app/Bot.h"

using namespace matchtest;
using testutil::Cells;
using testutil::Jewels;

namespace {

// Plays until the bot reports the end of the level (at most `limit` frames).
bool PlayOut(MatchScene& s, app::Bot& bot, int limit) {
  for (int i = 0; i < limit && !bot.Finished(); ++i) {
    engine::Input::BeginFrame();
    bot.BeforeFrame(s.world());
    s.world().Step(MatchScene::kStep);
  }
  return bot.Finished();
}

std::map<std::string, std::string> Fields(const std::string& line) {
  std::map<std::string, std::string> out;
  std::istringstream in(line);
  std::string kv;
  in >> kv;  // "autoplay"
  while (in >> kv)
    if (auto eq = kv.find('='); eq != std::string::npos) out[kv.substr(0, eq)] = kv.substr(eq + 1);
  return out;
}

const std::regex kLine(
    R"(autoplay level=\d+ seed=\d+ policy=(greedy|random) result=(won|lost) score=\d+ )"
    R"(time_left=\d+ stars=[0-3] moves=\d+ seconds=\d+\.\d)");

}  // namespace

namespace {
// Four open rows, one cell to clear: then the star comes down three rows.
// The open rows have no jewels: they are filled at random.
Rows SmallEasyJewels() {
  return Jewels({
      "#######",
      "#######",
      "#######",
      "#######",
      "#######",
      ".......",
      ".......",
      ".......",
      ".......",
  });
}
Rows SmallEasyCells() {
  return Cells({
      "#######",
      "#######",
      "#######",
      "#######",
      "#######",
      "-------",
      "-------",
      "---2---",
      "-------",
  });
}
}  // namespace

TEST(Bot, WinsASmallEasyLevel) {
  MatchScene::Options opt;
  opt.randomFill = true;
  MatchScene s(SmallEasyJewels(), SmallEasyCells(), opt);
  ASSERT_EQ(s.gc().CellNotEmpty, 1);
  app::Bot bot(app::Bot::Policy::Greedy, 7, 4);
  ASSERT_TRUE(PlayOut(s, bot, 270 * 60));
  const std::string line = bot.ResultLine(s.world());
  EXPECT_TRUE(std::regex_match(line, kLine)) << line;
  auto f = Fields(line);
  EXPECT_EQ(f["level"], "4");
  EXPECT_EQ(f["seed"], "7");
  EXPECT_EQ(f["result"], "won") << line;
  EXPECT_EQ(std::stoi(f["time_left"]), Timer::timer->GameTime);
  EXPECT_GE(std::stoi(f["moves"]), 2) << "one clear for the layer, one at least for the star";
  EXPECT_EQ(std::stoi(f["score"]), s.Score());
  // a won level earns 500 points a second left and stars from the total
  const int total = s.Score() + 500 * Timer::timer->GameTime;
  EXPECT_EQ(std::stoi(f["stars"]), total >= 80000 ? 3 : total >= 60000 ? 2 : 1);
}

TEST(Bot, APlayerPacedBotThinksOnABoardAtRest) {
  MatchScene::Options opt;
  opt.randomFill = true;
  MatchScene s(SmallEasyJewels(), SmallEasyCells(), opt);
  const double think = 3.0;  // longer than the hint's 2.5 s
  app::Bot bot(app::Bot::Policy::Greedy, 11, 4, app::Bot::Pace{think, 0});
  // the game time at which the board was last seen moving, and each wait
  // from then to the bot's press
  double lastBusy = s.world().time;
  std::vector<double> waits;
  bool hinted = false;
  int previous = -1;
  for (int i = 0; i < 270 * 60 && !bot.Finished(); ++i) {
    engine::Input::BeginFrame();
    bot.BeforeFrame(s.world());
    if (engine::Input::GetMouseButtonDown()) waits.push_back(s.world().time - lastBusy);
    s.world().Step(MatchScene::kStep);
    int alive = 0;
    bool busy = false;
    s.world().ForEach<JewelObj>([&](JewelObj& j) {
      if (j.IsDestroyed() || !j.gameObject()->inScene()) return;
      ++alive;
      busy = busy || j.isMove || j.isLeaving;
      if (auto* a = j.PictureAnimation(); a && a->IsPlaying("Suggesttion")) hinted = true;
    });
    if (busy || alive != previous) lastBusy = s.world().time;
    previous = alive;
  }
  ASSERT_TRUE(bot.Finished());
  EXPECT_NE(bot.ResultLine(s.world()).find(" result=won "), std::string::npos)
      << bot.ResultLine(s.world());
  ASSERT_GE(waits.size(), 2u);
  // each move is found 0.7 to 1.3 times the thinking time after the board came to rest
  for (double w : waits) {
    EXPECT_GE(w, 0.7 * think - 0.05);
    EXPECT_LE(w, 1.3 * think + 0.2);
  }
  auto [lo, hi] = std::minmax_element(waits.begin(), waits.end());
  EXPECT_GT(*hi - *lo, 0.05) << "the thinking time varies from move to move";
  EXPECT_TRUE(hinted) << "a bot that thinks lets the hint show";
}

TEST(Bot, LosesALevelWithoutAnyMove) {
  // three cells in a row: no swap ever makes a line
  Rows jewels(9, "# # # # # # #"), cells(9, "0 0 0 0 0 0 0");
  jewels[8] = ". . . # # # #";
  cells[8] = "2 1 1 0 0 0 0";
  MatchScene::Options opt;
  opt.randomFill = true;
  MatchScene s(jewels, cells, opt);
  Timer::timer->GameTime = 4;  // a short run: the countdown ends it
  app::Bot bot(app::Bot::Policy::Random, 3, 4);
  ASSERT_TRUE(PlayOut(s, bot, 20 * 60));
  const std::string line = bot.ResultLine(s.world());
  EXPECT_TRUE(std::regex_match(line, kLine)) << line;
  auto f = Fields(line);
  EXPECT_EQ(f["policy"], "random");
  EXPECT_EQ(f["result"], "lost");
  EXPECT_EQ(f["moves"], "0");
  EXPECT_EQ(f["stars"], "0");
  EXPECT_EQ(f["time_left"], "0");
}

struct PickCase {
  const char* name;
  Rows jewels, cells;
  bool star;  // the star phase has begun (a star is in the picture)
  int ax, ay, bx, by;
};

class BotPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(BotPick, GreedyTakesTheBestSwap) {
  const PickCase& c = GetParam();
  MatchScene s(c.jewels, c.cells);
  if (c.star) {
    s.gc().isStar = true;
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y)
        if (s.Type(x, y) == kJewelStar) s.gc().JewelStar = s.At(x, y);
    ASSERT_NE(s.gc().JewelStar, nullptr) << "the picture has a star";
  }
  app::Bot bot(app::Bot::Policy::Greedy, 1, 4);
  auto moves = bot.Moves();
  ASSERT_FALSE(moves.empty());
  const app::Bot::Move* best = &moves.front();
  for (const auto& m : moves)
    if (m.value > best->value) best = &m;
  std::set<std::pair<int, int>> got{{best->ax, best->ay}, {best->bx, best->by}};
  std::set<std::pair<int, int>> want{{c.ax, c.ay}, {c.bx, c.by}};
  EXPECT_EQ(got, want) << Show(s.Types());
}

namespace {
// The background with two lines to make: (2,1) down onto (2,0) ends row 0's
// "0 0 .", and (5,7) up onto (5,8) ends row 8's ". . 1 1 1 ." in a group of
// four, which makes a bomb.
Rows TwoChoices() {
  return Jewels({
      "--111--",
      "-----1-",
      "~",
      "--0----",
      "00-----",
  });
}
// The first choice's line clears a layer at (0,0).
Rows LayerInTheLine() {
  return Cells({"2------"});
}
// Two choices and the star above a third: (4,2) left onto (3,2) ends column
// 3's 2 2 . under the star. That line of three brings the star to the bottom,
// which beats the bomb's line of four at the top and the plain line below.
Rows StarAbove() {
  return Jewels({
      "--111--",
      "-----1-",
      "-------",
      "-------",
      "-------",
      "---*---",
      "----2--",
      "--02---",
      "00-2---",
  });
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Bot, BotPick,
    ::testing::Values(PickCase{"ALayerBeatsABomb", TwoChoices(), LayerInTheLine(), false, 2, 1, 2,
                               0},
                      PickCase{"ABombBeatsAPlainLine", TwoChoices(), {}, false, 5, 7, 5, 8},
                      PickCase{"TheStarFallsToTheBottom", StarAbove(), {}, true, 4, 2, 3, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Bot, MistakesAreRandomLegalSwaps) {
  // the greedy bot always presses (2,0) to swap it with the layer above; one that
  // always errs presses the first jewel of any legal swap
  std::set<std::pair<int, int>> picks[2];
  for (int errs = 0; errs < 2; ++errs)
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      MatchScene s(TwoChoices(), LayerInTheLine());
      app::Bot bot(app::Bot::Policy::Greedy, seed, 4, app::Bot::Pace{0, errs ? 1.0 : 0.0});
      const auto moves = bot.Moves();
      for (int i = 0; i < 30 && !engine::Input::GetMouseButtonDown(); ++i) {
        engine::Input::BeginFrame();
        bot.BeforeFrame(s.world());
        if (!engine::Input::GetMouseButtonDown()) s.world().Step(MatchScene::kStep);
      }
      ASSERT_TRUE(engine::Input::GetMouseButtonDown()) << "the bot pressed a jewel";
      bool legal = false;
      for (const auto& m : moves) {
        auto a = scenes::CellToScreen(static_cast<float>(m.ax), static_cast<float>(m.ay));
        if (a && a->x == engine::Input::mouseX() && a->y == engine::Input::mouseY()) {
          picks[errs].emplace(m.ax, m.ay);
          legal = true;
        }
      }
      EXPECT_TRUE(legal) << "seed " << seed;
    }
  EXPECT_EQ(picks[0], (std::set<std::pair<int, int>>{{2, 0}}));
  EXPECT_GE(picks[1].size(), 2u) << "mistakes pick other legal swaps";
}
