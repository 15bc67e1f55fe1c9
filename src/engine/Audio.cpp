/*
 * Loads sound clips and plays them through whichever backend is plugged in, or a silent one that
 * only keeps time. A source holds voice ids: one for its main clip and a list for one-shots, with
 * 0 meaning no voice. Setting volume or mute does not call the backend; the late step compares the
 * effective volume with the last one applied and passes on a change.
 */
#include "engine/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {
namespace {

// The length of a PCM WAV file from its header; 0 when it cannot be told.
float WavLength(const std::string& fullPath) {
  SDL_RWops* rw = platform::OpenRegularFile(fullPath);
  if (!rw) return 0;
  unsigned char riff[12];
  float length = 0;
  if (SDL_RWread(rw, riff, 1, 12) == 12 && std::memcmp(riff, "RIFF", 4) == 0 &&
      std::memcmp(riff + 8, "WAVE", 4) == 0) {
    uint32_t byteRate = 0;
    // Walks the chunks until "data" is found; the limit of 64 keeps a damaged file from holding
    // the loop for long.
    for (int guard = 0; guard < 64; ++guard) {
      unsigned char head[8];
      if (SDL_RWread(rw, head, 1, 8) != 8) break;
      // Chunk sizes are little-endian, and joining them byte by byte gives the same result on any
      // host.
      uint32_t size = static_cast<uint32_t>(head[4]) | static_cast<uint32_t>(head[5]) << 8 |
                      static_cast<uint32_t>(head[6]) << 16 | static_cast<uint32_t>(head[7]) << 24;
      if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
        unsigned char fmt[16];
        if (SDL_RWread(rw, fmt, 1, 16) != 16) break;
        byteRate = static_cast<uint32_t>(fmt[8]) | static_cast<uint32_t>(fmt[9]) << 8 |
                   static_cast<uint32_t>(fmt[10]) << 16 | static_cast<uint32_t>(fmt[11]) << 24;
        // 16 bytes of the chunk are already read, and chunks are padded to an even length: size 18
        // skips 2 more bytes, and size 17 skips 1 and its pad byte.
        SDL_RWseek(rw, size - 16 + (size & 1), RW_SEEK_CUR);
      } else if (std::memcmp(head, "data", 4) == 0) {
        // Bytes divided by bytes per second: 176400 at 88200 gives 2 seconds. If no "fmt " chunk
        // came first, the rate is still 0 and the length stays unknown.
        if (byteRate > 0) length = static_cast<float>(size) / static_cast<float>(byteRate);
        break;
      } else {
        SDL_RWseek(rw, size + (size & 1), RW_SEEK_CUR);
      }
    }
  }
  SDL_RWclose(rw);
  return length;
}

// Without a mixer: nothing is heard, but voices play for their clip's length
// (one second when it is not known) in real time, so state can be observed.
class SilentBackend final : public AudioBackend {
 public:
  uint64_t Play(const AudioClip& clip, float, bool loop) override {
    // Runs at every 64th id, so ended voices do not pile up in the map.
    if (next_ % 64 == 0)  // forget voices that have ended
      for (auto it = voices_.begin(); it != voices_.end();)
        it = IsPlaying(it->first) ? std::next(it) : voices_.erase(it);
    uint64_t id = next_++;
    voices_[id] = {Time::unscaledTime(), clip.length > 0 ? clip.length : 1.0, loop};
    return id;
  }
  void Stop(uint64_t voice) override { voices_.erase(voice); }
  bool IsPlaying(uint64_t voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A looping voice counts as playing until it is stopped.
    return it->second.loop || Time::unscaledTime() - it->second.start < it->second.length;
  }
  void SetVolume(uint64_t, float) override {}
  void SetPaused(bool) override {}

 private:
  struct Voice {
    double start, length;
    bool loop;
  };
  std::map<uint64_t, Voice> voices_;
  // Starts at 1 because an id of 0 means that nothing was started.
  uint64_t next_ = 1;
};

SilentBackend& Silent() {
  static SilentBackend s;
  return s;
}
// Returns a reference to the pointer itself so that SetBackend can assign through it.
AudioBackend*& Current() {
  static AudioBackend* b = nullptr;
  return b;
}

}  // namespace

AudioClipPtr AudioClip::Load(const std::string& path) {
  static std::map<std::string, AudioClipPtr> cache;
  static std::set<std::string> missing;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string full = Resources::Path(path);
  // Failures are not cached, so a file that appears later is found by the next call; `missing`
  // only limits the warning to one per path.
  if (path.empty() || path.find("..") != std::string::npos || !platform::FileExists(full)) {
    if (missing.insert(path).second) Debug::Warning("Audio clip not found: " + path);
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  // For "sounds/click.wav" the base is "click.wav", the name "click" and the extension "wav".
  // Without a slash, npos + 1 is 0 and the whole path is the base.
  std::string base = path.substr(path.find_last_of('/') + 1);
  c->name = base.substr(0, base.find_last_of('.'));
  std::string ext = base.substr(base.find_last_of('.') + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (ext == "wav") c->length = WavLength(full);
  cache[path] = c;
  return c;
}

void Audio::SetBackend(AudioBackend* b) {
  Current() = b;
}
AudioBackend& Audio::backend() {
  return Current() ? *Current() : Silent();
}
bool Audio::silent() {
  return Current() == nullptr;
}
void Audio::SetPaused(bool paused) {
  backend().SetPaused(paused);
}

void AudioSource::Play() {
  auto& b = Audio::backend();
  // The old voice stops before the clip is tested, so Play with no clip set leaves the main voice
  // silent.
  if (rt_.main) b.Stop(rt_.main);
  rt_.main = 0;
  if (!clip) return;
  ++rt_.plays;
  rt_.main = b.Play(*clip, effectiveVolume(), loop);
  rt_.appliedVolume = effectiveVolume();
}

void AudioSource::Stop() {
  auto& b = Audio::backend();
  if (rt_.main) b.Stop(rt_.main);
  rt_.main = 0;
  for (auto& [v, s] : rt_.shots) b.Stop(v);
  rt_.shots.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
  if (!c) return;
  auto& b = Audio::backend();
  // Finished one-shots are dropped here, when the next one starts, as the late step does not clear
  // them.
  std::erase_if(rt_.shots, [&](auto& s) { return !b.IsPlaying(s.first); });
  // Counted and named even when the backend returns 0; only a real voice goes into the list.
  ++rt_.oneShots;
  rt_.oneShotNames.push_back(c->name);
  if (uint64_t v = b.Play(*c, effectiveVolume() * volumeScale, false))
    rt_.shots.emplace_back(v, volumeScale);
}

bool AudioSource::isPlaying() const {
  return rt_.main && Audio::backend().IsPlaying(rt_.main);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::ApplyVolume(bool force) {
  float v = effectiveVolume();
  if (!force && v == rt_.appliedVolume) return;
  rt_.appliedVolume = v;
  auto& b = Audio::backend();
  if (rt_.main) b.SetVolume(rt_.main, v);
  // Each one-shot keeps its own scale: volume 0.5 with scale 0.4 plays at 0.2.
  for (auto& [voice, scale] : rt_.shots) b.SetVolume(voice, v * scale);
}

void AudioSource::LateUpdate() {
  ApplyVolume(false);
  // Forgets a main voice that ended by itself, so later volume changes and stops no longer address
  // it.
  if (rt_.main && !loop && !Audio::backend().IsPlaying(rt_.main)) rt_.main = 0;
}

}  // namespace engine
