#pragma once
// The player's own levels: map files `levels/NAME.txt` in the user's data
// folder (where the settings live), written atomically. A name is 1 to 16
// letters, digits, '-' and '_' and starts with a letter or digit, so no name
// can leave the folder or hide a file; anything else is refused.
#include <optional>
#include <string>
#include <vector>

namespace editor {

class UserLevels {
 public:
  static constexpr size_t kMaxName = 16;

  static bool ValidName(const std::string& name);
  // The folder: `levels` in the preference store's folder.
  static std::string Folder();
  // The names of the saved levels, sorted (files with other names are left alone).
  static std::vector<std::string> List();
  // "level-1", "level-2", … the first name not in use.
  static std::string NextFreeName();
  // Saves a map text that passes the checker; false with the reason otherwise.
  static bool Save(const std::string& name, const std::string& mapText, std::string* why);
  static std::optional<std::string> Load(const std::string& name, std::string* why);
  static bool Remove(const std::string& name);
  static std::string PathOf(const std::string& name);
};

// A level map file named on the command line (`--level FILE`, `--edit FILE`):
// its text when it is a readable regular file of at most 64 KB, else none
// with the reason ("is missing", …) after the path.
std::optional<std::string> ReadLevelFile(const std::string& path, std::string* why);
// The name a level file plays under: its file name without ".txt" when that
// is a valid level name, else "my level".
std::string LevelNameOfFile(const std::string& path);

}  // namespace editor
