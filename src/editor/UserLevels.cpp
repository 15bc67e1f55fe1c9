/*
 * Keeps the player's level maps as text files in one folder and converts between level names and
 * paths. Save, load and removal check the name before they touch the disk, and listing applies the
 * same check to the files it finds. Saving also runs the map checker first, so a faulty text is
 * refused before any folder is made. The reason for a failed save or load goes into `why`, which
 * must then point to a string.
 */
#include "editor/UserLevels.h"

#include <cctype>

#include "editor/EditModel.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "levelmap/LevelCheck.h"

namespace editor {
namespace {

constexpr const char* kSuffix = ".txt";

bool NameChar(char c) {
  // The cast matters: std::isalnum is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

}  // namespace

bool UserLevels::ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  if (!std::isalnum(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!NameChar(c)) return false;
  // a level number or "classic" would be read as a shipped map
  return levels::IsPlayerLevelName(name);
}

std::string UserLevels::Folder() {
  return engine::platform::JoinPath(engine::PlayerPrefs::directory(), "levels");
}

std::string UserLevels::PathOf(const std::string& name) {
  return engine::platform::JoinPath(Folder(), name + kSuffix);
}

std::vector<std::string> UserLevels::List() {
  std::vector<std::string> out;
  const std::string suffix = kSuffix;
  for (const auto& file : engine::platform::ListFiles(Folder())) {
    // With `<=`, a file called just ".txt" is skipped instead of giving an empty name, and the
    // size subtraction cannot wrap below zero.
    if (file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string name = file.substr(0, file.size() - suffix.size());
    if (ValidName(name)) out.push_back(name);
  }
  return out;
}

std::string UserLevels::NextFreeName() {
  auto names = List();
  // Counts up from 1 and so fills gaps: with level-1 and level-3 saved, the result is level-2.
  for (int i = 1;; ++i) {
    std::string name = "level-" + std::to_string(i);
    bool used = false;
    for (const auto& n : names) used = used || n == name;
    if (!used) return name;
  }
}

bool UserLevels::Save(const std::string& name, const std::string& mapText, std::string* why) {
  if (!ValidName(name)) {
    *why = "A level name is 1 to 16 letters, digits, - and _";
    return false;
  }
  auto faults = levels::CheckMap(kEditorMapName, mapText);
  if (!faults.empty()) {
    *why = levels::FaultWithoutName(kEditorMapName, faults.front());
    return false;
  }
  if (!engine::platform::MakeDirectories(Folder())) {
    *why = "The folder " + Folder() + " cannot be made";
    return false;
  }
  std::string fault;
  if (!engine::platform::WriteFileAtomic(PathOf(name), mapText, &fault)) {
    *why = "Not saved: " + fault;
    return false;
  }
  return true;
}

std::optional<std::string> UserLevels::Load(const std::string& name, std::string* why) {
  if (!ValidName(name)) {
    *why = "A level name is 1 to 16 letters, digits, - and _";
    return std::nullopt;
  }
  engine::platform::ReadFault fault;
  auto text = engine::platform::ReadFile(PathOf(name), engine::platform::kMapFileLimit, &fault);
  if (!text) *why = name + " " + fault.reason;
  return text;
}

bool UserLevels::Remove(const std::string& name) {
  return ValidName(name) && engine::platform::RemoveFile(PathOf(name));
}

std::optional<std::string> ReadLevelFile(const std::string& path, std::string* why) {
  engine::platform::ReadFault fault;
  auto text = engine::platform::ReadFile(path, engine::platform::kMapFileLimit, &fault);
  if (!text) *why = path + " " + fault.reason;
  return text;
}

std::string LevelNameOfFile(const std::string& path) {
  // Both slash kinds end the folder part, so "maps/cave.txt" becomes "cave.txt" here and "cave"
  // once the suffix is cut.
  std::string file =
      path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  const std::string suffix = kSuffix;
  if (file.size() > suffix.size() &&
      file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
    file.resize(file.size() - suffix.size());
  return UserLevels::ValidName(file) ? file : kEditorMapName;
}

}  // namespace editor
