/*
 * Converts the progress list to and from the comma-separated text under KEY_DATA, mending what it
 * can on the way in. Load splits the text, reads four tokens per level, replaces unreadable
 * records with defaults, pulls values into range and then opens levels that later progress proves
 * were reached. If anything in a saved text was mended, the raw text is offered to a backup file,
 * and a warning tells what was done. Load does not write the mended list back; here only Save,
 * given a complete list, writes the preference.
 */
#include "progress/PlayerUtils.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "progress/DataLoader.h"

namespace {

constexpr int kLevels = DataLoader::LEVEL_COUNT;
constexpr size_t kFieldsPerRecord = 4;
constexpr size_t kRecordTokens = kFieldsPerRecord * kLevels;  // tokens 0 to 2879

using engine::text::Trim;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower needs a value in the unsigned char range; passing a negative char directly
           // would be undefined behavior.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns one token more than there are commas: "a,b," gives "a", "b" and an empty one, and empty
// text gives a single empty token.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      tokens.push_back(text.substr(start));
      return tokens;
    }
    tokens.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What a load had to mend.
struct Repairs {
  bool missing = false;  // no "DATA" text at all
  int resetRecords = 0;
  int fixedValues = 0;
  int unlockedLevels = 0;
  size_t extraFields = 0;

  bool any() const {
    return missing || resetRecords || fixedValues || unlockedLevels || extraFields;
  }
  std::string Describe() const {
    std::vector<std::string> parts;
    if (missing) parts.push_back("no saved progress");
    if (resetRecords)
      parts.push_back(std::to_string(resetRecords) + " of " + std::to_string(kLevels) +
                      " records reset to defaults");
    if (fixedValues)
      parts.push_back(Plural(fixedValues, "value", "values") + " out of range fixed");
    if (unlockedLevels) parts.push_back(Plural(unlockedLevels, "level", "levels") + " unlocked");
    if (extraFields)
      parts.push_back(std::to_string(extraFields) + " fields past level " +
                      std::to_string(kLevels) + " ignored");
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
  }
};

// Brings a value that parsed but cannot be right back into range.
void FixRange(Player& rec, Repairs& repairs) {
  if (rec.Stars < 0 || rec.Stars > 3) {
    rec.Stars = std::clamp(rec.Stars, 0, 3);
    ++repairs.fixedValues;
  }
  if (rec.HightScore < 0) {
    rec.HightScore = 0;
    ++repairs.fixedValues;
  }
  if (rec.Background < 0 || rec.Background > 3) {
    // Looked up from Level, so the caller must set that first: level 25 gets 3.
    rec.Background = DataLoader::DefaultBackground(rec.Level);
    ++repairs.fixedValues;
  }
}

// A level can only be played once the level before it was won, so a level
// that is open or won proves every level before it was won. Opens every level
// up to the furthest one the records (or the last win) show was reached.
int UnlockReachedLevels(PlayerList& list) {
  int reach = 1;
  for (int k = 1; k <= kLevels; ++k) {
    const Player& rec = *list[static_cast<size_t>(k - 1)];
    // A won level also opens the next: stars on level 5 make reach 6, so levels 1 to 6 are opened.
    if (rec.Stars > 0) reach = std::max(reach, k + 1);
    if (!rec.Locked) reach = std::max(reach, k);
  }
  int lastWon = PrefKeys::Get(PrefKeys::LEVEL_COMPLETE);
  if (lastWon >= 1 && lastWon <= kLevels) reach = std::max(reach, lastWon + 1);
  // A win on level 720 gives 721, which would index past the list.
  reach = std::min(reach, kLevels);
  int unlocked = 0;
  for (int k = 1; k <= reach; ++k) {
    Player& rec = *list[static_cast<size_t>(k - 1)];
    if (rec.Locked) {
      rec.Locked = false;
      ++unlocked;
    }
  }
  return unlocked;
}

// Copies the damaged text beside the preference file, unless the same text
// was kept already. Returns the copy's path, or empty when it could not be
// written.
std::string KeepDamagedText(const std::string& text) {
  if (engine::PlayerPrefs::directory().empty()) return {};
  std::string path;
  for (int n = 1; n <= PlayerUtils::MAX_BACKUPS; ++n) {
    path = PlayerUtils::BackupPath(n);
    // A free slot ends the search, so path names it. A slot that already holds this text is
    // returned as it is, so loading the same damaged text again does not use up another slot.
    if (!engine::platform::FileExists(path)) break;
    if (engine::platform::ReadFile(path, engine::platform::kPrefsFileLimit) == text) return path;
  }
  // With every slot taken by other texts the last one is reused.
  return engine::platform::WriteFileAtomic(path, text) ? path : std::string{};
}

}  // namespace

