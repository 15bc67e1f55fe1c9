// levelcheck [MAP_OR_FOLDER ...]: checks level maps (default: assets/Maps)
// and prints one line per fault. Exits 1 when a map has a fault.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levelmap/LevelCheck.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kUsage =
    "usage: levelcheck [MAP_OR_FOLDER ...]   check level maps (default: assets/Maps); one line\n"
    "                                        a fault, exit 1 when a map has one";
}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Every argument is looked at before a map is read, so a bad option in last place still stops
  // the run with exit 2.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::puts(kUsage);
      return 0;
    }
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown option %s\n%s\n", a.c_str(), kUsage);
      return 2;
    }
  }
  if (args.empty()) args.push_back(PELMORA_SOURCE_ASSETS "/Maps");
  for (const auto& a : args) {
    // With the error code a missing path gives false instead of throwing; it joins the files and
    // is reported below as unreadable.
    std::error_code ec;
    if (fs::is_directory(a, ec)) {
      // Takes the folder's direct files whatever their names, and does not go down into
      // subfolders.
      for (const auto& e : fs::directory_iterator(a))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(a);
    }
  }
  // Folder iteration has no set order; sorting keeps the report the same between runs. Paths given
  // twice stay twice.
  std::sort(files.begin(), files.end());
  int faults = 0;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      std::printf("%s: cannot be read\n", f.string().c_str());
      ++faults;
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    for (const auto& line : levels::CheckMap(f.filename().string(), text.str())) {
      std::printf("%s\n", line.c_str());
      ++faults;
    }
  }
  // Unreadable files count in both numbers: one missing path and one map with 3 faults give 2
  // maps, 4 faults.
  std::printf("%zu maps checked, %d faults\n", files.size(), faults);
  return faults ? 1 : 0;
}
