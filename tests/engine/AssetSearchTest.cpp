// Where the game finds its assets without --assets: the installed layout, a
// folder beside the binary, or the source tree for a binary inside its build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../TestDir.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

TEST(AssetSearchTest, TheFirstFolderWithMapsWinsAndTheSourceTreeServesOnlyItsBuildTree) {
  const fs::path dir = testutil::FreshTestDir("pelmora-assets");
  // installed games, a binary with its assets beside it, a build tree and its source
  for (const char* maps :
       {"usr/share/pelmora/Maps", "both/share/pelmora/Maps", "both/bin/assets/Maps",
        "portable/assets/Maps", "src/assets/Maps", "empty/bin/assets/Maps"})
    fs::create_directories(dir / maps);
  for (const char* bare : {"usr/bin", "empty/share/pelmora", "src/build/release",
                           "src/build-other/bin", "elsewhere/bin"})
    fs::create_directories(dir / bare);

  struct Case {
    const char* what;
    const char* exeDir;
    const char* buildDir;  // "" for none
    const char* found;
  } cases[] = {
      {"installed", "usr/bin", "src/build", "usr/share/pelmora"},
      {"installed before beside", "both/bin", "", "both/share/pelmora"},
      {"beside the binary", "portable", "", "portable/assets"},
      {"an installed folder without maps is not taken", "empty/bin", "", "empty/bin/assets"},
      {"the source tree for its build tree", "src/build/release", "src/build", "src/assets"},
      {"a build tree given with a trailing slash", "src/build/release", "src/build/", "src/assets"},
      {"a folder whose name only starts like the build tree's", "src/build-other/bin", "src/build",
       "src/build-other/share/pelmora"},
      {"an installed binary never reads its source tree", "elsewhere/bin", "src/build",
       "elsewhere/share/pelmora"},
  };
  for (const auto& c : cases) {
    engine::AssetPlaces places{(dir / c.exeDir).string() + "/", "../share/pelmora",
                               *c.buildDir ? (dir / c.buildDir).string() : std::string(),
                               (dir / "src/assets").string()};
    EXPECT_EQ(fs::path(engine::Resources::FindAssetsDirectory(places)).lexically_normal(),
              (dir / c.found).lexically_normal())
        << c.what;
  }
  fs::remove_all(dir);
}

}  // namespace
