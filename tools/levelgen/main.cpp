// levelgen [--hardness H] [DIR]: writes the level maps 1..720 and "classic"
// into DIR (default: assets/Maps). The same call always writes the same
// files. --hardness makes every level at hardness H (0..1.2) in place of the
// difficulty curve's, for tuning the curve. levelgen --describe prints each
// level's kind and features, one line a level.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LevelGen.h"

namespace {

constexpr const char* kUsage =
    "usage: levelgen [--hardness H] [DIR]   write the level maps 1..720 and \"classic\" into DIR\n"
    "                                       (default: assets/Maps); H from 0 to 1.2 makes\n"
    "                                       every level at that hardness\n"
    "       levelgen --describe             print each level's kind and features\n";

int Refuse(const std::string& why) {
  std::fprintf(stderr, "levelgen: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = PELMORA_SOURCE_ASSETS "/Maps";
  bool dirGiven = false;
  double hardness = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--describe") {
      for (int level = 1; level <= levels::kLevelCount; ++level)
        std::printf("%s\n", levels::Describe(level, levels::GenerateLevel(level)).c_str());
      return 0;
    }
    if (a == "--hardness") {
      if (i + 1 >= argc) return Refuse("--hardness needs a number from 0 to 1.2");
      char* end = nullptr;
      const char* text = argv[++i];
      hardness = std::strtod(text, &end);
      if (end == text || *end || !(hardness >= 0 && hardness <= 1.2))
        return Refuse(std::string("--hardness ") + text + ": not a number from 0 to 1.2");
    } else if (!a.empty() && a[0] == '-') {
      return Refuse("unknown option " + a);
    } else if (dirGiven) {
      return Refuse("one folder only, not both " + dir + " and " + a);
    } else {
      dir = a;
      dirGiven = true;
    }
  }
  std::string error;
  int n = 0;
  if (hardness < 0) {
    n = levels::WriteAll(dir, &error);
  } else {
    std::filesystem::create_directories(dir);
    for (int level = 1; level <= levels::kLevelCount; ++level) {
      std::ofstream out(std::filesystem::path(dir) / std::to_string(level), std::ios::binary);
      out << levels::Format(levels::GenerateWithHardness(level, hardness));
      n += static_cast<bool>(out);
    }
    std::ofstream classic(std::filesystem::path(dir) / "classic", std::ios::binary);
    classic << levels::Format(levels::ClassicMap());
    n += static_cast<bool>(classic);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "levelgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("levelgen: %d maps written to %s\n", n, dir.c_str());
  return 0;
}
