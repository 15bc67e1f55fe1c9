/*
 * Runs a screen's audio switches, rate prompt and more-games button. Start sets the switch images,
 * reads the completed level and queues the prompt by its operation name, one of those OnMessage
 * maps to methods. Links open through shell::OpenLink, and the RATED preference written after a
 * successful one stops later prompts.
 */
#include "shell/SoundMusicButtonControll.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "progress/PrefKeys.h"
#include "shell/AudioSwitches.h"
#include "shell/OutsideLink.h"
#include "shell/ShellSettings.h"
#include "shell/SoundLink.h"

namespace {
void ClickSound() {
  SoundLink::Click();
}
}  // namespace

SoundMusicButtonControll::SoundMusicButtonControll()
    : MoreGamesUrl(shell::settings::kMoreGamesUrl) {}

void SoundMusicButtonControll::Start() {
  SetButtonState();
  // Read once, so the delayed prompt judges the level stored when the screen started.
  CompletedLevel = PrefKeys::Get(PrefKeys::LEVEL_COMPLETE);
  Invoke("ShowRateUsMenu", RATE_DELAY);
  RateUrl = std::string(shell::settings::kStoreDetailsPrefix) + engine::Application::identifier();
}

void SoundMusicButtonControll::SetButtonState() {
  shell::AudioSwitches::Apply(Music.get(), Sound.get());
}

void SoundMusicButtonControll::BMusic() {
  shell::AudioSwitches::BMusic(Music.get());
  ClickSound();
}

void SoundMusicButtonControll::BSound() {
  shell::AudioSwitches::BSound(Sound.get());
  ClickSound();  // heard only when sound is now on
}

void SoundMusicButtonControll::ShowRateUsMenu() {
  if (!RateUsMenu) return;
  // Level 0 is ruled out because 0 % rateEvery is 0, and rateEvery is checked before it divides.
  // With rateEvery 2, level 4 asks and level 3 does not.
  const bool due = CompletedLevel >= 1 && rateEvery > 0 && CompletedLevel % rateEvery == 0 &&
                   PrefKeys::Get(PrefKeys::RATED) == 0;
  if (due) {
    engine::Debug::Log("Not Rated ");
    RateUsMenu->SetActive(true);
  } else {
    engine::Debug::Log("Rated ");
  }
}

void SoundMusicButtonControll::HideRateUsMenu() {
  if (RateUsMenu) RateUsMenu->SetActive(false);
}

void SoundMusicButtonControll::BRatee() {
  engine::Debug::Log("Rateurl - " + RateUrl);
  ClickSound();
  // Only a store page handed to a browser counts as rated.
  if (shell::OpenLink(RateUrl)) PrefKeys::Set(PrefKeys::RATED, 1);
  // Closes even when no browser opened; RATED is then not set, so a later start can ask again.
  HideRateUsMenu();
}

void SoundMusicButtonControll::BMore() {
  ClickSound();
  shell::OpenLink(MoreGamesUrl);
}

bool SoundMusicButtonControll::OnMessage(std::string_view op) {
  if (op == "ShowRateUsMenu")
    ShowRateUsMenu();
  else if (op == "HideRateUsMenu")
    HideRateUsMenu();
  else if (op == "BRatee")
    BRatee();
  else if (op == "BMore")
    BMore();
  else if (op == "BMusic")
    BMusic();
  else if (op == "BSound")
    BSound();
  else if (op == "SetButtonState")
    SetButtonState();
  else
    return false;
  return true;
}
