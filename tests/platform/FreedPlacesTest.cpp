// What the pictures and texts give up is told once to whoever draws from
// them: an evicted text's place on its page, a picture trimmed whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../TestDir.h"
#include "engine/Resources.h"
#include "platform/Graphics.h"

namespace {

namespace fs = std::filesystem;

TEST(FreedPlaces, AnEvictedTextAndATrimmedPictureAreToldOnce) {
  fs::path dir = testutil::FreshTestDir("pelmora-freed");
  fs::create_directories(dir / "art");
  // The stream is a temporary that closes at the end of this statement, so the picture is fully
  // written before Svg loads it.
  std::ofstream(dir / "art" / "dot.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
         "<circle cx='5' cy='5' r='4' fill='#ff0000'/></svg>";
  // The assets directory is shared by the whole process, so it is kept here and put back at the
  // end for the tests that follow.
  std::string oldAssets = engine::Resources::assetsDirectory();
  engine::Resources::SetAssetsDirectory(dir.string());
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr);
  {
    // The inner block ends the life of g before the renderer it draws with is destroyed.
    platform::Graphics g(r);
    g.BeginFrame(1);
    const platform::CachedTexture* dot = g.Svg("art/dot.svg", 20, 20);
    ASSERT_NE(dot, nullptr);
    // The texture and, below, the text's place are copied out now, because the cached entries may
    // no longer be valid once they are given up.
    SDL_Texture* dotTexture = dot->texture;
    const platform::CachedTexture* text =
        g.fontsAvailable() ? g.Text("1234", 20, false, 0, platform::Graphics::Align::Left)
                           : nullptr;
    SDL_Texture* page = text ? text->texture : nullptr;
    SDL_Rect place = text ? text->src : SDL_Rect{0, 0, 0, 0};
    EXPECT_TRUE(g.TakeFreed().empty()) << "nothing given up yet";

    // Last used in frame 1, the text is 419 frames old here. The picture is just as old, yet the
    // single entry expected below is the text's: a new frame alone does not give up the picture.
    g.BeginFrame(420);  // the text unused for seven seconds
    auto freed = g.TakeFreed();
    if (page) {
      ASSERT_EQ(freed.size(), 1u);
      EXPECT_EQ(freed[0].texture, page);
      EXPECT_TRUE(SDL_RectEquals(&freed[0].rect, &place)) << "its place on the page";
    }
    EXPECT_TRUE(g.TakeFreed().empty()) << "told once";

    g.Trim(400);  // the picture not used since frame 400
    freed = g.TakeFreed();
    ASSERT_EQ(freed.size(), 1u);
    // The pointer serves only as an identity to compare; the trimmed texture must not be drawn
    // from any more.
    EXPECT_EQ(freed[0].texture, dotTexture);
    SDL_Rect whole{0, 0, 20, 20};
    EXPECT_TRUE(SDL_HasIntersection(&freed[0].rect, &whole)) << "the whole texture";
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  engine::Resources::SetAssetsDirectory(oldAssets);
  // With an error code, a failed removal does not throw out of the test.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
