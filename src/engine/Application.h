#pragma once
// The application: its product name and identifier, quitting, opening an
// outside address, and the screen size.
#include <string>

namespace engine {

struct Application {
  static std::string productName();
  static std::string identifier();
  static void SetIdentity(std::string productName, std::string identifier);
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();
  // Opens http, https and mailto addresses in the system's handler; anything
  // else is refused with a log line. Returns whether it was handed on (false
  // too when the machine has nothing that opens it: no display, no xdg-open).
  static bool OpenURL(const std::string& url);
  // Hook for tests and headless runs: receives the address instead of the system.
  static void SetUrlOpener(void (*opener)(const std::string&));
};

struct Screen {
  static int width();
  static int height();
  static void SetSize(int w, int h);  // set by the window or the headless driver
};

}  // namespace engine
