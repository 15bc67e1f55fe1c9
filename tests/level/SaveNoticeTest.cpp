// The win panel tells the player when the progress could not be saved, and
// stops telling once a later save reached the disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "../WithoutRoot.h"
#include "../match/MatchScene.h"
#include "engine/UI.h"
#include "progress/ProgressSave.h"

namespace {

using matchtest::MatchScene;
namespace fs = std::filesystem;

TEST(SaveNotice, TheWinPanelShowsItWhileTheProgressIsOnlyInMemory) {
  auto dir = testutil::FreshTestDir("pelmora-notice");
  fs::create_directories(dir / "data");
  std::string result = testutil::WithoutRoot(dir, [&] {
    std::string f;
    auto check = [&](bool ok, const std::string& what) {
      if (!ok) f += (f.empty() ? "" : "; ") + what;
    };
    MatchScene s(matchtest::Background());
    engine::PlayerPrefs::Open((dir / "data").string());
    fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
    Timer::timer->Win();
    s.Frames(8 * 60 + 1);
    check(Timer::timer->WinUI && Timer::timer->WinUI->activeInHierarchy(), "no win panel");
    auto notice = [&]() -> engine::GameObject* {
      engine::GameObject* found = nullptr;
      s.world().ForEach<engine::Text>([&](engine::Text& t) {
        if (t.text == ProgressSave::NOTICE) found = t.gameObject();
      });
      return found;
    };
    // the win panel saved as it opened, into a folder it cannot write
    check(ProgressSave::NotSaved(), "the failed save was taken for a success");
    check(notice() && notice()->activeInHierarchy(), "the notice does not show");
    check(!ProgressSave::SaveAfterWin(), "a second save reported success");
    s.Frames(1);
    check(notice() && notice()->activeInHierarchy(), "the notice went away while still unsaved");
    fs::permissions(dir / "data", fs::perms::owner_all);
    check(engine::PlayerPrefs::Save(), "the retry failed");
    s.Frames(1);
    check(notice() && !notice()->activeInHierarchy(), "the notice stays after the save");
    engine::PlayerPrefs::Close();
    return f;
  });
  EXPECT_EQ(result, "");
  fs::remove_all(dir);
}

}  // namespace
