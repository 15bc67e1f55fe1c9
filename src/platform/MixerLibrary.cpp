/*
 * Hands callers one shared table of function pointers to the mixer, in one of two ways fixed at
 * build time. With the macro set, the table is filled by name from a library opened at run time,
 * and a pointer to it is given out only once every entry has been found. Otherwise it is built
 * from the linked functions and cannot fail.
 */
#include "platform/MixerLibrary.h"

#include <SDL.h>

#include <type_traits>

namespace platform {
namespace {

#ifdef PELMORA_MIXER_LOADED_LATER
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Every function, or false with the first one missing named.
bool Take(void* object, MixerLibrary* out, std::string* missing) {
  // The cast takes its type from the member passed in, and nothing checks it against the symbol,
  // so each name below must belong to its member. After the first miss the remaining calls do
  // nothing, which keeps that name in `missing`.
  auto take = [&](auto& fn, const char* name) {
    if (!missing->empty()) return;
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(object, name));
    if (!fn) *missing = name;
  };
  take(out->OpenAudio, "Mix_OpenAudio");
  take(out->CloseAudio, "Mix_CloseAudio");
  take(out->Init, "Mix_Init");
  take(out->Quit, "Mix_Quit");
  take(out->AllocateChannels, "Mix_AllocateChannels");
  take(out->LoadWAV_RW, "Mix_LoadWAV_RW");
  take(out->FreeChunk, "Mix_FreeChunk");
  take(out->PlayChannelTimed, "Mix_PlayChannelTimed");
  take(out->HaltChannel, "Mix_HaltChannel");
  take(out->Playing, "Mix_Playing");
  take(out->Volume, "Mix_Volume");
  take(out->Pause, "Mix_Pause");
  take(out->Resume, "Mix_Resume");
  take(out->LoadMUS_RW, "Mix_LoadMUS_RW");
  take(out->FreeMusic, "Mix_FreeMusic");
  take(out->PlayMusic, "Mix_PlayMusic");
  take(out->HaltMusic, "Mix_HaltMusic");
  take(out->VolumeMusic, "Mix_VolumeMusic");
  take(out->PauseMusic, "Mix_PauseMusic");
  take(out->ResumeMusic, "Mix_ResumeMusic");
  take(out->PlayingMusic, "Mix_PlayingMusic");
  return missing->empty();
}
#endif

}  // namespace

const MixerLibrary* Mixer(std::string* why) {
#ifdef PELMORA_MIXER_LOADED_LATER
  static MixerLibrary lib{};
  static bool loaded = false;
  if (loaded) return &lib;
  void* object = SDL_LoadObject(kLibrary);
  if (!object) {
    if (why) *why = std::string(kLibrary) + " could not be loaded: " + SDL_GetError();
    return nullptr;
  }
  std::string missing;
  // A failed attempt can leave early entries pointing into the object unloaded here; `loaded`
  // stays false, so the table is not returned, and the next call fills it again from the first
  // entry.
  if (!Take(object, &lib, &missing)) {
    SDL_UnloadObject(object);
    if (why) *why = std::string(kLibrary) + " has no " + missing;
    return nullptr;
  }
  loaded = true;  // never unloaded: the parked silent device runs its code
  return &lib;
#else
  (void)why;
  // Filled by position, so the order must match the members of MixerLibrary: Mix_Pause and
  // Mix_Resume share a signature, and swapping them would still compile.
  static const MixerLibrary lib{&Mix_OpenAudio,  &Mix_CloseAudio,       &Mix_Init,
                                &Mix_Quit,       &Mix_AllocateChannels, &Mix_LoadWAV_RW,
                                &Mix_FreeChunk,  &Mix_PlayChannelTimed, &Mix_HaltChannel,
                                &Mix_Playing,    &Mix_Volume,           &Mix_Pause,
                                &Mix_Resume,     &Mix_LoadMUS_RW,       &Mix_FreeMusic,
                                &Mix_PlayMusic,  &Mix_HaltMusic,        &Mix_VolumeMusic,
                                &Mix_PauseMusic, &Mix_ResumeMusic,      &Mix_PlayingMusic};
  return &lib;
#endif
}

}  // namespace platform
