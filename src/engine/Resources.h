#pragma once
// Game resources under the assets folder: text resources by path ("Maps/1"),
// and the paths of pictures and sounds. --assets DIR names the folder;
// otherwise it is looked for (FindAssetsDirectory).
#include <optional>
#include <string>

namespace engine {

// The places an assets folder may be, seen from the running executable.
struct AssetPlaces {
  std::string executableDir;      // the folder the running binary is in
  std::string installedRelative;  // from there to the installed assets ("../share/pelmora")
  std::string buildDir;           // the build tree the binary was made in (empty: none)
  std::string sourceAssets;       // that tree's source assets
};

struct Resources {
  static void SetAssetsDirectory(const std::string& dir);
  static const std::string& assetsDirectory();
  // The first folder with level maps among: the installed layout, an
  // "assets" folder beside the executable, and the source tree's assets for
  // a binary that runs inside its own build tree (an installed game never
  // reads the tree it was built from). None found: the installed place, so
  // that a missing file is named where an installed game keeps it.
  static std::string FindAssetsDirectory(const AssetPlaces& places);
  // The text resource at `path` (tried as given, then with ".txt"), at most
  // platform::kMapFileLimit bytes; none if missing or unreadable, with
  // `why` telling which ("is missing", "is a directory", ...).
  static std::optional<std::string> LoadText(const std::string& path, std::string* why = nullptr);
  // Full path of an asset file.
  static std::string Path(const std::string& relative);
};

}  // namespace engine
