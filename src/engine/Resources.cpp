#include "engine/Resources.h"

#include "engine/Platform.h"

#ifndef PELMORA_SOURCE_ASSETS
#define PELMORA_SOURCE_ASSETS "assets"
#endif

namespace engine {
namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}
}  // namespace

void Resources::SetAssetsDirectory(const std::string& dir) {
  Dir() = dir;
}

const std::string& Resources::assetsDirectory() {
  if (Dir().empty()) {
    std::string beside = platform::JoinPath(platform::ExecutableDirectory(), "assets");
    Dir() = platform::IsDirectory(beside) ? beside : std::string(PELMORA_SOURCE_ASSETS);
  }
  return Dir();
}

std::string Resources::Path(const std::string& relative) {
  return platform::JoinPath(assetsDirectory(), relative);
}

std::optional<std::string> Resources::LoadText(const std::string& path, std::string* why) {
  if (path.empty() || path.find("..") != std::string::npos) {
    if (why) *why = "is missing";
    return std::nullopt;
  }
  platform::ReadFault fault;
  auto text = platform::ReadFile(Path(path), platform::kMapFileLimit, &fault);
  // Only a missing file falls back to the ".txt" name: one that is there but
  // unusable is named with its own reason.
  if (!text && fault.missing)
    text = platform::ReadFile(Path(path + ".txt"), platform::kMapFileLimit, &fault);
  if (!text && why) *why = fault.reason;
  return text;
}

}  // namespace engine
