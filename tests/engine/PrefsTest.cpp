// The preference store: kinds kept apart, escaping, damage and crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../TestDir.h"
#include "../WithoutRoot.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

using engine::PlayerPrefs;

namespace {

// Puts the preference store through reopening, damaged files, a killed process and a folder it may
// not write to. PlayerPrefs is one shared store, so the fixture opens it on a fresh folder for
// each test and closes it before deleting that folder. A change lives in memory until Save or the
// end of a world step writes it, and several tests reopen the store to see what really reached the
// file. The permission tests run their body through WithoutRoot and bring the outcome back as
// text, where empty means that every check held.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testutil::FreshTestDir("pelmora-prefs");
    PlayerPrefs::Open(dir.string());
  }
  void TearDown() override {
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  // Values read after this come from the file. Some callers set a value and reopen without Save,
  // so pending changes must be written on the way.
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.string());
  }
  std::filesystem::path dir;
};

TEST_F(PrefsTest, ValuesSurviveAReopenWithTheirKindsKeptApart) {
  // The file holds one entry per line, so an unescaped newline would break an entry in two. The
  // space after \x01 ends the hex escape; without it the "e" of "end" would become part of the
  // number.
  const std::string awkward = "line one\nline\ttwo \\ back\\slash \x01 end\r\n é ✓";
  PlayerPrefs::SetInt("one", 1);
  PlayerPrefs::SetFloat("volume", 0.75f);
  PlayerPrefs::SetString("DATA", awkward);
  PlayerPrefs::SetString("key with spaces\n", "v");
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("one"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("DATA"), awkward);
  EXPECT_EQ(PlayerPrefs::GetString("key with spaces\n"), "v");
  // another kind reads as the default
  EXPECT_EQ(PlayerPrefs::GetInt("DATA", -5), -5);
  EXPECT_EQ(PlayerPrefs::GetString("one", "none"), "none");
  EXPECT_TRUE(PlayerPrefs::HasKey("one"));
  // The deletion has to reach the file too, or the key would come back on reopening.
  PlayerPrefs::DeleteKey("one");
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("one"));
  EXPECT_EQ(PlayerPrefs::GetInt("one", 42), 42);
}

TEST_F(PrefsTest, ChangesReachDiskByTheEndOfTheFrame) {
  engine::World w;
  PlayerPrefs::SetInt("LevelComplete", 3);
  // Setting a value alone does not create the file; the step below does.
  EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::filePath()));
  w.Step(1.0f / 60);
  std::ifstream in(PlayerPrefs::filePath());
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("LevelComplete 3"), std::string::npos);
}

TEST_F(PrefsTest, DamagedFilesAreMovedAsideAndTheGameStartsFromDefaults) {
  // An empty file, an unknown header, a file without its end line and one whose end line is not
  // accepted.
  const std::string damages[] = {"", "garbage", "pelmora-prefs 1\ni one 1\n",
                                 "pelmora-prefs 1\ni one 1\nend 1 0000000000000000\n"};
  for (const auto& bad : damages) {
    // The store is closed before its folder is wiped. Wiping also removes the previous round's
    // .damaged file, which would otherwise satisfy the check below.
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "prefs.txt") << bad; }
    engine::LogCapture cap;
    PlayerPrefs::Open(dir.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("one")) << bad;
    ASSERT_EQ(cap.lines().size(), 1u) << bad;
    EXPECT_NE(cap.lines()[0].find("is damaged"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.txt.damaged")) << bad;
    PlayerPrefs::SetInt("one", 2);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("one"), 2);
  }
}

TEST_F(PrefsTest, ASaveKilledMidwayLeavesTheOldOrTheNewValue) {
  // This value is saved before the fork, so a complete file exists whenever the kill lands. The
  // size makes each save long enough to be interrupted.
  PlayerPrefs::SetString("DATA", std::string(200000, 'a'));
  PlayerPrefs::Save();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    // The child never leaves this loop by itself, so it cannot run on into the rest of the test.
    // Consecutive saves use different letters, which makes a mixture of two saves visible.
    for (int i = 0;; ++i) {
      PlayerPrefs::SetString("DATA", std::string(200000, static_cast<char>('b' + i % 20)));
      PlayerPrefs::Save();
      // The byte goes out after the fourth save, so the parent kills a child that is known to be
      // saving. _exit skips the exit handlers inherited from the parent.
      if (i == 3) {
        char c = 1;
        if (::write(ready[1], &c, 1) != 1) _exit(3);
      }
    }
  }
  ::close(ready[1]);
  char c;
  // Waits for the child's byte. The parent has closed its own write end, so if the child dies
  // early the read returns 0 and the test fails instead of hanging.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::kill(child, SIGKILL);
  // The child must be gone before the store is reopened, so that nothing writes to the file any
  // more.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  engine::LogCapture cap;
  Reopen();
  EXPECT_TRUE(cap.lines().empty());  // not damaged
  std::string v = PlayerPrefs::GetString("DATA");
  ASSERT_EQ(v.size(), 200000u);
  EXPECT_EQ(v.find_first_not_of(v[0]), std::string::npos);  // one value, never a mix
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file fails the comparisons
// below instead of throwing.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Collects what went wrong in an unprivileged run, where gtest cannot report.
struct Faults {
  // Failures are joined with "; ", and an empty text means that none occurred.
  std::string text;
  void Check(bool ok, const std::string& what) {
    if (!ok) text += (text.empty() ? "" : "; ") + what;
  }
};

