// The three music tracks as SDL_mixer decodes them: each lasts a minute or
// more, is not silent, and loops without a click (the step from its last
// sample to its first is no larger than the music's own steps).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Resources.h"
#include "platform/MixerAudio.h"
#include "shell/MusicController.h"

namespace {

// The step from the last sample to the first, and the step that 99 in 100 of
// the loop's own steps stay under (first channel of interleaved samples).
struct Seam {
  int jump, typical;
};
Seam LoopSeam(const int16_t* s, size_t frames, size_t channels) {
  std::vector<int> steps;
  steps.reserve(frames);
  for (size_t i = 1; i < frames; ++i)
    steps.push_back(std::abs(s[i * channels] - s[(i - 1) * channels]));
  const auto k = static_cast<long>(steps.size() * 99 / 100);
  std::nth_element(steps.begin(), steps.begin() + k, steps.end());
  return {std::abs(s[0] - s[(frames - 1) * channels]), steps[static_cast<size_t>(k)]};
}

TEST(MusicTracksTest, TheSeamCheckSeesAClick) {
  // a sine of whole periods loops cleanly; cut off mid-period it clicks
  auto sine = [](size_t frames, double period) {
    std::vector<int16_t> v(frames);
    for (size_t i = 0; i < frames; ++i)
      v[i] = static_cast<int16_t>(12000 *
                                  std::sin(6.283185307179586 * static_cast<double>(i) / period));
    return v;
  };
  const auto clean = sine(441 * 40, 441);
  const auto cut = sine(441 * 40 + 110, 441);
  const Seam a = LoopSeam(clean.data(), clean.size(), 1);
  const Seam b = LoopSeam(cut.data(), cut.size(), 1);
  EXPECT_LE(a.jump, a.typical);
  EXPECT_GT(b.jump, b.typical);
}

TEST(MusicTracksTest, EachTrackLastsAMinuteAndLoopsWithoutAClick) {
  platform::MixerAudio mixer;
  ASSERT_TRUE(mixer.Open(true));
  int freq = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
  ASSERT_EQ(format, AUDIO_S16SYS);
  for (const auto& file : MusicController::DefaultFiles()) {
    Mix_Chunk* chunk = Mix_LoadWAV(engine::Resources::Path(file).c_str());
    ASSERT_TRUE(chunk) << file << ": " << Mix_GetError();
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / (2u * static_cast<size_t>(channels));
    const double seconds = static_cast<double>(frames) / freq;
    EXPECT_GE(seconds, 60.0) << file;

    const auto ch = static_cast<size_t>(channels);
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += static_cast<double>(s[i * ch]) * s[i * ch];
    const double rms = std::sqrt(sum / static_cast<double>(frames)) / 32768.0;
    EXPECT_GT(rms, 0.03) << file;
    const Seam seam = LoopSeam(s, frames, ch);
    EXPECT_LE(seam.jump, seam.typical) << file << ": the loop point jumps by " << seam.jump;
    Mix_FreeChunk(chunk);
  }
}

}  // namespace
