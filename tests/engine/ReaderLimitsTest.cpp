// Every reader of outside files against what a wrong path can point at: a
// device without end, a pipe without writer, a directory, a file far too big,
// a file it may not read. Each refuses with one line naming the file and the
// reason, without blocking or exhausting memory, and the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../TestDir.h"
#include "../WithoutRoot.h"
#include "board/GribManager.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlayScene.h"
#include "scenes/PlaySetup.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::kMapFileLimit;
using engine::platform::kPrefsFileLimit;
using engine::platform::kScriptFileLimit;

// Pairs each of four readers with each of five unusable files, twenty runs in all. For every pair
// the loop makes a fresh folder, lets BadFile::make put the bad file where the reader looks for
// it, and hands the words from BadFile::reason to Reader::check, which drives the reader and
// returns an empty string or what went wrong. The assets folder, the next play setup and the
// preference store outlive a single check, so a check that changes one resets or closes it before
// returning. A second test reads files up to exactly the limit.
struct BadFile {
  const char* what;
  std::function<void(const fs::path&, size_t limit)> make;
  std::function<std::string(size_t limit)> reason;
};

const BadFile kBadFiles[] = {
    {"/dev/zero", [](const fs::path& p, size_t) { fs::create_symlink("/dev/zero", p); },
     [](size_t) { return std::string("is not a regular file"); }},
    {"a pipe", [](const fs::path& p, size_t) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
     [](size_t) { return std::string("is not a regular file"); }},
    {"a directory", [](const fs::path& p, size_t) { fs::create_directories(p / "inside"); },
     [](size_t) { return std::string("is a directory"); }},
    {"one byte too many",
     [](const fs::path& p, size_t limit) {
       // The stream is a temporary that closes at the end of this statement, so the file exists
       // and is written before it is resized to one byte past the limit.
       std::ofstream(p) << "1";
       fs::resize_file(p, limit + 1);  // sparse: costs no disk
     },
     [](size_t limit) { return "is larger than " + engine::platform::SizeText(limit); }},
    {"no read permission",
     [](const fs::path& p, size_t) {
       std::ofstream(p) << "1\n";
       // Set last, because the write above needs a file it may still open.
       fs::permissions(p, fs::perms::none);
     },
     [](size_t) { return std::string("cannot be read: permission denied"); }},
};

struct Reader {
  const char* what;
  size_t limit;
  const char* file;  // where the bad file goes, under the test folder
  // Reads through the game's own path; returns "" or what went wrong.
  std::function<std::string(const fs::path& dir, const std::string& reason)> check;
};

// Wants the line exactly once, so a missing line and a repeated one both fail. The whole log goes
// into the answer, which the test prints on a mismatch.
std::string Expect(const engine::LogCapture& log, const std::string& line) {
  if (log.Count(line) == 1) return "";
  std::string got;
  for (const auto& l : log.lines()) got += "\n  " + l;
  return "wanted the line '" + line + "' once; the log:" + got;
}

