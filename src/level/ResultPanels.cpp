// The win and lose panels' content.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "level/LoseUI.h"
#include "level/Timer.h"
#include "level/WinUI.h"
#include "progress/PLayerInfo.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressSave.h"

namespace {
void Write(const engine::Ref<engine::Text>& t, int n) {
  if (t) t->text = std::to_string(n);
}
int ScoreNow() {
  return PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
}
}  // namespace

// ---------------------------------------------------------------- win

void WinUI::OnEnable() {
  // A panel that is switched off and on again keeps its first result; without this the star
  // animation and the save would run a second time.
  if (shown_) return;
  shown_ = true;
  for (auto& s : Stargold)
    if (s) s->SetActive(false);
  const int time = Timer::timer ? Timer::timer->GameTime : 0;
  // The row shows seconds, not points: 12 seconds left read as 12 here, while getGameScore adds 12
  // * 500 = 6000.
  Write(TimeBonus, std::abs(time));
  playerScore = getGameScore(ScoreNow(), time);
  Write(Score, playerScore);
  // the record is raised whether or not the panel shows it
  int best = getBestScore(playerScore);
  Write(Best, best);
  star = getGameStar(playerScore);
  StartCoroutine(StarAnimation(star));
  // The save comes after getBestScore and getGameStar, because those two raise the record in
  // MapPlayer.
  SaveData();
}

// A score of 40000 with 90 seconds left gives 40000 + 45000 = 85000, enough for three stars.
int WinUI::getGameScore(int score, int time) {
  return score + std::abs(time) * TIME_BONUS;
}

int WinUI::getBestScore(int score) {
  auto& p = PLayerInfo::MapPlayer;
  if (!p) return score;
  if (p->HightScore < score) p->HightScore = score;
  return p->HightScore;
}

int WinUI::getGameStar(int score) {
  // A win earns at least one star: 59999 gives one, 60000 two and 80000 three. The record keeps
  // its higher count, but the panel shows what this win earned.
  const int earned = score >= THREE_STARS ? 3 : score >= TWO_STARS ? 2 : 1;
  if (auto& p = PLayerInfo::MapPlayer; p && p->Stars < earned) p->Stars = earned;
  return earned;
}

engine::Sequence WinUI::StarAnimation(int count) {
  for (int i = 0; i < count && i < static_cast<int>(Stargold.size()); ++i) {
    if (auto& s = Stargold[static_cast<size_t>(i)]) s->SetActive(true);
    co_await engine::WaitForSeconds(STAR_DELAY);
  }
}

void WinUI::SaveData() {
  if (PLayerInfo::MODE != PLayerInfo::MODE_LEVEL) return;
  // a save that fails is told by the panel's notice, which follows the save
  ProgressSave::SaveAfterWin();
}

// ---------------------------------------------------------------- lose

void LoseUI::OnEnable() {
  if (shown_) return;
  shown_ = true;
  playerScore = ScoreNow();
  const bool classic = PLayerInfo::MODE == PLayerInfo::MODE_CLASSIC;
  if (classic) {
    const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    // Adds one base score for each level before the present one: level 1 adds nothing, level 3
    // adds 2 * kClassicBaseScore.
    playerScore += level * kClassicBaseScore - kClassicBaseScore;
    Write(Level, level);
  }
  if (StarSlots) StarSlots->SetActive(!classic);
  if (LevelRow) LevelRow->SetActive(classic);
  Write(Score, playerScore);
  Write(Best, getBestScore(playerScore));
}

int LoseUI::getBestScore(int score) {
  auto& p = PLayerInfo::MapPlayer;
  // Without a record the lose panel shows 0 as best, where the win panel shows the score itself.
  if (!p) return 0;
  if (PLayerInfo::MODE == PLayerInfo::MODE_CLASSIC) {
    // a run is measured against the stored record as well as its own
    const int stored = PrefKeys::Get(PrefKeys::CLASSIC_HISCORE);
    if (p->HightScore < stored) p->HightScore = stored;
    if (p->HightScore < score) {
      p->HightScore = score;
      PrefKeys::Set(PrefKeys::CLASSIC_HISCORE, score);
    }
  }
  return p->HightScore;
}
