/*
 * Defines the progress a new installation starts with and writes it to the preferences on the
 * first run. The default text is built from DefaultRecord, so the seeded text and the records that
 * a load falls back on share one source. LoadProgress replaces the static MyData list with new
 * records; destroying the loader clears Data but leaves that list in place.
 */
#include "progress/DataLoader.h"

#include <iterator>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "progress/PlayerUtils.h"

namespace {

struct BackgroundRange {
  int last;  // the range runs from the previous entry's last + 1 to this level
  int background;
};
constexpr BackgroundRange kBackgrounds[] = {
    {24, 0},  {46, 3},  {48, 1},  {85, 2},  {101, 0}, {121, 1},
    {140, 2}, {181, 3}, {223, 2}, {241, 1}, {279, 0}, {DataLoader::LEVEL_COUNT, 2},
};

std::string BuildDefaultText() {
  std::string text;
  for (int level = 1; level <= DataLoader::LEVEL_COUNT; ++level)
    text += DataLoader::DefaultRecord(level).ToSaveString();
  return text;
}

}  // namespace

const std::string& DataLoader::DefaultText() {
  static const std::string text = BuildDefaultText();
  return text;
}

int DataLoader::DefaultBackground(int level) {
  // Entries must stay in ascending order, as the first whose last is not below the level wins:
  // level 25 passes {24, 0} and gets 3 from {46, 3}.
  for (const auto& range : kBackgrounds)
    if (level <= range.last) return range.background;
  return kBackgrounds[std::size(kBackgrounds) - 1].background;
}

Player DataLoader::DefaultRecord(int level) {
  Player p;
  p.Level = level;
  p.Name = std::to_string(level);
  p.Locked = level != 1;
  p.Background = DefaultBackground(level);
  return p;
}

bool DataLoader::SeedIfFirstRun(const std::string& defaultText) {
  if (PrefKeys::Get(PrefKeys::FIRST_TIME) != 0) return false;
  if (!PrefKeys::Get(PrefKeys::DATA).empty()) {
    // The marker is gone but the progress is not (an old or partly restored
    // store): keep the player's progress.
    engine::Debug::Warning("First-run marker missing; kept the saved progress");
    PrefKeys::Set(PrefKeys::FIRST_TIME, 1);
    return false;
  }
  PrefKeys::Set(PrefKeys::DATA, defaultText);
  // Written after the text: if only the text was stored, the next start finds it and just sets the
  // marker.
  PrefKeys::Set(PrefKeys::FIRST_TIME, 1);
  return true;
}

void DataLoader::LoadProgress() {
  MyData = PlayerUtils().Load();
}

void DataLoader::Awake() {
  Data = this;
}

void DataLoader::OnDestroy() {
  if (Data.get() == this) Data.reset();
}
