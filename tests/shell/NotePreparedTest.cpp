// The note a link or a share puts up ("Opened in your browser", "Could not
// open a browser — link copied", "Link copied") is prepared with the scenes
// that can show it: shown late in the scene, it makes no texture.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "platform/SdlPresenter.h"
#include "shell/OutsideLink.h"

namespace {

class NotePrepared : public SceneFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotePrepared, ANoteShownLateMakesNoTexture) {
  platform::SdlPresenter presenter(true, 540, 900);
  ASSERT_TRUE(presenter.ok());
  if (!presenter.graphics().fontsAvailable()) GTEST_SKIP() << "no font on this machine";
  w().onRender = [&] { presenter.Render(w()); };
  Load(GetParam());
  Frames(120);  // drawn and prepared
  for (const char* text :
       {shell::kLinkOpenedNote, shell::kLinkCopiedNote, shell::kShareCopiedNote}) {
    shell::ShowNote("LinkNote", text);
    Frames(10);
    engine::GameObject* note = w().FindObject("LinkNote");
    EXPECT_TRUE(note && note->activeInHierarchy()) << GetParam() << ": \"" << text << "\"";
  }
  EXPECT_EQ(presenter.texturesMadeLate(), 0) << GetParam() << ": " << presenter.Stats();
  w().onRender = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Scenes, NotePrepared,
                         ::testing::Values("HomeScene", "MapScene", "PlayScene"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
