// The home screen says when this game does not save: asked not to, another
// game holds the data folder, or the save file may not be read. A game that
// saves shows nothing.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "SceneFixture.h"
#include "engine/UI.h"

namespace {

class SavingOffNotice : public SceneFixture {
 protected:
  std::string Shown() {
    Load("HomeScene");
    Frames(2);
    auto* o = engine::World::current()->FindObject("SavingOffNotice");
    if (!o) return "";
    auto* t = o->child(0) ? o->child(0)->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(no text)";
  }
};

TEST_F(SavingOffNotice, NothingWhileTheGameSaves) {
  EXPECT_EQ(Shown(), "");
}

TEST_F(SavingOffNotice, NoSaveAskedFor) {
  engine::PlayerPrefs::Open(dir().string(), false);
  EXPECT_EQ(Shown(), "Progress is not saved");
}

TEST_F(SavingOffNotice, AnotherGameHoldsTheFolder) {
  engine::PlayerPrefs::Close();
  const std::string other = dir().string() + "-other";
  std::filesystem::create_directories(other);
  engine::PlayerPrefs::Open(other);  // this game's lock moves away from dir()
  int held = ::open((dir() / "prefs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // another game's
  engine::PlayerPrefs::Open(dir().string());
  EXPECT_EQ(Shown(), "Progress is not saved: another game uses it");
  ::close(held);
  std::filesystem::remove_all(other);
}

}  // namespace
