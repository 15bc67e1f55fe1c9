// Audio sources: play, stop, overlapping one-shots, loop, mute and volume
// reaching the voices, silence without a mixer, and the SDL mixer on the
// dummy driver.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/MixerAudio.h"

using namespace engine;

namespace {

// Records what the sources ask of the mixer.
class FakeMixer final : public AudioBackend {
 public:
  struct Voice {
    std::string clip;
    float volume;
    bool loop, playing;
  };
  std::map<uint64_t, Voice> voices;
  uint64_t next = 1;
  bool paused = false;
  uint64_t Play(const AudioClip& c, float v, bool loop) override {
    voices[next] = {c.name, v, loop, true};
    return next++;
  }
  void Stop(uint64_t id) override { voices[id].playing = false; }
  bool IsPlaying(uint64_t id) const override {
    auto it = voices.find(id);
    return it != voices.end() && it->second.playing;
  }
  void SetVolume(uint64_t id, float v) override { voices[id].volume = v; }
  void SetPaused(bool p) override { paused = p; }
  int Playing() const {
    int n = 0;
    for (auto& [id, v] : voices) n += v.playing;
    return n;
  }
};

class PresentAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { Audio::SetBackend(&mixer); }
  void TearDown() override { Audio::SetBackend(nullptr); }
  FakeMixer mixer;
};

TEST_F(PresentAudioTest, OneShotsOverlapAndMuteReachesEveryVoiceAtOnce) {
  World w;
  auto* src = w.CreateObject("Sound")->AddComponent<AudioSource>();
  auto music = AudioClip::Load("sounds/music_menu.ogg");
  auto click = AudioClip::Load("sounds/click.wav");
  ASSERT_TRUE(music && click);
  EXPECT_EQ(click->name, "click");
  EXPECT_GT(click->length, 0.0f);  // read from the WAV header
  src->clip = music;
  src->loop = true;
  src->volume = 0.5f;
  src->Play();
  src->PlayOneShot(click);
  src->PlayOneShot(click, 0.5f);
  w.Step(1.0f / 60);
  EXPECT_EQ(mixer.Playing(), 3);  // the music and two clicks at once
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 2);
  EXPECT_EQ(mixer.voices[3].volume, 0.25f);

  src->mute = true;
  w.Step(1.0f / 60);
  for (auto& [id, v] : mixer.voices) EXPECT_EQ(v.volume, 0) << id;
  src->PlayOneShot(click);  // a muted source plays silently
  EXPECT_EQ(mixer.voices[4].volume, 0);
  src->mute = false;
  w.Step(1.0f / 60);
  EXPECT_EQ(mixer.voices[1].volume, 0.5f);
  EXPECT_EQ(mixer.voices[4].volume, 0.5f);

  // Play again restarts the clip without stopping the one-shots
  src->Play();
  EXPECT_FALSE(mixer.voices[1].playing);
  EXPECT_TRUE(mixer.voices[2].playing);
  EXPECT_EQ(src->playCount(), 2);
  // switching the object off silences it
  src->gameObject()->SetActive(false);
  EXPECT_EQ(mixer.Playing(), 0);
}

TEST_F(PresentAudioTest, MissingClipsAreLoggedOnceAndPlayNothing) {
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("sounds/nothing.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load("sounds/nothing.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load("../outside.wav"), nullptr);
  EXPECT_EQ(log.Count("Audio clip not found: sounds/nothing.wav"), 1);
  World w;
  auto* src = w.CreateObject("Sound")->AddComponent<AudioSource>();
  src->Play();
  src->PlayOneShot(nullptr);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(mixer.voices.empty());
}

