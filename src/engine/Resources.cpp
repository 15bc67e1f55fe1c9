/*
 * Settles on one assets folder and turns relative resource names into paths under it. The folder
 * is either set explicitly or searched for on first need, then kept in a function-local static
 * that path building and text loading both go through. Setting it to an empty string brings the
 * search back on the next use.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/Platform.h"

#ifndef PELMORA_SOURCE_ASSETS
#define PELMORA_SOURCE_ASSETS "assets"
#endif
#ifndef PELMORA_INSTALLED_ASSETS
#define PELMORA_INSTALLED_ASSETS "../share/pelmora"
#endif
#ifndef PELMORA_BUILD_DIR
#define PELMORA_BUILD_DIR ""
#endif

namespace engine {
namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}

bool HoldsMaps(const std::string& dir) {
  return platform::IsDirectory(platform::JoinPath(dir, "Maps"));
}

// Whether `inner` is `outer` or a folder inside it, links resolved.
bool IsInside(const std::string& inner, const std::string& outer) {
  namespace fs = std::filesystem;
  // A path that cannot be resolved counts as outside, which rules out the source assets.
  std::error_code ec;
  fs::path in = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  fs::path out = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  // Compares whole path elements, not characters: /b/build/bin is inside /b/build, but /b/build2
  // is not.
  auto [o, i] = std::mismatch(out.begin(), out.end(), in.begin(), in.end());
  // a trailing separator leaves an empty last element
  return o == out.end() || (std::next(o) == out.end() && o->empty());
}
}  // namespace

std::string Resources::FindAssetsDirectory(const AssetPlaces& places) {
  namespace fs = std::filesystem;
  // Folds ".." by text alone, so /opt/bin with ../share/pelmora gives /opt/share/pelmora even when
  // that folder does not exist.
  const std::string installed =
      (fs::path(places.executableDir) / places.installedRelative).lexically_normal().string();
  if (HoldsMaps(installed)) return installed;
  const std::string beside = platform::JoinPath(places.executableDir, "assets");
  if (HoldsMaps(beside)) return beside;
  if (!places.buildDir.empty() && IsInside(places.executableDir, places.buildDir) &&
      HoldsMaps(places.sourceAssets))
    return places.sourceAssets;
  return installed;
}

void Resources::SetAssetsDirectory(const std::string& dir) {
  Dir() = dir;
}

// The reference is to the shared string, so a later SetAssetsDirectory changes what the caller
// sees through it.
const std::string& Resources::assetsDirectory() {
  if (Dir().empty())
    Dir() = FindAssetsDirectory({platform::ExecutableDirectory(), PELMORA_INSTALLED_ASSETS,
                                 PELMORA_BUILD_DIR, PELMORA_SOURCE_ASSETS});
  return Dir();
}

std::string Resources::Path(const std::string& relative) {
  return platform::JoinPath(assetsDirectory(), relative);
}

std::optional<std::string> Resources::LoadText(const std::string& path, std::string* why) {
  // Refuses ".." anywhere, even inside a name such as "a..b", and reports it as missing.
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
