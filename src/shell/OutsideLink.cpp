#include "shell/OutsideLink.h"

#include <SDL.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "shell/UiKit.h"

namespace shell {
namespace {

using A = engine::RectTransform::Anchor;
using namespace ui;

// Seconds a note stays up.
constexpr float kNoteSeconds = 1.6f;

std::string& Copied() {
  static std::string s;
  return s;
}

// Takes its object away after a while, in real seconds (a note shown over a
// paused game still goes).
class NoteFade : public engine::ComponentOf<NoteFade> {
 public:
  float lifetime = kNoteSeconds;
  void Update() override {
    lifetime -= engine::Time::unscaledDeltaTime();
    if (lifetime <= 0) engine::Destroy(gameObject());
  }
};

}  // namespace

void CopyText(const std::string& text) {
  Copied() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    engine::Debug::Warning(std::string("Could not reach the clipboard: ") + SDL_GetError());
}

const std::string& lastCopied() {
  return Copied();
}

namespace {

// A note's canvas, its pill and its text.
engine::GameObject* NoteTree(engine::World& w, const std::string& name, const std::string& text) {
  auto* root = w.CreateObject(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = 110;
  auto* pill = UIObject(w, "Pill", root, A::Bottom, {0, 230}, {420, 64});
  Panel(pill, {0.08f, 0.04f, 0.18f, 0.92f}, 27)->raycastTarget = false;
  auto* box = UIObject(w, "Text", pill, A::StretchAll, {0, 0}, {-28, -8});
  Label(w, box, text, 20, {1, 0.9f, 0.55f, 1});
  return root;
}

}  // namespace

void ShowNote(const std::string& name, const std::string& text) {
  engine::World* w = engine::World::current();
  if (!w) return;
  if (engine::GameObject* old = w->FindObject(name)) engine::Destroy(old);
  auto* root = NoteTree(*w, name, text);
  engine::DontDestroyOnLoad(root);
  root->AddComponent<NoteFade>();
}

void KeepNoteLooks(engine::World& w) {
  // the pill, the same for every note; a note's text goes onto a page of the
  // text atlas when it shows (preparing them would cost a page on a screen
  // whose texts fill one)
  NoteTree(w, "NoteLooks", "")->SetActive(false);
}

bool OpenLink(const std::string& url) {
  const bool opened = engine::Application::OpenURL(url);
  if (opened) {
    ShowNote("LinkNote", kLinkOpenedNote);
  } else {
    CopyText(url);
    ShowNote("LinkNote", kLinkCopiedNote);
  }
  return opened;
}

}  // namespace shell
