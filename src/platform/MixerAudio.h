#pragma once
// The engine's audio on SDL2_mixer: one mixer channel per playing voice; a
// looping Ogg clip (the music) is streamed from its file instead of being
// decoded whole into memory (a minute of music is 11 MB of samples).
// When no sound device can be opened the dummy driver is used (nothing is
// heard, everything else works); if even that fails the engine stays silent.
// On the dummy driver the music is opened but not decoded: nobody hears it,
// and it plays (for whoever asks) until it is stopped, as a looping one does.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace platform {

class MixerAudio final : public engine::AudioBackend {
 public:
  // Opens the mixer (headless: on the dummy driver). False when none opens.
  bool Open(bool headless);
  ~MixerAudio() override;

  uint64_t Play(const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(uint64_t voice) override;
  bool IsPlaying(uint64_t voice) const override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetPaused(bool paused) override;

  bool open() const { return open_; }
  // The voice of the streamed music (0: none).
  uint64_t streamedVoice() const { return musicVoice_; }
  const std::string& driver() const { return driver_; }

 private:
  Mix_Chunk* Chunk(const std::string& path);
  uint64_t PlayStream(const std::string& path, float volume);
  int FindChannel(uint64_t voice) const;

  bool open_ = false;
  bool subsystem_ = false;
  std::string driver_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<uint64_t> owner_;  // voice playing on each channel
  uint64_t next_ = 1;
  Mix_Music* music_ = nullptr;  // the streamed music, its file and voice
  std::string musicPath_;
  uint64_t musicVoice_ = 0;
  bool musicUnheard_ = false;  // playing on the dummy driver, not decoded
  bool paused_ = false;
};

}  // namespace platform
