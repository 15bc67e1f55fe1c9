/*
 * Builds share intents and carries them out on the desktop. An intent, either a plain send or a
 * chooser wrapping one, goes to the current host's startActivity. The desktop host logs it, then
 * opens a bottom sheet for a chooser or copies the text at once for a plain send. The sheet is
 * found by its object name "ShareChooser", on which sheetShown, closeSheet and the check against a
 * second sheet rely. Its SharePanel holds the pause while the sheet is up.
 */
#include "shell/Intent.h"

#include <SDL.h>

#include <functional>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "shell/ModalPause.h"
#include "shell/OutsideLink.h"
#include "shell/ShellSettings.h"
#include "shell/SoundLink.h"
#include "shell/UiKit.h"

namespace shell {

// ------------------------------------------------------------------ intent

Intent& Intent::setAction(std::string action) {
  action_ = std::move(action);
  return *this;
}
Intent& Intent::putExtra(const std::string& key, std::string value) {
  extras_[key] = std::move(value);
  return *this;
}
Intent& Intent::setType(std::string type) {
  type_ = std::move(type);
  return *this;
}
// A missing key gives an empty string, the same as an extra set to empty; hasExtra tells the two
// apart.
std::string Intent::getStringExtra(const std::string& key) const {
  auto it = extras_.find(key);
  return it == extras_.end() ? std::string() : it->second;
}

Intent Intent::createChooser(const Intent& target, const std::string& title) {
  Intent chooser;
  chooser.setAction(ACTION_CHOOSER);
  chooser.putExtra(EXTRA_TITLE, title);
  // The chooser owns a copy, so later changes to the caller's intent do not reach it; copies of
  // the chooser share this one target.
  chooser.target_ = std::make_shared<const Intent>(target);
  return chooser;
}

std::string DescribeShare(const Intent& intent) {
  // For a chooser the title comes from the outer intent, and the type, subject and text from the
  // one it carries.
  const Intent* send = intent.target() ? intent.target() : &intent;
  std::string chooser = intent.target() ? "\"" + intent.getStringExtra(Intent::EXTRA_TITLE) + "\""
                                        : std::string("none");
  return "Share: chooser " + chooser + ", type \"" + send->getType() + "\", subject \"" +
         send->getStringExtra(Intent::EXTRA_SUBJECT) + "\", text \"" +
         send->getStringExtra(Intent::EXTRA_TEXT) + "\"";
}

// ------------------------------------------------------------ host activity

namespace {
std::unique_ptr<HostActivity>& Host() {
  static std::unique_ptr<HostActivity> h = std::make_unique<DesktopHostActivity>();
  return h;
}
}  // namespace

HostActivity& HostActivity::current() {
  return *Host();
}
void HostActivity::SetCurrent(std::unique_ptr<HostActivity> host) {
  // A null host becomes a fresh desktop one, so current() has a host to return. The previous host
  // is destroyed here, so a reference taken from current() earlier must not be used afterwards.
  Host() = host ? std::move(host) : std::make_unique<DesktopHostActivity>();
}

const std::string& DesktopHostActivity::lastCopied() {
  return shell::lastCopied();
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using A = engine::RectTransform::Anchor;
using namespace ui;

void Click() {
  SoundLink::Click();
}

// The chooser panel: pauses the world while it is up.
class SharePanel : public engine::ComponentOf<SharePanel> {
 public:
  void Open() { pause_.Begin(); }
  void Close() {
    engine::Destroy(gameObject());
    pause_.End();
  }
  // ModalPause::End does nothing once the pause is over, so this is harmless after Close and still
  // frees the world when the panel is destroyed some other way.
  void OnDestroy() override { pause_.End(); }

 private:
  ModalPause pause_;
};

GameObject* ShareCanvas(World& w, const std::string& name) {
  auto* root = w.CreateObject(name);
  engine::DontDestroyOnLoad(root);
  // Above the ad cards, which use 100.
  root->AddComponent<engine::Canvas>()->sortingOrder = 110;
  return root;
}

void ShowChooser(World& w, const Intent& chooser) {
  if (w.FindObject("ShareChooser")) return;
  // The caller must pass an intent with a target; startActivity checks that first.
  const Intent& send = *chooser.target();
  // A copy, because the copy button's callback runs long after this call has returned.
  const std::string text = send.getStringExtra(Intent::EXTRA_TEXT);
  auto* root = ShareCanvas(w, "ShareChooser");
  auto* dim = UIObject(w, "Dim", root, A::StretchAll, {0, 0}, {0, 0});
  Panel(dim, {0.02f, 0.01f, 0.06f, 0.7f}, 0);
  // A sheet rising from the bottom edge, as the platform's share sheet does.
  auto* sheet = UIObject(w, "Sheet", root, A::StretchBottom, {0, 0}, {0, 430});
  Panel(sheet, {0.15f, 0.08f, 0.32f, 0.98f}, 30);
  auto* grip = UIObject(w, "Grip", sheet, A::Top, {0, -12}, {60, 6});
  Panel(grip, {1, 1, 1, 0.35f}, 3)->raycastTarget = false;
  auto* title = UIObject(w, "Title", sheet, A::Top, {0, -30}, {400, 50});
  Label(w, title, chooser.getStringExtra(Intent::EXTRA_TITLE), 32, {1, 0.9f, 0.55f, 1});
  auto* preview = UIObject(w, "Preview", sheet, A::Top, {0, -82}, {430, 100});
  Panel(preview, {1, 1, 1, 0.1f}, 14)->raycastTarget = false;
  auto* previewText = UIObject(w, "Text", preview, A::StretchAll, {0, 0}, {-24, -12});
  Label(w, previewText, text, 15, {0.92f, 0.9f, 1, 1});

  auto* panel = root->AddComponent<SharePanel>();
  engine::Ref<SharePanel> ref = panel;
  auto* copy = MakeButton(w, sheet, "ShareCopyLink", "Copy link", {0, -4}, {300, 58},
                          {0.2f, 0.62f, 0.38f, 1});
  copy->onClick = [ref, text] {
    Click();
    CopyText(text);
    if (ref) ref->Close();
    ShowNote("ShareNote", kShareCopiedNote);
  };
  auto* store = MakeButton(w, sheet, "ShareOpenStore", "Open store page", {0, -76}, {300, 58},
                           {0.45f, 0.3f, 0.85f, 1});
  // The sheet closes before the link opens, so the pause is already over when the player leaves
  // for the store page.
  store->onClick = [ref] {
    Click();
    if (ref) ref->Close();
    OpenLink(std::string(settings::kStoreDetailsPrefix) + engine::Application::identifier());
  };
  auto* close =
      MakeButton(w, sheet, "ShareClose", "Close", {0, -150}, {200, 50}, {0.55f, 0.2f, 0.4f, 1});
  close->onClick = [ref] {
    Click();
    if (ref) ref->Close();
  };
  panel->Open();
}

}  // namespace

bool DesktopHostActivity::sheetShown() const {
  World* w = World::current();
  GameObject* sheet = w ? w->FindObject("ShareChooser") : nullptr;
  // A closed sheet can still be found by name until its object is gone, so the destroyed mark is
  // checked too.
  return sheet && !sheet->IsDestroyed();
}

void DesktopHostActivity::closeSheet() {
  World* w = World::current();
  GameObject* sheet = w ? w->FindObject("ShareChooser") : nullptr;
  if (!sheet || sheet->IsDestroyed()) return;
  // Closing through the panel ends the pause at once instead of waiting for OnDestroy.
  if (auto* panel = sheet->GetComponent<SharePanel>()) panel->Close();
}

void DesktopHostActivity::startActivity(const Intent& intent) {
  engine::Debug::Notice(DescribeShare(intent));
  World* w = World::current();
  // The carried target, not the action string, marks a chooser. Without a world the chooser is
  // only logged, and a plain intent with an action other than ACTION_SEND is too.
  if (intent.target()) {
    if (w) ShowChooser(*w, intent);
    return;
  }
  if (intent.getAction() == Intent::ACTION_SEND) {
    CopyText(intent.getStringExtra(Intent::EXTRA_TEXT));
    ShowNote("ShareNote", kShareCopiedNote);
  }
}

}  // namespace shell
