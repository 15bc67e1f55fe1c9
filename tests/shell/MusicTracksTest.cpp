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

    // The first channel: its loudness and its steps from one sample to the next.
    std::vector<int> steps;
    steps.reserve(frames);
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
      const int v = s[i * static_cast<size_t>(channels)];
      sum += static_cast<double>(v) * v;
      if (i > 0) steps.push_back(std::abs(v - s[(i - 1) * static_cast<size_t>(channels)]));
    }
    const double rms = std::sqrt(sum / static_cast<double>(frames)) / 32768.0;
    EXPECT_GT(rms, 0.03) << file;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                     steps.end());
    const int typical = steps[steps.size() * 99 / 100];
    const int seam = std::abs(s[0] - s[(frames - 1) * static_cast<size_t>(channels)]);
    EXPECT_LE(seam, typical) << file << ": the loop point jumps by " << seam;
    Mix_FreeChunk(chunk);
  }
}

}  // namespace
