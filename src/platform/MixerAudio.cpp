#include "platform/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "platform/MixerLibrary.h"

namespace platform {
namespace {
// The mixer's functions, where the library is known to be loaded (a device
// is open).
const MixerLibrary& Mix() {
  return *Mixer();
}

constexpr int kStartChannels = 24, kMaxChannels = 128;
// Samples mixed at a time: a heard device, and the dummy one nobody hears.
constexpr int kHeardChunk = 1024, kSilentChunk = 8192;

int MixVolume(float v) {
  // Rounded, then clamped: 0.5 gives 64 of 128, and 1.5 gives 192, cut to 128.
  return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool Streamed(const std::string& path, bool loop) {
  return loop && path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

// Closing a device waits for its thread, which sleeps two buffers first to let
// the sound drain: 0.4 s on the dummy device's large buffers, at the end of
// every run without a window. Nobody hears that device, so it is not closed:
// a mixer that ends leaves it open with nothing playing, the next one opened
// without a window takes it over as it is, and at exit the process simply
// ends with it (no thread of ours is left running then). Only a mixer that
// wants a heard device closes it first.
struct SilentDevice {
  bool open = false;
  bool subsystem = false;  // its SDL_InitSubSystem, still to balance
};
SilentDevice& Parked() {
  static SilentDevice d;
  return d;
}

void CloseParked() {
  SilentDevice& d = Parked();
  if (!d.open) return;
  Mix().CloseAudio();
  Mix().Quit();
  if (d.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  d = {};
}
}  // namespace

bool MixerAudio::Open(bool headless) {
  if (SilentDevice& d = Parked(); d.open && headless) {
    subsystem_ = d.subsystem;
    d = {};
    Mix().AllocateChannels(kStartChannels);
    owner_.assign(kStartChannels, 0);
    driver_ = "dummy";
    open_ = true;
    StartAsked();
    return true;
  }
  std::string why;
  if (!Mixer(&why)) {
    engine::Debug::Warning("Sound is off: " + why);
    waiting_ = false;
    asked_.clear();
    return false;
  }
  CloseParked();
  // nobody hears the dummy device: mixing it in large buffers wakes its
  // thread a few times a second instead of forty (a heard device keeps a
  // short one, for a sound that follows a touch at once)
  auto tryOpen = [&](int chunk) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    if (Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, chunk) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  };
  if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool ok = tryOpen(headless ? kSilentChunk : kHeardChunk);
  if (!ok && !headless) {
    engine::Debug::Log(std::string("No sound device, playing silently: ") + SDL_GetError());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ok = tryOpen(kSilentChunk);
  }
  if (!ok) {
    engine::Debug::Warning(std::string("Sound is off: ") + Mix_GetError());
    waiting_ = false;
    asked_.clear();
    return false;
  }
  Mix().Init(MIX_INIT_OGG);
  Mix().AllocateChannels(kStartChannels);
  owner_.assign(kStartChannels, 0);
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  open_ = true;
  StartAsked();
  return true;
}

void MixerAudio::OpenLater() {
  if (!open_) waiting_ = true;
}

void MixerAudio::StartAsked() {
  if (!waiting_) return;
  waiting_ = false;
  std::vector<Asked> asked;
  asked.swap(asked_);
  for (const Asked& a : asked) Start(a.voice, a.path, a.volume, a.loop);
  if (paused_) {
    Mix().Pause(-1);
    Mix().PauseMusic();
  }
}

MixerAudio::Asked* MixerAudio::FindAsked(uint64_t voice) {
  for (Asked& a : asked_)
    if (a.voice == voice) return &a;
  return nullptr;
}

MixerAudio::~MixerAudio() {
  if (open_) {
    Mix().HaltChannel(-1);
    if (music_) {
      Mix().HaltMusic();
      Mix().FreeMusic(music_);
    }
    for (auto& [p, c] : chunks_)
      if (c) Mix().FreeChunk(c);
    chunks_.clear();
    if (driver_ == "dummy") {
      Parked() = {true, subsystem_};
      return;
    }
    Mix().CloseAudio();
    Mix().Quit();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  // opened without blocking: a pipe in the assets folder is no sound
  SDL_RWops* rw = engine::platform::OpenRegularFile(engine::Resources::Path(path));
  Mix_Chunk* c = rw ? Mix().LoadWAV_RW(rw, 1) : nullptr;
  if (!c) engine::Debug::Warning("Sound could not be read: " + path + " (" + Mix_GetError() + ")");
  chunks_[path] = c;
  return c;
}

int MixerAudio::FindChannel(uint64_t voice) const {
  // Idle channels hold 0 in owner_, so voice 0 would otherwise match one of them.
  if (voice == 0) return -1;
  for (size_t i = 0; i < owner_.size(); ++i)
    if (owner_[i] == voice) return static_cast<int>(i);
  return -1;
}

bool MixerAudio::PlayStream(uint64_t voice, const std::string& path, float volume) {
  // one music at a time: a new one ends the last
  Mix().HaltMusic();
  musicVoice_ = 0;
  musicUnheard_ = false;
  if (path != musicPath_) {
    if (music_) Mix().FreeMusic(music_);
    SDL_RWops* rw = engine::platform::OpenRegularFile(engine::Resources::Path(path));
    music_ = rw ? Mix().LoadMUS_RW(rw, 1) : nullptr;
    musicPath_ = path;
    if (!music_)
      engine::Debug::Warning("Sound could not be read: " + path + " (" + Mix_GetError() + ")");
  }
  if (!music_) return false;
  Mix().VolumeMusic(MixVolume(volume));
  if (driver_ == "dummy")
    musicUnheard_ = true;  // decoding it would only cost time
  else if (Mix().PlayMusic(music_, -1) != 0)
    return false;
  if (paused_) Mix().PauseMusic();  // heard when the rest is
  musicVoice_ = voice;
  return true;
}

uint64_t MixerAudio::Play(const engine::AudioClip& clip, float volume, bool loop) {
  if (waiting_) {
    // one music at a time, as when the device is open
    if (Streamed(clip.path, loop))
      std::erase_if(asked_, [](const Asked& a) { return Streamed(a.path, a.loop); });
    asked_.push_back({next_, clip.path, volume, loop});
    return next_++;
  }
  if (!open_ || !Start(next_, clip.path, volume, loop)) return 0;
  return next_++;
}

bool MixerAudio::Start(uint64_t voice, const std::string& path, float volume, bool loop) {
  if (Streamed(path, loop)) return PlayStream(voice, path, volume);
  Mix_Chunk* c = Chunk(path);
  if (!c) return false;
  int ch = Mix().PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
  if (ch < 0 && static_cast<int>(owner_.size()) < kMaxChannels) {
    int n = std::min(kMaxChannels, static_cast<int>(owner_.size()) * 2);
    Mix().AllocateChannels(n);
    owner_.resize(static_cast<size_t>(n), 0);
    ch = Mix().PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
  }
  if (ch < 0) return false;  // every channel busy: this sound is dropped
  Mix().Volume(ch, MixVolume(volume));
  owner_[static_cast<size_t>(ch)] = voice;
  return true;
}

void MixerAudio::Stop(uint64_t voice) {
  if (waiting_) {
    std::erase_if(asked_, [voice](const Asked& a) { return a.voice == voice; });
    return;
  }
  if (voice != 0 && voice == musicVoice_) {
    Mix().HaltMusic();
    musicVoice_ = 0;
    musicUnheard_ = false;
    return;
  }
  int ch = FindChannel(voice);
  if (ch < 0) return;
  owner_[static_cast<size_t>(ch)] = 0;
  Mix().HaltChannel(ch);
}

bool MixerAudio::IsPlaying(uint64_t voice) const {
  if (waiting_)
    return std::any_of(asked_.begin(), asked_.end(),
                       [voice](const Asked& a) { return a.voice == voice; });
  if (voice != 0 && voice == musicVoice_) return musicUnheard_ || Mix().PlayingMusic() != 0;
  int ch = FindChannel(voice);
  return ch >= 0 && Mix().Playing(ch) != 0;
}

void MixerAudio::SetVolume(uint64_t voice, float volume) {
  if (waiting_) {
    if (Asked* a = FindAsked(voice)) a->volume = volume;
    return;
  }
  if (voice != 0 && voice == musicVoice_) {
    Mix().VolumeMusic(MixVolume(volume));
    return;
  }
  int ch = FindChannel(voice);
  if (ch >= 0) Mix().Volume(ch, MixVolume(volume));
}

void MixerAudio::SetPaused(bool paused) {
  if (waiting_) paused_ = paused;  // applied when the device opens
  if (!open_) return;
  paused_ = paused;
  if (paused) {
    Mix().Pause(-1);
    Mix().PauseMusic();
  } else {
    Mix().Resume(-1);
    Mix().ResumeMusic();
  }
}

}  // namespace platform
