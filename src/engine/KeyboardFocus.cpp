/*
 * Moves a keyboard focus ring over the UI's buttons and clicks the one it surrounds. LateUpdate
 * reads the keys, asks Candidates which buttons a tap could reach, changes the focus among them
 * and lets Place lay the ring over the result. Visibility and focus are stored apart, so hiding
 * the ring does not lose its place. A claim on the arrows has to be made before LateUpdate in the
 * same frame, because it is compared with the current frame number.
 */
#include "engine/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {

Vec2 Centre(const UIRect& r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// An object counts as within itself, so a hit on the button's own graphic passes as well as one on
// a descendant.
bool Within(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

UIRect RectOf(const Button* b) {
  auto* rt = b->gameObject()->GetComponent<RectTransform>();
  return rt ? rt->ScreenRect() : UIRect{};
}

Button* Central(const std::vector<Button*>& list) {
  const Vec2 mid{static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
  Button* best = nullptr;
  float bestD = 0;
  for (Button* b : list) {
    const float d = Vec2::Distance(Centre(RectOf(b)), mid);
    // The half pixel margin keeps the earlier button when two are about equally far: after 100, a
    // distance of 99.8 does not win but 99.4 does.
    if (!best || d < bestD - 0.5f) {
      best = b;
      bestD = d;
    }
  }
  return best;
}

}  // namespace

void KeyboardFocus::ClaimArrows() {
  arrowsClaimedFrame = Time::frameCount();
}

bool KeyboardFocus::ArrowDown(Key* out) {
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down})
    if (Input::GetKeyDown(k)) {
      *out = k;
      return true;
    }
  return false;
}

std::vector<Button*> KeyboardFocus::Candidates() {
  std::vector<std::pair<UIRect, Button*>> found;
  World* w = World::current();
  if (!w) return {};
  const UIRect screen{0, 0, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height())};
  w->ForEach<Button>([&](Button& b) {
    if (!b.isActiveAndEnabled() || !b.IsInteractable()) return;
    UIRect r = RectOf(&b);
    if (r.w <= 0 || r.h <= 0) return;
    const Vec2 c = Centre(r);
    if (!screen.Contains(c)) return;
    // Only what a tap at its centre would reach.
    Graphic* hit = UI::Raycast(c);
    if (!hit || !Within(hit->gameObject(), b.gameObject())) return;
    found.emplace_back(r, &b);
  });
  // Centres are rounded to rows 12 pixels high, then ordered by x: y 97 and 101 both give row 8.
  // Comparing whole rows instead of testing for a small difference keeps the order consistent,
  // which std::sort requires.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    const float ay = std::round(Centre(a.first).y / 12), by = std::round(Centre(b.first).y / 12);
    if (ay != by) return ay < by;
    return Centre(a.first).x < Centre(b.first).x;
  });
  std::vector<Button*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

void KeyboardFocus::Awake() {
  if (current && current.get() != this) {
    Destroy(gameObject());
    return;
  }
  current = this;
  if (!gameObject()->parent()) DontDestroyOnLoad(gameObject());
}

void KeyboardFocus::OnDestroy() {
  // Only the instance in charge clears the reference, so the end of a duplicate refused by Awake
  // leaves the first one registered.
  if (current.get() == this) current.reset();
}

void KeyboardFocus::LateUpdate() {
  if (Input::GetMouseButtonDown(0)) shown = false;
  const bool tab = Input::GetKeyDown(Key::Tab);
  Key arrow = Key::Count;
  const bool arrowKey = ArrowDown(&arrow);
  // A claim lapses by itself when the frame number moves on, so a claimant has to repeat it in
  // each frame.
  const bool arrowsFree = arrowsClaimedFrame != Time::frameCount();
  const bool press = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space);

  // A visible ring follows the arrows even when they are claimed. Enter and Space count only while
  // it is visible.
  if (tab || (arrowKey && (shown || arrowsFree)) || (press && shown)) {
    std::vector<Button*> list = Candidates();
    auto at = std::find(list.begin(), list.end(), focused.get());
    if (list.empty()) {
      focused.reset();
    } else if (!shown || at == list.end()) {
      // The first key shows the ring where it was, else on the button
      // nearest the middle of the window (a popup's main button).
      focused = at == list.end() ? Central(list) : *at;
      shown = true;
    } else if (tab) {
      // The index wraps: with 3 buttons, index 2 leads to (2 + 1) % 3 = 0.
      focused = list[static_cast<size_t>((at - list.begin() + 1)) % list.size()];
    } else if (arrowKey) {
      const Vec2 from = Centre(RectOf(focused.get()));
      const Vec2 dir = arrow == Key::Left    ? Vec2{-1, 0}
                       : arrow == Key::Right ? Vec2{1, 0}
                       : arrow == Key::Up    ? Vec2{0, -1}
                                             : Vec2{0, 1};
      Button* best = nullptr;
      float bestScore = 0;
      for (Button* b : list) {
        if (b == focused.get()) continue;
        const Vec2 d = Centre(RectOf(b)) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        // Only buttons more than a pixel ahead in the arrow's direction qualify; if there are
        // none, the focus stays.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double. For Right, a button 100 ahead and 40 aside scores 180,
        // so one 150 straight ahead wins with 150.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
          best = b;
          bestScore = score;
        }
      }
      if (best) focused = best;
    } else if (press && focused) {
      Ref<Button> b = focused;
      b->Click();
    }
  }
  if (focused && shown) {
    // a button that can no longer be tapped loses the ring
    std::vector<Button*> list = Candidates();
    if (std::find(list.begin(), list.end(), focused.get()) == list.end()) {
      if (list.empty()) {
        focused.reset();
      } else {
        focused = Central(list);
      }
    }
  }
  Place();
}

void KeyboardFocus::Place() {
  if (!ring) return;
  GameObject* r = ring->gameObject();
  const bool visible = shown && focused;
  if (r->activeSelf() != visible) r->SetActive(visible);
  if (!visible) return;
  Canvas* canvas = ring->canvas();
  const float s = canvas ? canvas->scaleFactor() : 1;
  const UIRect b = RectOf(focused.get());
  const float pad = 8;
  ring->anchorMin = ring->anchorMax = {0, 0};
  ring->pivot = {0, 0};
  // The button's rectangle measures y from the top and the ring from the bottom, so y is turned
  // over and pixels are divided by the canvas scale. In a window 600 high at scale 2, a button at
  // y 100 and 50 high gives (600 - 100 - 50) / 2 - 8 = 217.
  ring->anchoredPosition = {b.x / s - pad,
                            (static_cast<float>(Screen::height()) - b.y - b.h) / s - pad};
  ring->sizeDelta = {b.w / s + 2 * pad, b.h / s + 2 * pad};
  if (auto* img = r->GetComponent<Image>())
    img->color.a = 0.75f + 0.25f * std::sin(static_cast<float>(Time::unscaledTime()) * 6.0f);
}

}  // namespace engine
