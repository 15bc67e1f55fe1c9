#include "engine/PlayerPrefs.h"

#include <SDL.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsText.h"

namespace engine {
namespace {

using Value = prefs_text::Value;

using Values = prefs_text::Values;

struct Store {
  std::string dir;
  Values values;
  // What the file held when this game last read or wrote it: a key whose
  // value still equals it was not changed here.
  Values base;
  // Why nothing is written (asked not to, a second game, a file we may not
  // read); empty while saving. The game is told so when the store opens, so
  // changes left unsaved at the close are no failure.
  std::string off;
  // The folder's lock, kept from the first open of `lockDir` to the end of
  // the program (a close and a new open of the same folder, in this process
  // or a child forked from it, are the same game).
  int lockFd = -1;
  std::string lockDir;
  bool replaceAll = false;  // DeleteAll() since the last write: no merge
  std::string lastFault;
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

std::map<std::string, PlayerPrefs::MergeRule>& Rules() {
  static std::map<std::string, PlayerPrefs::MergeRule> rules;
  return rules;
}

constexpr const char* kFileName = "prefs.txt";
constexpr const char* kLockName = "prefs.lock";

// The folder's lock: true when this game holds it, or when the folder gives
// no lock at all (a read-only folder, a file system without locks: the saves
// themselves then tell what fails). False only when another game holds it.
bool TakeLock(const std::string& dir, int* fd) {
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
  const std::string path = platform::JoinPath(dir, kLockName);
  int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (f < 0) return true;
  if (::flock(f, LOCK_EX | LOCK_NB) == 0) {
    *fd = f;
    return true;
  }
  bool taken = errno == EWOULDBLOCK;
  ::close(f);
  return !taken;
#else
  (void)dir;
  (void)fd;
  return true;
#endif
}

void DropLock(int* fd) {
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
  if (*fd >= 0) ::close(*fd);  // closing releases the lock
#endif
  *fd = -1;
}

// This game's values laid over what the file holds now: a key not changed
// here since the last read or write takes the file's value (or its absence);
// a key changed here is settled with the file's value by its merge rule, or
// wins. Without a readable, whole file this game's values stand.
Values Merged(const Store& s, const std::string& path) {
  if (s.replaceAll) return s.values;
  auto text = platform::ReadFile(path, platform::kPrefsFileLimit);
  Values disk;
  if (!text || !prefs_text::Parse(*text, disk).empty()) return s.values;
  std::set<std::string> keys;
  const Values* all[] = {&s.values, &s.base, &disk};
  for (const Values* m : all)
    for (const auto& kv : *m) keys.insert(kv.first);
  auto find = [](const Values& m, const std::string& k) -> const Value* {
    auto it = m.find(k);
    return it == m.end() ? nullptr : &it->second;
  };
  auto same = [](const Value* a, const Value* b) { return a ? b && *a == *b : !b; };
  Values out;
  for (const auto& k : keys) {
    const Value *ours = find(s.values, k), *base = find(s.base, k), *theirs = find(disk, k);
    const Value* pick = same(ours, base) ? theirs : ours;
    Value merged;
    if (ours && theirs && !same(ours, base) && Rules().count(k)) {
      merged = Rules()[k](*ours, *theirs, base);
      pick = &merged;
    }
    if (pick) out[k] = *pick;
  }
  return out;
}
void EnsureOpen() {
  if (!S().opened) PlayerPrefs::Open(PlayerPrefs::DefaultDirectory());
}

void Set(const std::string& key, Value v) {
  EnsureOpen();
  auto& s = S();
  auto it = s.values.find(key);
  // Setting an equal value causes no write. The stored type is part of the comparison, so
  // replacing the int 1 by the float 1 is a change.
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
  // The rename is done directly here because platform::RenameFile returns only a bool, and the log
  // needs the cause.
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
  if (!s.off.empty()) return false;  // told once when the store was opened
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
  Values merged = Merged(s, path);
  if (!platform::WriteFileAtomic(path, prefs_text::Serialize(merged), &why)) {
    s.failed = true;
    s.lastFault = why;
    Debug::Warning("Preferences could not be written to " + path + " (" + why +
                   "); the changes are kept for the next save");
    return false;
  }
  s.values = merged;
  s.base = std::move(merged);
  s.replaceAll = false;
  s.lastFault.clear();
  s.dirty = false;
  s.failed = false;
  ++s.writes;
  return true;
}

}  // namespace

std::string PlayerPrefs::DefaultDirectory() {
  char* p = SDL_GetPrefPath("Pelmora", "Pelmora");
  // Without a preference folder from SDL, the current directory is used.
  if (!p) return ".";
  std::string s = p;
  SDL_free(p);
  return s;
}

void PlayerPrefs::Open(const std::string& dir, bool save) {
  auto& s = S();
  if (s.opened) Close();
  s.dir = dir;
  s.values.clear();
  s.base.clear();
  s.dirty = false;
  s.failed = false;
  s.moveAside.clear();
  s.off.clear();
  s.lastFault.clear();
  s.replaceAll = false;
  s.opened = true;
  platform::MakeDirectories(dir);
  std::string path = filePath();
  if (s.lockFd >= 0 && (s.lockDir != dir || !save)) DropLock(&s.lockFd);
  if (!save) {
    s.off = "saving is off";
  } else if (s.lockFd < 0 && !TakeLock(dir, &s.lockFd)) {
    s.off = "another game is using the data folder " + dir;
    Debug::Warning("Another game is using the data folder " + dir +
                   "; this one runs without saving its progress");
  }
  s.lockDir = dir;
  // A save that was cut short leaves its temporary file; the store itself is
  // always the old or the new prefs.txt. (Another game's save in progress is
  // its own business.)
  if (s.off.empty() && platform::FileExists(path + ".tmp")) platform::RemoveFile(path + ".tmp");
  platform::ReadFault readFault;
  auto text = platform::ReadFile(path, platform::kPrefsFileLimit, &readFault);
  std::string what;
  if (text) {
    std::string fault = prefs_text::Parse(*text, s.values);
    if (fault.empty()) {
      s.base = s.values;
      return;
    }
    s.values.clear();
    what = "is damaged (" + fault + ")";
  } else {
    if (readFault.missing) return;  // first run
    if (readFault.unreadable) {
      // not damaged: what it holds is unknown, so nothing may replace it
      if (s.off.empty()) s.off = "the preferences file " + path + " " + readFault.reason;
      Debug::Warning("Preferences file " + path + " " + readFault.reason +
                     "; it is left as it is and this game runs without saving its progress");
      return;
    }
    what = readFault.reason;
  }
  if (!s.off.empty()) {
    // the game that holds the folder tends its file
    Debug::Warning("Preferences file " + path + " " + what + "; started from defaults");
    return;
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

bool PlayerPrefs::Close(std::string* why) {
  auto& s = S();
  if (!s.opened) return true;
  bool saved = Save();
  if (!saved && why)
    *why = s.off.empty()
               ? "progress could not be saved to " + filePath() + " (" +
                     (s.lastFault.empty() ? std::string("not written") : s.lastFault) + ")"
               : "progress was not saved: " + s.off;
  // a game told at its start that it does not save has lost nothing it was promised
  const bool failed = !saved && s.off.empty();
  s.values.clear();
  s.base.clear();
  s.opened = false;
  return !failed;
}

std::string PlayerPrefs::SavingOff() {
  return S().off;
}

void PlayerPrefs::SetMergeRule(const std::string& key, MergeRule rule) {
  Rules()[key] = std::move(rule);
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
  // Types are not converted: a key stored with SetFloat gives def here. The other getters work the
  // same way.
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
  // An unknown key erases nothing and so leaves the store unchanged, with no write to follow.
  if (S().values.erase(key)) {
    S().dirty = true;
    S().failed = false;
  }
}

void PlayerPrefs::DeleteAll() {
  EnsureOpen();
  S().replaceAll = true;
  if (!S().values.empty()) {
    S().dirty = true;
    S().failed = false;
  }
  S().values.clear();
}

bool PlayerPrefs::Save() {
  auto& s = S();
  // Having nothing to save counts as success, also for a store that is not open.
  if (!s.opened || !s.dirty) return true;
  return Write();
}

void PlayerPrefs::FlushIfDirty() {
  auto& s = S();
  // After a failed write this waits until a setter or deletion resets failed, whereas Save tries
  // again at once.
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
