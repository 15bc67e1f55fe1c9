#pragma once
// Sound: clips (WAV or OGG files under the assets folder) played through
// audio sources. The platform layer plugs in a mixer; without one (headless
// tests) every source is silent but keeps its state, so tests can see what
// would be heard.
//
//   auto* src = obj->AddComponent<engine::AudioSource>();
//   src->clip = engine::AudioClip::Load("sounds/music_menu.ogg");
//   src->loop = true;
//   src->Play();
//   src->PlayOneShot(engine::AudioClip::Load("sounds/click.wav"));  // overlaps freely
//   src->mute = true;                                               // heard at once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AudioClip {
  std::string path;  // relative to the assets folder
  std::string name;  // the file name without folder and extension
  float length = 0;  // seconds; known for WAV files, else 0
  // The clip at `path`, shared; none (with a log line) when the file is missing.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What the platform's mixer provides. A voice is one playing sound.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip; returns a voice id (> 0), or 0 when it cannot be played.
  virtual uint64_t Play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(uint64_t voice) = 0;
  virtual bool IsPlaying(uint64_t voice) const = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  // Pauses or resumes every voice (the application going to the background).
  virtual void SetPaused(bool paused) = 0;
};

struct Audio {
  // The mixer in use; nullptr restores the silent built-in one.
  static void SetBackend(AudioBackend* backend);
  static AudioBackend& backend();
  static bool silent();  // no mixer is plugged in
  static void SetPaused(bool paused);
};

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioClipPtr clip;
  float volume = 1;  // 0..1
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;  // plays `clip` when switched on

  // Plays `clip` from the start (stopping its previous Play, not one-shots).
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays a clip once beside whatever plays; one-shots overlap freely.
  void PlayOneShot(AudioClipPtr c, float volumeScale = 1);
  bool isPlaying() const;  // the clip started by Play is still sounding

  // --- observable state (tests) ---
  int playCount() const { return rt_.plays; }
  int oneShotCount() const { return rt_.oneShots; }
  const std::vector<std::string>& oneShotNames() const { return rt_.oneShotNames; }
  float effectiveVolume() const { return mute ? 0 : volume; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // volume and mute reach the playing voices

 private:
  // Playing voices belong to this source only; a copy starts silent.
  struct Runtime {
    uint64_t main = 0;
    std::vector<std::pair<uint64_t, float>> shots;  // voice, volume scale
    float appliedVolume = -1;
    int plays = 0, oneShots = 0;
    std::vector<std::string> oneShotNames;
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };
  Runtime rt_;
  void ApplyVolume(bool force);
};

}  // namespace engine
