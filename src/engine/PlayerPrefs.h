#pragma once
// The key-value preference store. Int, float and text values are kept apart
// (a key holds one kind; reading it as another kind gives the default).
// Changes reach disk by the end of the frame that made them (or at Save()),
// atomically: a crash during a save leaves the old or the new file, never a
// mix. A damaged or unreadable file is moved aside with a log line and the
// game starts from defaults. A write that fails keeps every change in memory
// and is tried again at the next save (the next change's frame end, or Save()).
#include <cstdint>
#include <optional>
#include <string>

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
  // missing); Close() saves and forgets everything in memory.
  static void Open(const std::string& dir);
  static void Close();
  static std::string directory();
  static std::string filePath();
  // The user's data folder for this game (SDL's pref path).
  static std::string DefaultDirectory();
};

}  // namespace engine
