#pragma once
// The key-value preference store. Int, float and text values are kept apart
// (a key holds one kind; reading it as another kind gives the default).
// Changes reach disk by the end of the frame that made them (or at Save()),
// atomically: a crash during a save leaves the old or the new file, never a
// mix. A damaged or unreadable file is moved aside with a log line and the
// game starts from defaults. A write that fails keeps every change in memory
// and is tried again at the next save (the next change's frame end, or Save()).
//
// One game saves into a data folder at a time: the first to open it holds a
// lock on "prefs.lock" there until it closes; a second game on the same folder
// is told so (a log line, SavingOff()) and runs without saving. A file we may
// not read (its permissions, its owner) is left where it is and the game runs
// without saving too. Every write reads the file first and keeps what another
// writer put there: a key this game has not changed keeps the file's value,
// and a key changed here is settled with the file's by its merge rule
// (SetMergeRule), so that progress written by another game is never lowered.
// DeleteAll() is a reset: the next write replaces the file whole.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace engine {

struct PlayerPrefs {
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes now if anything changed; true when nothing is left unsaved.
  static bool Save();
  // The end of a frame: writes the frame's changes (a failed write waits for
  // the next change or Save()).
  static void FlushIfDirty();
  static bool HasUnsavedChanges();
  // How many writes reached the disk since the program started.
  static uint64_t writeCount();

  // Where the store lives. Open() reads the file in `dir` (created if
  // missing); `save` false keeps every change in memory only. Close() saves
  // and forgets everything in memory; false, with `why`, when changes that
  // were to be saved never reached the disk.
  static void Open(const std::string& dir, bool save = true);
  static bool Close(std::string* why = nullptr);
  // Why this game does not save ("another game is using the data folder
  // DIR", ...); empty while it saves.
  static std::string SavingOff();

  // How a key changed here since this game last read or wrote the file is
  // settled with the file's value: the rule gets this game's value, the
  // file's, and what the file held before (null: nothing) and returns the
  // one to write. Without a rule this game's value wins.
  using Value = std::variant<int, float, std::string>;
  using MergeRule =
      std::function<Value(const Value& ours, const Value& theirs, const Value* before)>;
  static void SetMergeRule(const std::string& key, MergeRule rule);
  static std::string directory();
  static std::string filePath();
  // The user's data folder for this game (SDL's pref path).
  static std::string DefaultDirectory();
};

}  // namespace engine
