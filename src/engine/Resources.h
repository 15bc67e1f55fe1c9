#pragma once
// Game resources under the assets folder: text resources by path ("Maps/1"),
// and the paths of pictures and sounds. The folder is found beside the
// executable, else in the source tree; --assets DIR overrides.
#include <optional>
#include <string>

namespace engine {

struct Resources {
  static void SetAssetsDirectory(const std::string& dir);
  static const std::string& assetsDirectory();
  // The text resource at `path` (tried as given, then with ".txt"), at most
  // platform::kMapFileLimit bytes; none if missing or unreadable, with
  // `why` telling which ("is missing", "is a directory", ...).
  static std::optional<std::string> LoadText(const std::string& path, std::string* why = nullptr);
  // Full path of an asset file.
  static std::string Path(const std::string& relative);
};

}  // namespace engine
