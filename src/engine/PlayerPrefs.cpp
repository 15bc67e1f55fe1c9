#include "engine/PlayerPrefs.h"

#include <SDL.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsText.h"

namespace engine {
namespace {

using Value = prefs_text::Value;

struct Store {
  std::string dir;
  std::map<std::string, Value> values;
  bool dirty = false;
  bool opened = false;
  // The last write failed and nothing changed since: the end of a frame does
  // not try again (and log again) until something changes or Save() asks.
  bool failed = false;
  // A damaged file that could not be moved aside yet: it is moved before the
  // first write, so that a save never replaces what the player had.
  std::string moveAside;
  uint64_t writes = 0;
};

Store& S() {
  static Store s;
  return s;
}

constexpr const char* kFileName = "prefs.txt";
void EnsureOpen() {
  if (!S().opened) PlayerPrefs::Open(PlayerPrefs::DefaultDirectory());
}

void Set(const std::string& key, Value v) {
  EnsureOpen();
  auto& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == v) return;
  s.values[key] = std::move(v);
  s.dirty = true;
  s.failed = false;
}

// The next free "prefs.txt.damaged", "prefs.txt.damaged-1", ... name.
std::string AsideName(const std::string& path) {
  std::string aside = path + ".damaged";
  for (int n = 1; platform::FileExists(aside); ++n) aside = path + ".damaged-" + std::to_string(n);
  return aside;
}

bool MoveAside(const std::string& path, std::string* where, std::string* why) {
  *where = AsideName(path);
  std::error_code ec;
  std::filesystem::rename(path, *where, ec);
  if (ec) {
    *why = ec.message();  // "permission denied", in the log's lower case
    if (!why->empty())
      (*why)[0] = static_cast<char>(std::tolower(static_cast<unsigned char>((*why)[0])));
  }
  return !ec;
}

bool Write() {
  auto& s = S();
  const std::string path = PlayerPrefs::filePath();
  if (!s.moveAside.empty()) {
    std::string where, why;
    if (!MoveAside(path, &where, &why)) {
      s.failed = true;
      Debug::Warning("Preferences could not be written to " + path + ": the damaged file there " +
                     "could not be moved aside (" + why +
                     "); the changes are kept for the next save");
      return false;
    }
    Debug::Warning("Preferences file " + path + " moved to " + where);
    s.moveAside.clear();
  }
  std::string why;
  if (!platform::WriteFileAtomic(path, prefs_text::Serialize(s.values), &why)) {
    s.failed = true;
    Debug::Warning("Preferences could not be written to " + path + " (" + why +
                   "); the changes are kept for the next save");
    return false;
  }
  s.dirty = false;
  s.failed = false;
  ++s.writes;
  return true;
}

}  // namespace

std::string PlayerPrefs::DefaultDirectory() {
  char* p = SDL_GetPrefPath("Pelmora", "Pelmora");
  if (!p) return ".";
  std::string s = p;
  SDL_free(p);
  return s;
}

void PlayerPrefs::Open(const std::string& dir) {
  auto& s = S();
  if (s.opened) Close();
  s.dir = dir;
  s.values.clear();
  s.dirty = false;
  s.failed = false;
  s.moveAside.clear();
  s.opened = true;
  platform::MakeDirectories(dir);
  std::string path = filePath();
  // A save that was cut short leaves its temporary file; the store itself is
  // always the old or the new prefs.txt.
  if (platform::FileExists(path + ".tmp")) platform::RemoveFile(path + ".tmp");
  platform::ReadFault readFault;
  auto text = platform::ReadFile(path, platform::kPrefsFileLimit, &readFault);
  std::string what;
  if (text) {
    std::string fault = prefs_text::Parse(*text, s.values);
    if (fault.empty()) return;
    s.values.clear();
    what = "is damaged (" + fault + ")";
  } else {
    if (readFault.missing) return;  // first run
    what = readFault.reason;
  }
  std::string where, why;
  if (MoveAside(path, &where, &why)) {
    Debug::Warning("Preferences file " + path + " " + what + "; moved it to " + where +
                   " and started from defaults");
  } else {
    s.moveAside = path;
    Debug::Warning("Preferences file " + path + " " + what + "; it could not be moved aside (" +
                   why + ") and is left as it is; started from defaults");
  }
}

void PlayerPrefs::Close() {
  auto& s = S();
  if (!s.opened) return;
  Save();
  s.values.clear();
  s.opened = false;
}

std::string PlayerPrefs::directory() {
  return S().dir;
}
std::string PlayerPrefs::filePath() {
  return platform::JoinPath(S().dir, kFileName);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  Set(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Set(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
  EnsureOpen();
  auto it = S().values.find(key);
  if (it == S().values.end()) return def;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
  EnsureOpen();
  auto it = S().values.find(key);
  if (it == S().values.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  EnsureOpen();
  auto it = S().values.find(key);
  if (it == S().values.end()) return def;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return def;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  EnsureOpen();
  return S().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  EnsureOpen();
  if (S().values.erase(key)) {
    S().dirty = true;
    S().failed = false;
  }
}

void PlayerPrefs::DeleteAll() {
  EnsureOpen();
  if (!S().values.empty()) {
    S().dirty = true;
    S().failed = false;
  }
  S().values.clear();
}

bool PlayerPrefs::Save() {
  auto& s = S();
  if (!s.opened || !s.dirty) return true;
  return Write();
}

void PlayerPrefs::FlushIfDirty() {
  auto& s = S();
  if (!s.opened || !s.dirty || s.failed) return;
  Write();
}

bool PlayerPrefs::HasUnsavedChanges() {
  return S().opened && S().dirty;
}

uint64_t PlayerPrefs::writeCount() {
  return S().writes;
}

}  // namespace engine
