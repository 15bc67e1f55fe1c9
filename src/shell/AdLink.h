#pragma once
// Null-safe calls on the lasting ad controller for the scene operations:
// with no ad controller (a run started straight into a scene, a test) each
// call does nothing and On() reads false.
#include "shell/AdController.h"

struct AdLink {
  static AdController* Get() { return AdController::controller.get(); }
  static bool Exists() { return Get() != nullptr; }
  static bool On() { return Exists() && Get()->admobOn; }
  static void HideTopBanner() {
    if (auto* a = Get()) a->HideTopBanner();
  }
  static void ShowAdmobInterstitial() {
    if (auto* a = Get()) a->ShowAdmobInterstitial();
  }
  static void HideAdmobBanner() {
    if (auto* a = Get()) a->HideAdmobBanner();
  }
  static void LoadAdmodTopBanner() {
    if (auto* a = Get()) a->LoadAdmodTopBanner();
  }
};
