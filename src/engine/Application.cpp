/*
 * Keeps the application's identity, quit flag, address hook and screen size in one shared record
 * that the static functions read and write. Quit only raises a flag, which stays up until
 * ClearQuit, so the main loop has to poll it. An address passes the scheme and character checks
 * before it reaches the hook or the system.
 */
#include "engine/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace engine {
namespace {
struct AppState {
  std::string product = "Pelmora";
  std::string id = "com.pelmora.match3";
  bool quit = false;
  void (*opener)(const std::string&) = nullptr;
  int w = 540, h = 900;
};
// Built on first use, so it is ready even for calls made while other static objects are being set
// up.
AppState& A() {
  static AppState a;
  return a;
}
}  // namespace

std::string Application::productName() {
  return A().product;
}
std::string Application::identifier() {
  return A().id;
}
void Application::SetIdentity(std::string p, std::string i) {
  A().product = std::move(p);
  A().id = std::move(i);
}
void Application::Quit() {
  A().quit = true;
}
bool Application::quitRequested() {
  return A().quit;
}
void Application::ClearQuit() {
  A().quit = false;
}
void Application::SetUrlOpener(void (*opener)(const std::string&)) {
  A().opener = opener;
}

bool Application::OpenURL(const std::string& url) {
  std::string lower = url;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bool allowed = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                 lower.rfind("mailto:", 0) == 0;
  // Taking the bytes as unsigned keeps UTF-8 bytes above 127 from looking negative and being
  // refused as control characters.
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20; });
  if (!allowed || !clean) {
    Debug::Warning("Refused to open address: " + url);
    return false;
  }
  // Asked before the platform check, so the hook also works on a machine without a browser.
  if (A().opener) {
    A().opener(url);
    return true;
  }
  if (!platform::CanOpenAddresses()) {
    Debug::Warning("No browser to open address: " + url);
    return false;
  }
  return SDL_OpenURL(url.c_str()) == 0;
}

int Screen::width() {
  return A().w;
}
int Screen::height() {
  return A().h;
}
void Screen::SetSize(int w, int h) {
  A().w = w;
  A().h = h;
}

}  // namespace engine
