#pragma once
// The engine's audio on SDL2_mixer: one mixer channel per playing voice; a
// looping Ogg clip (the music) is streamed from its file instead of being
// decoded whole into memory (a minute of music is 11 MB of samples).
// When no sound device can be opened the dummy driver is used (nothing is
// heard, everything else works); if even that fails the engine stays silent.
// On the dummy driver the music is opened but not decoded: nobody hears it,
// and it plays (for whoever asks) until it is stopped, as a looping one does.
// A window's mixer opens its device after the first frame is shown
// (OpenLater): what is asked to play before plays then.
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
  // Takes the engine's sounds before the device is open: each gets its voice
  // now and starts when Open succeeds (its volume, a stop, a pause and the
  // music's one-at-a-time rule applied meanwhile). Opening a device takes a
  // few milliseconds, tens where there is none and the drivers are tried in
  // turn, which the first frame shown need not wait for.
  void OpenLater();
  ~MixerAudio() override;

  uint64_t Play(const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(uint64_t voice) override;
  bool IsPlaying(uint64_t voice) const override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetPaused(bool paused) override;

  bool open() const { return open_; }
  bool waiting() const { return waiting_; }
  // The voice of the streamed music (0: none).
  uint64_t streamedVoice() const { return musicVoice_; }
  const std::string& driver() const { return driver_; }

 private:
  // A sound asked for before the device opened.
  struct Asked {
    uint64_t voice;
    std::string path;
    float volume;
    bool loop;
  };
  Mix_Chunk* Chunk(const std::string& path);
  // Starts the clip at `path` as `voice`; false when it cannot be played.
  bool Start(uint64_t voice, const std::string& path, float volume, bool loop);
  bool PlayStream(uint64_t voice, const std::string& path, float volume);
  int FindChannel(uint64_t voice) const;
  Asked* FindAsked(uint64_t voice);
  // The sounds asked for while waiting, started now that the device is open.
  void StartAsked();

  bool open_ = false;
  bool waiting_ = false;      // OpenLater: the sounds asked wait for Open
  std::vector<Asked> asked_;  // in the order asked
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
