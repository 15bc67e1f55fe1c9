// The sizes texts were shrunk to, kept beside the kept pictures: a later
// start fits the same texts to the same sizes without laying them out again,
// a box a fraction different is measured afresh, and a file written for
// other fonts or damaged is not believed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../TestDir.h"
#include "platform/Graphics.h"
#include "platform/TextFitStore.h"

namespace {

namespace fs = std::filesystem;
using platform::TextFitStore;

// A headline too long for its box at the size asked: shrunk several sizes.
const std::string kHeadline = "Three stars at 80000 points";

class TextFitStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-fits");
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    fs::remove_all(dir_);
  }
  // One start: the fits of the headline in a box 60 high and `boxW` wide and
  // of a word that fits as asked; how many sizes were measured.
  struct Start {
    int headline = 0, word = 0;
    int64_t measured = 0;
  };
  Start Run(bool keep, float boxW = 200) {
    Start s;
    platform::Graphics g(renderer_);
    if (!g.fontsAvailable()) return s;
    if (keep) g.KeepRastersIn(dir_.string());
    s.headline = g.FitTextPx(kHeadline, 40, true, true, boxW, 60, 1, 1);
    s.word = g.FitTextPx("Play", 30, false, false, 200, 60, 1, 1);
    s.measured = g.fitSizesMeasured();
    return s;
  }
  fs::path File() const { return dir_ / "text-fits.txt"; }

  fs::path dir_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextFitStoreTest, ALaterStartFitsTheSameTextsWithoutMeasuringThem) {
  const Start plain = Run(false);
  if (plain.measured == 0) GTEST_SKIP() << "no font";
  ASSERT_LT(plain.headline, 40);  // the fixture shrinks
  EXPECT_EQ(plain.word, 30);

  const Start first = Run(true);
  EXPECT_EQ(first.measured, plain.measured);
  EXPECT_TRUE(fs::exists(File()));
  const Start later = Run(true);
  EXPECT_EQ(later.measured, 0);
  EXPECT_EQ(later.headline, plain.headline);
  EXPECT_EQ(later.word, plain.word);

  // a box half a pixel wider is another question (its text sits elsewhere)
  const Start wider = Run(true, 200.5f);
  EXPECT_GT(wider.measured, 0);
  EXPECT_EQ(wider.headline, Run(false, 200.5f).headline);
}

TEST_F(TextFitStoreTest, AFileForOtherFontsOrDamagedIsMeasuredAgainAndWrittenOver) {
  const Start plain = Run(false);
  if (plain.measured == 0) GTEST_SKIP() << "no font";
  Run(true);
  const std::string ours = testutil::ReadAll(File());
  const std::string header = ours.substr(0, ours.find('\n') + 1);
  const std::string entries = ours.substr(header.size());
  ASSERT_FALSE(entries.empty());
  const struct {
    const char* what;
    std::string text;
  } kCases[] = {
      {"other fonts", "pelmora text fits 1 0123456789abcdef\n" + entries},
      {"an older way of fitting", "pelmora text fits 0" + header.substr(19) + entries},
      {"no header", entries},
      {"sizes that are no sizes", header +
                                      [&] {
                                        std::string bad = entries;
                                        for (size_t at = 0;
                                             (at = bad.find(' ', at)) != std::string::npos; ++at)
                                          bad.replace(at + 1, bad.find('\n', at) - at - 1, "x9");
                                        return bad;
                                      }()},
      {"cut short", header + entries.substr(0, 10)},
      {"not text", std::string("\0\1\2\3", 4)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << c.text;
    const Start again = Run(true);
    EXPECT_GT(again.measured, 0);
    EXPECT_EQ(again.headline, plain.headline);
    EXPECT_EQ(again.word, plain.word);
    EXPECT_EQ(testutil::ReadAll(File()).substr(0, header.size()), header);
  }
}

TEST(TextFitStoreKeys, FontsAndTheirLibrariesNameTheFile) {
  EXPECT_EQ(TextFitStore::FontsKey("regular", "bold"), TextFitStore::FontsKey("regular", "bold"));
  EXPECT_NE(TextFitStore::FontsKey("regular", "bold"), TextFitStore::FontsKey("regular", "bolder"));
  EXPECT_NE(TextFitStore::FontsKey("regular", "bold"), TextFitStore::FontsKey("bold", "regular"));
}

}  // namespace