// Trims the token and ignores case; out keeps its value when the token is neither word.
bool PlayerUtils::ParseBool(const std::string& token, bool& out) {
  std::string_view t = Trim(token);
  if (EqualsNoCase(t, "true")) {
    out = true;
    return true;
  }
  if (EqualsNoCase(t, "false")) {
    out = false;
    return true;
  }
  return false;
}

bool PlayerUtils::ParseInt(const std::string& token, int& out) {
  auto value = engine::text::ParseInt(token);
  if (value) out = *value;
  return value.has_value();
}

std::string PlayerUtils::BackupPath(int n) {
  std::string name = n <= 1 ? "DATA.damaged.txt" : "DATA.damaged-" + std::to_string(n) + ".txt";
  return engine::platform::JoinPath(engine::PlayerPrefs::directory(), name);
}

bool PlayerUtils::Save(const PlayerList& maps) {
  // Both checks run before data or the preference is touched, so a refused save leaves the earlier
  // text in place.
  if (maps.size() != static_cast<size_t>(kLevels)) {
    engine::Debug::Warning("Progress not saved: the list holds " + std::to_string(maps.size()) +
                           " records, not " + std::to_string(kLevels));
    return false;
  }
  for (size_t i = 0; i < maps.size(); ++i) {
    if (!maps[i]) {
      engine::Debug::Warning("Progress not saved: the record of level " + std::to_string(i + 1) +
                             " is missing");
      return false;
    }
  }
  data.clear();
  data.reserve(maps.size() * 16);
  for (const auto& rec : maps) data += rec->ToSaveString();
  engine::PlayerPrefs::SetString(KEY_DATA, data);
  return true;
}

PlayerList PlayerUtils::Load() {
  Repairs repairs;
  const bool present = engine::PlayerPrefs::HasKey(KEY_DATA);
  repairs.missing = !present;
  data = engine::PlayerPrefs::GetString(KEY_DATA, "");
  dataSplit = SplitAtCommas(data);

  PlayerList list;
  list.reserve(kLevels);
  for (int n = 1; n <= kLevels; ++n) {
    p = std::make_shared<Player>();
    p->Level = n;
    p->Name = std::to_string(n);
    // Level 3 uses tokens 8 to 11; level 720 ends at token 2879.
    const size_t first = kFieldsPerRecord * static_cast<size_t>(n - 1);
    bool locked = false;
    int stars = 0, score = 0, background = 0;
    // The size check comes first and && stops at the first failure, so no token past the end is
    // read. Parsing goes into locals, so a record is taken whole or replaced whole.
    if (first + 3 < dataSplit.size() && ParseBool(dataSplit[first], locked) &&
        ParseInt(dataSplit[first + 1], stars) && ParseInt(dataSplit[first + 2], score) &&
        ParseInt(dataSplit[first + 3], background)) {
      p->Locked = locked;
      p->Stars = stars;
      p->HightScore = score;
      p->Background = background;
      FixRange(*p, repairs);
    } else {
      *p = DataLoader::DefaultRecord(n);
      // With no saved text every record is a default too, but the count is then set once after the
      // loop.
      if (present) ++repairs.resetRecords;
    }
    list.push_back(p);
  }
  if (repairs.missing) repairs.resetRecords = kLevels;

  // Past the last record only the empty token after the final comma belongs.
  if (dataSplit.size() > kRecordTokens) {
    repairs.extraFields = dataSplit.size() - kRecordTokens;
    // Intact text has 2880 commas and so 2881 tokens; the one extra is empty and is taken off,
    // leaving 0.
    if (dataSplit.back().empty()) --repairs.extraFields;
  }
  repairs.unlockedLevels = UnlockReachedLevels(list);

  if (repairs.any()) {
    std::string line = "Progress repaired: " + repairs.Describe();
    if (present) {
      // Copied now, while data still holds the raw text; Save replaces both data and the
      // preference.
      std::string kept = KeepDamagedText(data);
      line +=
          kept.empty() ? "; the damaged text could not be kept" : "; damaged text kept in " + kept;
    }
    engine::Debug::Warning(line);
  }
  return list;
}