const Reader kReaders[] = {
    {"the level map reader", kMapFileLimit, "assets/Maps/7",
     [](const fs::path& dir, const std::string& reason) {
       std::string old = engine::Resources::assetsDirectory();
       engine::Resources::SetAssetsDirectory((dir / "assets").string());
       engine::LogCapture log;
       GribManager reader;
       bool read = reader.MapReader("7").has_value();
       // Put back before either return, so a failed check does not leave later readers looking in
       // this test's folder.
       engine::Resources::SetAssetsDirectory(old);
       if (read) return std::string("a map was read");
       return Expect(log, "Map 7: the file Maps/7 " + reason);
     }},
    {"the jewel layout reader", kMapFileLimit, "layout.jewels",
     [](const fs::path& dir, const std::string& reason) {
       scenes::NextPlaySetup().jewelsFile = (dir / "layout.jewels").string();
       engine::LogCapture log;
       engine::World w;
       std::string plain;
       // Nine rows of seven cells: k = 6, 13 and so on up to 62 end a row with a newline, the
       // others are followed by a tab.
       for (int k = 0; k < 63; ++k) plain += k % 7 == 6 ? "1\n" : "1\t";
       bool played = scenes::LoadPlaySceneForTest(w, plain, "", PLayerInfo::MODE_LEVEL, 4);
       scenes::NextPlaySetup().jewelsFile.clear();
       if (!played) return std::string("the play scene did not start");
       return Expect(log, "Jewel layout " + (dir / "layout.jewels").string() + " " + reason +
                              "; the board is filled at random");
     }},
    {"the input script reader", kScriptFileLimit, "play.input",
     [](const fs::path& dir, const std::string& reason) {
       std::string error;
       std::string path = (dir / "play.input").string();
       if (engine::InputScript::Load(path, &error)) return std::string("a script was read");
       return error == path + " " + reason ? "" : "the error was '" + error + "'";
     }},
    {"the preference reader", kPrefsFileLimit, "data/prefs.txt",
     [](const fs::path& dir, const std::string& reason) {
       std::string path = (dir / "data" / "prefs.txt").string();
       engine::LogCapture log;
       engine::PlayerPrefs::Open((dir / "data").string());
       // True when the reason starts with these words, which among the five bad files only the one
       // without read permission gives.
       if (reason.rfind("cannot be read", 0) == 0) {
         // not damaged, only closed to us: left in place, and nothing saved over it
         std::string fault = Expect(log, "Preferences file " + path + " " + reason +
                                             "; it is left as it is and this game runs without "
                                             "saving its progress");
         engine::PlayerPrefs::SetInt("LevelComplete", 2);
         // From here each step runs only while fault is empty, so the first thing that went wrong
         // is the one reported.
         if (fault.empty() && engine::PlayerPrefs::Save()) fault = "a save was written";
         if (fault.empty() && engine::PlayerPrefs::SavingOff().empty()) fault = "saving is on";
         if (fault.empty() && !engine::PlayerPrefs::Close()) fault = "the close reported a fault";
         if (fault.empty() && (!fs::exists(path) || fs::exists(path + ".damaged")))
           fault = "the file was moved";
         // An earlier fault skips the Close in the chain above, so this one keeps the store from
         // staying open for the next reader; on a good run it is a second call.
         engine::PlayerPrefs::Close();
         return fault;
       }
       std::string fault =
           Expect(log, "Preferences file " + path + " " + reason + "; moved it to " + path +
                           ".damaged and started from defaults");
       // the game goes on and saves; what was there is kept aside
       engine::PlayerPrefs::SetInt("LevelComplete", 2);
       if (fault.empty() && !engine::PlayerPrefs::Save()) fault = "the next save failed";
       engine::PlayerPrefs::Close();
       // symlink_status looks at the kept entry itself: in the /dev/zero case that is a link, and
       // a plain exists on the path would answer for the device behind it.
       if (fault.empty() && !fs::exists(fs::symlink_status(path + ".damaged")))
         fault = "nothing was kept aside";
       return fault;
     }},
};

TEST(ReaderLimits, EachReaderRefusesUnusableFilesWithOneLineAndTheGameGoesOn) {
  for (const auto& reader : kReaders)
    for (const auto& bad : kBadFiles) {
      auto dir = testutil::FreshTestDir("pelmora-readers");
      fs::path file = dir / reader.file;
      fs::create_directories(file.parent_path());
      bad.make(file, reader.limit);
      // Root can read a file whatever its permission bits say, so the case without read permission
      // would prove nothing when run as root.
      std::string result =
          testutil::WithoutRoot(dir, [&] { return reader.check(dir, bad.reason(reader.limit)); });
      EXPECT_EQ(result, "") << reader.what << ", " << bad.what;
      fs::remove_all(dir);
    }
}

TEST(ReaderLimits, AFileOfExactlyTheLimitIsReadWhole) {
  auto dir = testutil::FreshTestDir("pelmora-readers");
  fs::create_directories(dir);
  // Size 0 has to come back as an empty text, not as a failed read. The last size is the limit
  // itself, one byte less than the file refused as too large.
  for (size_t size : {size_t{0}, size_t{1}, kMapFileLimit}) {
    std::string text(size, 'x');
    std::ofstream(dir / "f", std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(engine::platform::ReadFile((dir / "f").string(), kMapFileLimit), text) << size;
  }
  engine::platform::ReadFault fault;
  EXPECT_FALSE(engine::platform::ReadFile((dir / "none").string(), kMapFileLimit, &fault));
  EXPECT_TRUE(fault.missing);
  EXPECT_EQ(fault.reason, "is missing");
  fs::remove_all(dir);
}

}  // namespace
