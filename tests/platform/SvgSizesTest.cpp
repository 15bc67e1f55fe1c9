// A picture keeps its shape when rasterised to fit a size: sizes asked that
// fit to the same raster share one texture, and the second one is not
// rasterised at all when the file tells the picture's own size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../TestDir.h"
#include "engine/Resources.h"
#include "platform/Graphics.h"

namespace {

namespace fs = std::filesystem;

class SvgSizesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-svg-sizes");
    fs::create_directories(dir_ / "art");
    Write("panel.svg", "width='400' height='460' viewBox='0 0 400 460'");
    Write("flash.svg", "width=\"100px\" height=\"160px\" viewBox=\"0 0 100 160\"");
    Write("percent.svg", "width='100%' height='100%' viewBox='0 0 400 460'");
    // a size no float holds reads as inf: no size, not a nan raster size
    Write("huge.svg", "width='9999999999999999999999999999999999999999' height='10'");
    oldAssets_ = engine::Resources::assetsDirectory();
    engine::Resources::SetAssetsDirectory(dir_.string());
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    engine::Resources::SetAssetsDirectory(oldAssets_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Write(const char* name, const char* size) {
    std::ofstream(dir_ / "art" / name)
        << "<svg xmlns='http://www.w3.org/2000/svg' " << size
        << "><rect x='8' y='8' width='384' height='440' rx='30' fill='#4a2aa6' "
           "stroke='#ffc83a' stroke-width='6'/></svg>";
  }
  fs::path dir_;
  std::string oldAssets_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SvgSizesTest, TheFilesOwnSizeIsReadOnlyFromPlainNumbers) {
  struct Case {
    const char* file;
    float w, h;
  };
  const Case cases[] = {{"panel.svg", 400, 460},
                        {"flash.svg", 100, 160},
                        {"percent.svg", 0, 0},
                        {"none.svg", 0, 0},
                        {"huge.svg", 0, 0}};
  for (const Case& c : cases) {
    auto [w, h] = platform::FileSvgSize((dir_ / "art" / c.file).string());
    EXPECT_EQ(w, c.w) << c.file;
    EXPECT_EQ(h, c.h) << c.file;
  }
}

// The size foretold is the size the loader gives, to the pixel (sizes whose
// scale lands just above a whole number are rounded up by the loader too).
TEST_F(SvgSizesTest, TheFittedSizeIsTheLoadersOwn) {
  platform::Graphics g(renderer_);
  g.BeginFrame(1);
  const std::pair<int, int> asked[] = {{405, 529}, {383, 450}, {401, 461}, {545, 909},
                                       {100, 100}, {333, 777}, {7, 900},   {900, 7}};
  for (const char* file : {"panel.svg", "flash.svg"}) {
    auto [iw, ih] = platform::FileSvgSize((dir_ / "art" / file).string());
    for (auto [w, h] : asked) {
      const platform::CachedTexture* t = g.Svg(std::string("art/") + file, w, h);
      ASSERT_NE(t, nullptr);
      auto [fw, fh] = platform::FittedSvgSize(iw, ih, w, h);
      EXPECT_EQ(t->w, fw) << file << " at " << w << "x" << h;
      EXPECT_EQ(t->h, fh) << file << " at " << w << "x" << h;
    }
  }
}

TEST_F(SvgSizesTest, SizesThatFitToOneRasterShareItAndAreRasterisedOnce) {
  struct Case {
    const char* file;
    std::pair<int, int> first, second;
    bool same;
    int rasterised;
  };
  const Case cases[] = {
      {"panel.svg", {405, 529}, {405, 473}, true, 1},    // both 406 x 466
      {"panel.svg", {383, 450}, {383, 484}, true, 1},    // both 383 x 441
      {"panel.svg", {405, 529}, {383, 450}, false, 2},   // two sizes
      {"percent.svg", {405, 529}, {405, 473}, true, 2},  // own size unknown: found out after
  };
  for (const Case& c : cases) {
    platform::Graphics g(renderer_);
    g.BeginFrame(1);
    std::string path = std::string("art/") + c.file;
    const platform::CachedTexture* a = g.Svg(path, c.first.first, c.first.second);
    const platform::CachedTexture* b = g.Svg(path, c.second.first, c.second.second);
    ASSERT_TRUE(a && b) << c.file;
    EXPECT_EQ(a->texture == b->texture, c.same) << c.file;
    EXPECT_EQ(g.svgsRasterised(), c.rasterised) << c.file;
    EXPECT_EQ(g.texturesMade(), c.same ? 1 : 2) << c.file;
  }
}

}  // namespace
