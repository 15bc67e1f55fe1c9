#pragma once
// SDL2_mixer's functions, taken from the library when the sound device is
// first opened instead of bound when the program starts: on Linux the library
// brings some sixty more with it (a MIDI synthesiser and its toolkit, the
// sound servers' clients, a dozen codecs), each bound whole as it loads,
// which cost a start several milliseconds before its first frame; the sound
// device opens after that frame anyway. Where the library is linked in (the
// web build) its functions are taken from there.
#include <SDL_mixer.h>

#include <string>

namespace platform {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_HaltMusic) HaltMusic;
  decltype(&Mix_VolumeMusic) VolumeMusic;
  decltype(&Mix_PauseMusic) PauseMusic;
  decltype(&Mix_ResumeMusic) ResumeMusic;
  decltype(&Mix_PlayingMusic) PlayingMusic;
};

// The library, loaded at the first call and kept for the rest of the run (the
// silent device outlives its mixer); null when it cannot be loaded, with
// `why` telling (each call tries again).
const MixerLibrary* Mixer(std::string* why = nullptr);

}  // namespace platform