TEST(PresentSilentAudioTest, WithoutAMixerStateIsStillObservable) {
  Audio::SetBackend(nullptr);
  ASSERT_TRUE(Audio::silent());
  World w;
  auto* src = w.CreateObject("Sound")->AddComponent<AudioSource>();
  src->clip = AudioClip::Load("sounds/click.wav");
  ASSERT_TRUE(src->clip);
  src->playOnAwake = true;
  src->gameObject()->SetActive(false);
  src->gameObject()->SetActive(true);  // plays when switched on
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->playCount(), 1);
  // a short clip ends after its length in real frames
  for (int i = 0; i < 120; ++i) w.Step(1.0f / 60);
  EXPECT_FALSE(src->isPlaying());
  src->loop = true;
  src->Play();
  for (int i = 0; i < 120; ++i) w.Step(1.0f / 60);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->PlayOneShot(src->clip);
  EXPECT_EQ(src->oneShotNames(), std::vector<std::string>{"click"});
}

TEST(PresentMixerTest, TheDummyDeviceDecodesAndPlaysRealFiles) {
  platform::MixerAudio mixer;
  ASSERT_TRUE(mixer.Open(true));
  EXPECT_EQ(mixer.driver(), "dummy");
  for (const char* path : {"sounds/click.wav", "sounds/music_level.ogg"}) {
    SCOPED_TRACE(path);
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    uint64_t v = mixer.Play(*clip, 1, true);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(mixer.IsPlaying(v));
    mixer.SetVolume(v, 0.2f);
    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
  }
  // many voices at once: the mixer grows its channels
  auto click = AudioClip::Load("sounds/click.wav");
  std::vector<uint64_t> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(mixer.Play(*click, 1, true));
  for (uint64_t v : voices) EXPECT_TRUE(mixer.IsPlaying(v));
  AudioClip broken{"sounds/none.wav", "none", 0};
  EXPECT_EQ(mixer.Play(broken, 1, false), 0u);
}

// A mixer that ends leaves the silent device open for the next one (closing
// it would wait for its thread): that one finds nothing playing or paused
// and its channels back to the first few, however the last one ended.
TEST(PresentMixerTest, TheNextMixerTakesOverTheSilentDeviceClean) {
  auto click = AudioClip::Load("sounds/click.wav");
  auto music = AudioClip::Load("sounds/music_level.ogg");
  ASSERT_TRUE(click && music);
  {
    platform::MixerAudio first;
    ASSERT_TRUE(first.Open(true));
    for (int i = 0; i < 40; ++i) first.Play(*click, 1, true);
    first.Play(*music, 1, true);
    first.SetPaused(true);
  }
  platform::MixerAudio next;
  ASSERT_TRUE(next.Open(true));
  EXPECT_EQ(next.driver(), "dummy");
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_AllocateChannels(-1), 24);
  uint64_t v = next.Play(*click, 1, false);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(next.IsPlaying(v));
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(next.streamedVoice(), 0u);
}

// The music streams from its file (one at a time: the next ends the last)
// while the sounds play on channels beside it; on the dummy driver it is
// opened (a broken file is told) but not decoded.
TEST(PresentMixerTest, MusicStreamsOneAtATimeBesideTheSounds) {
  platform::MixerAudio mixer;
  ASSERT_TRUE(mixer.Open(true));
  auto menu = AudioClip::Load("sounds/music_menu.ogg");
  auto level = AudioClip::Load("sounds/music_level.ogg");
  auto click = AudioClip::Load("sounds/click.wav");
  ASSERT_TRUE(menu && level && click);
  uint64_t first = mixer.Play(*menu, 1, true);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(mixer.streamedVoice(), first);
  uint64_t sound = mixer.Play(*click, 1, true);
  EXPECT_NE(mixer.streamedVoice(), sound) << "a sound is not streamed";
  uint64_t second = mixer.Play(*level, 0.5f, true);
  EXPECT_EQ(mixer.streamedVoice(), second);
  EXPECT_FALSE(mixer.IsPlaying(first)) << "the next music ends the last";
  EXPECT_TRUE(mixer.IsPlaying(second));
  EXPECT_FALSE(Mix_PlayingMusic()) << "music nobody hears is not decoded";
  EXPECT_TRUE(mixer.IsPlaying(sound));
  mixer.Stop(first);  // an ended music's voice stops nothing
  EXPECT_TRUE(mixer.IsPlaying(second));
  mixer.SetPaused(true);
  mixer.SetPaused(false);
  EXPECT_TRUE(mixer.IsPlaying(second));
  mixer.Stop(second);
  EXPECT_FALSE(mixer.IsPlaying(second));
  EXPECT_TRUE(mixer.IsPlaying(sound));
  uint64_t once = mixer.Play(*menu, 1, false);  // not looping: a plain clip
  EXPECT_NE(mixer.streamedVoice(), once);
  EXPECT_TRUE(mixer.IsPlaying(once));
}

}  // namespace

