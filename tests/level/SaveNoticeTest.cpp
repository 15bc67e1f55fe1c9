// The win panel tells the player when the progress could not be saved, and
// stops telling once a later save reached the disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "../WithoutRoot.h"
#include "../match/MatchScene.h"
#include "engine/UI.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "progress/ProgressSave.h"

namespace {

using matchtest::MatchScene;
namespace fs = std::filesystem;

// Both runs take the same path and differ only in write permission, so the notice has to follow
// the save, not the win. The body collects its faults in one string, joined by "; ", and an empty
// string means the run passed.
TEST(SaveNotice, TheWinPanelShowsItWhileTheProgressIsOnlyInMemory) {
  for (bool readOnly : {false, true}) {
    auto dir = testutil::FreshTestDir("pelmora-notice");
    fs::create_directories(dir / "data");
    std::string result = testutil::WithoutRoot(dir, [&] {
      std::string f;
      auto check = [&](bool ok, const std::string& what) {
        if (!ok) f += (f.empty() ? "" : "; ") + what;
      };
      MatchScene s(matchtest::Background());
      engine::PlayerPrefs::Open((dir / "data").string());
      // Write access goes only after Open, so it is the later save that fails. Root ignores these
      // permission bits, hence WithoutRoot around the body.
      if (readOnly) fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
      Timer::timer->Win();
      s.Frames(8 * 60 + 1);  // the win panel shows and saves
      check(Timer::timer->WinUI && Timer::timer->WinUI->activeInHierarchy(), "no win panel");
      engine::GameObject* notice = nullptr;
      s.world().ForEach<engine::Text>([&](engine::Text& t) {
        if (t.text == "Progress could not be saved") notice = t.gameObject();
      });
      s.Frames(1);
      // A notice that was not found fails both runs, so the writable run cannot pass just because
      // the text changed.
      check(notice && notice->activeInHierarchy() == readOnly,
            readOnly ? "the failed save shows no notice" : "a good save shows the notice");
      // MyData counts from 0: index 3 is level 4, just won, and index 4 is level 5, which the win
      // unlocks.
      check(DataLoader::MyData.size() == 720 && DataLoader::MyData[3]->Stars > 0 &&
                !DataLoader::MyData[4]->Locked,
            "the win is not kept in memory");
      if (readOnly) {
        // The retry needs write access again, and so does remove_all at the end, which deletes
        // what lies inside this directory.
        fs::permissions(dir / "data", fs::perms::owner_all);
        check(engine::PlayerPrefs::Save(), "the retry failed");
        s.Frames(1);
        check(notice && !notice->activeInHierarchy(), "the notice stays after the save");
      }
      engine::PlayerPrefs::Close();
      engine::PlayerPrefs::Open((dir / "data").string());
      check(DataLoader::MyData[3]->Stars > 0 && engine::PlayerPrefs::GetInt("LevelComplete") == 4,
            "the win did not reach the disk");
      engine::PlayerPrefs::Close();
      return f;
    });
    EXPECT_EQ(result, "") << (readOnly ? "read-only" : "writable");
    fs::remove_all(dir);
  }
}

}  // namespace