TEST_F(PrefsTest, AReadOnlyFolderFailsTheSaveKeepsTheChangesAndTheNextSaveWritesThem) {
  // Root ignores permission bits, so as root the read-only folder would still accept the save.
  std::string result = testutil::WithoutRoot(dir, [&] {
    Faults f;
    const std::string path = PlayerPrefs::filePath();
    // Without the write permission no file can be created in or renamed within the folder, though
    // existing ones can still be read.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    engine::LogCapture log;
    PlayerPrefs::SetInt("LevelComplete", 5);
    f.Check(!PlayerPrefs::Save(), "the save reported success");
    f.Check(log.Count("Preferences could not be written to " + path + " (cannot create " + path +
                      ".tmp: permission denied); the changes are kept for the next save") == 1,
            "no clear line for the failed save");
    f.Check(PlayerPrefs::GetInt("LevelComplete") == 5, "the change was lost in memory");
    f.Check(PlayerPrefs::HasUnsavedChanges(), "the change no longer counts as unsaved");
    engine::World w;
    // A failed save must not be retried each frame, or the log would fill with the same line.
    for (int i = 0; i < 3; ++i) w.Step(1.0f / 60);
    f.Check(log.lines().size() == 1, "the frames after the failure tried (and logged) again");
    fs::permissions(dir, fs::perms::owner_all);
    // Even with the folder writable again, a step alone does not retry; it takes a new change or
    // an explicit Save.
    w.Step(1.0f / 60);
    f.Check(!fs::exists(path), "written without a new change or a save");
    PlayerPrefs::SetInt("MUSIC", 1);  // the next change saves everything
    w.Step(1.0f / 60);
    f.Check(!PlayerPrefs::HasUnsavedChanges(), "the next save did not succeed");
    std::string text = Slurp(path);
    f.Check(text.find("i LevelComplete 5\n") != std::string::npos &&
                text.find("i MUSIC 1\n") != std::string::npos,
            "the file lacks the kept change: " + text);
    return f.text;
  });
  EXPECT_EQ(result, "");
}

TEST_F(PrefsTest, ADamagedFileThatCannotBeMovedIsSaidSoAndIsNeverSavedOver) {
  // The store opened by SetUp is closed first, so that the Open below meets the garbage file.
  PlayerPrefs::Close();
  { std::ofstream(dir / "prefs.txt") << "garbage"; }
  std::string result = testutil::WithoutRoot(dir, [&] {
    Faults f;
    const std::string path = (dir / "prefs.txt").string();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    engine::LogCapture log;
    PlayerPrefs::Open(dir.string());
    f.Check(log.Count("Preferences file " + path +
                      " is damaged (unknown header); it could not be moved aside (permission "
                      "denied) and is left as it is; started from defaults") == 1,
            "the open did not say the file stayed");
    f.Check(!log.ContainsPrefix("Preferences file " + path + " is damaged (unknown header); moved"),
            "reported as moved although it was not");
    PlayerPrefs::SetInt("one", 1);
    // Saving now would replace the only copy of the damaged text, so the save must fail and leave
    // the file alone.
    f.Check(!PlayerPrefs::Save(), "a save in the read-only folder reported success");
    f.Check(Slurp(path) == "garbage", "the damaged file changed");
    fs::permissions(dir, fs::perms::owner_all);
    // This save first moves the damaged file aside, which is possible now, and then writes the new
    // values.
    f.Check(PlayerPrefs::Save(), "the save failed once the folder was writable");
    f.Check(log.Contains("Preferences file " + path + " moved to " + path + ".damaged"),
            "the late move was not logged");
    f.Check(Slurp(path + ".damaged") == "garbage", "the damaged text was not kept aside");
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.string());
    f.Check(PlayerPrefs::GetInt("one") == 1, "the new value did not reach the file");
    return f.text;
  });
  EXPECT_EQ(result, "");
}

TEST_F(PrefsTest, AnUnfinishedSavesTemporaryFileIsRemovedOnOpen) {
  PlayerPrefs::SetInt("one", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();
  { std::ofstream(dir / "prefs.txt.tmp") << "pelmora-prefs 1\ni one 2\n"; }  // cut short
  engine::LogCapture log;
  PlayerPrefs::Open(dir.string());
  // The saved file says 1 and the leftover says 2, so reading 1 proves that the leftover was
  // dropped and not taken over.
  EXPECT_FALSE(fs::exists(dir / "prefs.txt.tmp"));
  EXPECT_EQ(PlayerPrefs::GetInt("one"), 1);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
