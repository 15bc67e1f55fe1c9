#pragma once
// Null-safe calls on the lasting sound player: with no player (a run started
// straight into a scene, a test) each call does nothing.
#include "shell/SoundController.h"

struct SoundLink {
  static SoundController* Get() { return SoundController::Sound.get(); }
  static void Click() { Play(&SoundController::Click); }
  static void JewelCrash() { Play(&SoundController::JewelCrash); }
  static void LockCrash() { Play(&SoundController::LockCrash); }
  static void IceCrash() { Play(&SoundController::IceCrash); }
  static void Win() { Play(&SoundController::Win); }
  static void Lose() { Play(&SoundController::Lose); }
  static void StarIn() { Play(&SoundController::StarIn); }
  static void Fire() { Play(&SoundController::Fire); }
  static void Gun() { Play(&SoundController::Gun); }
  static void Boom() { Play(&SoundController::Boom); }
  static void GlassBreak() { Play(&SoundController::GlassBreak); }
  static void ResetPosition() { Play(&SoundController::resetPosition); }
  // The sound switch: on or muted.
  static void SetOn(bool on) { Play(on ? &SoundController::SoundON : &SoundController::SoundOFF); }

 private:
  static void Play(void (SoundController::*call)()) {
    if (SoundController* s = Get()) (s->*call)();
  }
};