namespace {

// A window's mixer takes the sounds before its device opens (after the
// first frame is shown): each keeps the voice it was given, and what was
// stopped, replaced or turned down meanwhile starts as it stands then.
TEST(PresentMixerTest, SoundsAskedBeforeTheDeviceOpensStartWhenItDoes) {
  auto menu = AudioClip::Load("sounds/music_menu.ogg");
  auto level = AudioClip::Load("sounds/music_level.ogg");
  auto click = AudioClip::Load("sounds/click.wav");
  ASSERT_TRUE(menu && level && click);
  platform::MixerAudio mixer;
  mixer.OpenLater();
  EXPECT_TRUE(mixer.waiting());
  uint64_t first = mixer.Play(*menu, 1, true);
  uint64_t music = mixer.Play(*level, 1, true);  // one music at a time: the first ends
  uint64_t sound = mixer.Play(*click, 1, true);
  uint64_t stopped = mixer.Play(*click, 1, true);
  AudioClip broken{"sounds/none.wav", "none", 0};
  uint64_t missing = mixer.Play(broken, 1, true);
  for (uint64_t v : {first, music, sound, stopped, missing}) EXPECT_NE(v, 0u);
  EXPECT_EQ(std::set<uint64_t>({first, music, sound, stopped, missing}).size(), 5u);
  mixer.Stop(stopped);
  mixer.SetVolume(sound, 0.25f);
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_FALSE(mixer.IsPlaying(stopped));
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_TRUE(mixer.IsPlaying(sound));
  EXPECT_EQ(Mix_Playing(-1), 0) << "nothing plays before the device opens";

  engine::LogCapture log;
  ASSERT_TRUE(mixer.Open(true));
  EXPECT_FALSE(mixer.waiting());
  EXPECT_EQ(mixer.streamedVoice(), music);
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_TRUE(mixer.IsPlaying(sound));
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_FALSE(mixer.IsPlaying(stopped));
  EXPECT_FALSE(mixer.IsPlaying(missing));
  EXPECT_TRUE(log.ContainsPrefix("Sound could not be read: sounds/none.wav"));
  EXPECT_EQ(Mix_Playing(-1), 1) << "the one sound left";
  uint64_t later = mixer.Play(*click, 1, false);
  EXPECT_NE(later, 0u);
  EXPECT_EQ(std::set<uint64_t>({first, music, sound, stopped, missing, later}).size(), 6u);
}

// Paused before the device opened (the window went to the background in its
// first frame): what was asked starts paused.
TEST(PresentMixerTest, APauseBeforeTheDeviceOpensHolds) {
  auto click = AudioClip::Load("sounds/click.wav");
  ASSERT_TRUE(click);
  platform::MixerAudio mixer;
  mixer.OpenLater();
  uint64_t v = mixer.Play(*click, 1, true);
  mixer.SetPaused(true);
  // SDL_mixer marks a channel paused with the time of the pause: one made in
  // SDL's first millisecond (this test alone in a process) reads as none
  const bool ticking = SDL_GetTicks() > 0;
  ASSERT_TRUE(mixer.Open(true));
  EXPECT_TRUE(mixer.IsPlaying(v));
  if (ticking) {
    EXPECT_EQ(Mix_Paused(-1), 1);
  }
  mixer.SetPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
}

}  // namespace
