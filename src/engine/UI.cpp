#include "engine/UI.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

std::vector<Ref<Canvas>>& LiveCanvases() {
  static std::vector<Ref<Canvas>> v;
  return v;
}
// Numbers canvases in the order they are first enabled. The first number is 1, because an order of
// 0 marks a canvas not numbered yet.
uint64_t& CanvasCounter() {
  static uint64_t n = 0;
  return n;
}

// The current world's pointer handling (without a world, one of its own).
UIPointerState& P() {
  static UIPointerState none;
  World* w = World::current();
  return w ? w->uiPointer() : none;
}

template <class T>
T* Enabled(const GameObject* obj) {
  for (auto* c : obj->GetComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

// Maps a rectangle's local space (canvas units, y up) to the canvas.
struct Affine {
  float ox = 0, oy = 0, sx = 1, sy = 1;
  Vec2 Apply(Vec2 p) const { return {ox + sx * p.x, oy + sy * p.y}; }
};

// The layout of one object: its rectangle in its own local space and the map
// of that space to the canvas.
struct Frame {
  Affine toCanvas;
  float x = 0, y = 0, w = 0, h = 0;  // local rectangle, min corner (y up)
};

// Anchors are fractions of the parent's rectangle, and sizeDelta is added to the distance between
// them: in a parent 400 wide, anchors 0 and 1 with a sizeDelta of -20 give 380, while two equal
// anchors give sizeDelta alone. The frame keeps its rectangle unscaled and puts the scale into
// toCanvas, so children are laid out in the parent's own units and scaled along with it.
Frame ChildFrameOf(const Frame& parent, const GameObject* obj, const RectTransform* rt,
                   float extraScale, bool unitIfCollapsed) {
  if (!rt) return parent;  // an object without a rectangle takes its parent's
  Vec2 aMin{parent.x + rt->anchorMin.x * parent.w, parent.y + rt->anchorMin.y * parent.h};
  Vec2 aMax{parent.x + rt->anchorMax.x * parent.w, parent.y + rt->anchorMax.y * parent.h};
  Vec2 size{aMax.x - aMin.x + rt->sizeDelta.x, aMax.y - aMin.y + rt->sizeDelta.y};
  Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * rt->pivot.x + rt->anchoredPosition.x,
               aMin.y + (aMax.y - aMin.y) * rt->pivot.y + rt->anchoredPosition.y};
  float sx = obj->localScale.x * extraScale, sy = obj->localScale.y * extraScale;
  // One collapsed axis resets both, since a rectangle with either side near 0 would show nothing.
  if (unitIfCollapsed && (std::fabs(sx) < 1e-3f || std::fabs(sy) < 1e-3f)) sx = sy = extraScale;
  Frame f;
  // T(p) = parent(pivot + s * (p - pivot))
  Vec2 o = parent.toCanvas.Apply({pivotAt.x - sx * pivotAt.x, pivotAt.y - sy * pivotAt.y});
  // The offset keeps the pivot in place: with an unscaled parent, a pivot at 100 and scale 2 give
  // -100, so 100 maps to 100 and 110 to 120.
  f.toCanvas = {o.x, o.y, parent.toCanvas.sx * sx, parent.toCanvas.sy * sy};
  f.x = pivotAt.x - rt->pivot.x * size.x;
  f.y = pivotAt.y - rt->pivot.y * size.y;
  f.w = size.x;
  f.h = size.y;
  return f;
}

Frame ChildFrame(const Frame& parent, const GameObject* obj, float extraScale,
                 bool unitIfCollapsed = false) {
  return ChildFrameOf(parent, obj, obj->GetComponent<RectTransform>(), extraScale, unitIfCollapsed);
}

struct CanvasSpace {
  float scale = 1, height = 800;
  // Canvas y grows upwards and window y downwards, so the top edge y1 becomes the rectangle's y:
  // with height 800 and scale 2, a box from y 100 to 150 starts at (800 - 150) * 2 = 1300 and is
  // 100 high. The corners are sorted first because a negative scale swaps them.
  UIRect ToScreen(const Frame& f) const {
    Vec2 a = f.toCanvas.Apply({f.x, f.y}), b = f.toCanvas.Apply({f.x + f.w, f.y + f.h});
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0 * scale, (height - y1) * scale, (x1 - x0) * scale, (y1 - y0) * scale};
  }
};

CanvasSpace SpaceOf(const Canvas* c) {
  CanvasSpace s;
  s.scale = c ? c->scaleFactor()
              : std::min(Screen::width() / Canvas::kReferenceWidth,
                         Screen::height() / Canvas::kReferenceHeight);
  // Written as a negation so that NaN is caught as well as 0; the scale is a divisor from here on.
  if (!(s.scale > 0)) s.scale = 1;
  s.height = static_cast<float>(Screen::height()) / s.scale;
  return s;
}

Frame RootFrame(const CanvasSpace& s) {
  Frame f;
  f.w = static_cast<float>(Screen::width()) / s.scale;
  f.h = s.height;
  return f;
}

const Canvas* NearestCanvas(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// Climbs to the nearest canvas and applies each layout on the way back down. The extra scale is 1
// throughout, so a button's rectangle for hit tests does not shrink while it is pressed.
Frame FrameOf(const GameObject* obj, const CanvasSpace& s) {
  if (!obj || obj->GetComponent<Canvas>()) return RootFrame(s);
  return ChildFrame(FrameOf(obj->parent(), s), obj, 1);
}

// One graphic as the walk met it, with what it inherits already worked out. space points into
// Walker::spaces, so a visit must not be used after its walker is gone.
struct Visit {
  const Graphic* graphic;
  UIRect rect;
  UIRect clip;
  bool clipped;
  float alpha;
  bool blocks;  // the groups above let it take touches
  int canvasOrder;
  const CanvasSpace* space;
  Color tint;
};

struct Walker {
  // What the walk is for: finding what a point hits, what to draw, or
  // everything, shown or not, at rest (hidden objects, disabled graphics and
  // canvases too, a collapsed scale, a popup before it opens, taken as 1).
  enum class For : uint8_t { Hits, Drawing, Everything };
  Walker(For what, std::vector<Visit>* visits)
      : drawing(what == For::Drawing), out(visits), everything(what == For::Everything) {}

  bool drawing;  // the press look applies only to what is drawn
  std::map<const Graphic*, Color> tints;
  std::map<const GameObject*, float> pressScale;
  std::vector<Visit>* out;
  bool everything;

  // Runs before the walk because a selectable's target graphic need not be on its own object, and
  // the walk may reach that graphic first. Without a target the object's own graphic takes the
  // tint. Only buttons have colours to choose from; any other selectable darkens to 0.85 when
  // pressed and looks unchanged when disabled.
  void Prepare() {
    World* w = World::current();
    if (!w) return;
    w->ForEachKept<Selectable>([&](Selectable& s) {
      if (!s.isActiveAndEnabled()) return;
      const Graphic* g = s.targetGraphic.get();
      if (!g) g = s.gameObject()->GetComponent<Graphic>();
      Color tint{1, 1, 1, 1};
      auto* b = dynamic_cast<Button*>(&s);
      if (!s.IsInteractable()) {
        if (b) tint = b->disabledColor;
      } else if (s.pressed()) {
        if (b) {
          tint = b->pressedColor;
          if (drawing) pressScale[s.gameObject()] = b->pressedScale;
        } else {
          tint = {0.85f, 0.85f, 0.85f, 1};
        }
      }
      if (g) tints[g] = tint;
    });
  }

  // What the walk needs of one object's components, found in one pass: the
  // first of each kind as GetComponent (or Enabled) finds it, and its graphics.
  struct Parts {
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    const CanvasGroup* group = nullptr;  // the first enabled one
    const ScrollView* scroll = nullptr;  // the first enabled one
  };
  Parts Sort(const GameObject* obj) {
    Parts p;
    graphics.clear();
    for (auto& c : obj->components()) {
      const Component* comp = c.get();
      if (auto* g = dynamic_cast<const Graphic*>(comp)) {
        graphics.push_back(g);
        continue;  // a graphic is none of the others
      }
      if (!comp->control()->ptr) continue;  // gone, though still listed
      if (!p.rect)
        if (auto* rt = dynamic_cast<const RectTransform*>(comp)) {
          p.rect = rt;
          continue;
        }
      if (!p.canvas)
        if (auto* cv = dynamic_cast<const Canvas*>(comp)) {
          p.canvas = cv;
          continue;
        }
      if (!p.group)
        if (auto* g = dynamic_cast<const CanvasGroup*>(comp); g && g->enabled()) {
          p.group = g;
          continue;
        }
      if (!p.scroll)
        if (auto* sv = dynamic_cast<const ScrollView*>(comp); sv && sv->enabled()) p.scroll = sv;
    }
    return p;
  }

  // Records an object's graphics before those of its children, and children by index, so later
  // visits are drawn over earlier ones. alpha, blocks and clip are passed by value: what one
  // branch changes does not reach its siblings.
  void Walk(const GameObject* obj, const Frame& parent, const CanvasSpace& space, float alpha,
            bool blocks, UIRect clip, bool clipped, int canvasOrder, bool isRoot) {
    if (!obj->activeSelf() && !everything) return;
    Parts parts = Sort(obj);
    // Run starts that canvas afresh, so alpha, touch blocking and clipping from the objects above
    // do not carry into it.
    if (!isRoot && parts.canvas) return;  // drawn as a canvas of its own
    if (auto* g = parts.group) {
      // A group of alpha 0.5 inside another of 0.5 gives 0.25; with ignoreParentGroups it gives
      // 0.5, and its own blocksRaycasts decides alone.
      if (g->ignoreParentGroups) {
        alpha = g->alpha;
        blocks = g->blocksRaycasts;
      } else {
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
      }
    }
    float extra = 1;
    if (auto it = pressScale.find(obj); it != pressScale.end()) extra = it->second;
    Frame f = isRoot ? parent : ChildFrameOf(parent, obj, parts.rect, extra, everything);
    UIRect r = space.ToScreen(f);
    for (const Graphic* g : graphics) {
      if ((!g->enabled() && !everything) || g->IsDestroyed()) continue;
      Color tint{1, 1, 1, 1};
      if (auto it = tints.find(g); it != tints.end()) tint = it->second;
      out->push_back({g, r, clip, clipped, alpha, blocks, canvasOrder, &space, tint});
    }
    // Done after the object's own graphics were recorded, so the clip bounds its descendants only.
    // A scroll view inside another narrows the clip to where both overlap.
    if (auto* sv = parts.scroll; sv && sv->clip) {
      clip = clipped ? clip.Intersect(r) : r;
      clipped = true;
    }
    for (int i = 0; i < obj->childCount(); ++i)
      Walk(obj->child(i), f, space, alpha, blocks, clip, clipped, canvasOrder, false);
  }

  // Every canvas of the current world, switched on or not.
  static std::vector<Canvas*> AllCanvases() {
    std::vector<Canvas*> out;
    if (World* w = World::current())
      w->ForEach<Canvas>([&](Canvas& c) {
        if (!c.gameObject()->IsDestroyed()) out.push_back(&c);
      });
    return out;
  }

  // Every graphic of every canvas, in drawing order.
  std::vector<CanvasSpace> spaces;
  // The graphics of the object being walked, found by Sort (one list for the
  // whole walk: each object's are used before its children are walked).
  std::vector<const Graphic*> graphics;
  void Run() {
    Prepare();
    auto canvases = everything ? AllCanvases() : UI::Canvases();
    // Sized in full before any walk: visits keep pointers to these elements, and growing the
    // vector later would move them.
    spaces.resize(canvases.size());
    for (size_t i = 0; i < canvases.size(); ++i) {
      spaces[i] = SpaceOf(canvases[i]);
      Walk(canvases[i]->gameObject(), RootFrame(spaces[i]), spaces[i], 1, true, {}, false,
           canvases[i]->sortingOrder, true);
    }
  }
};

// Climbs until something refuses or a group with ignoreParentGroups cuts off whatever is above it.
// Objects without an enabled group count as willing, but an inactive one refuses.
bool InGroupsInteractable(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent()) {
    if (!o->activeSelf()) return false;
    if (auto* g = Enabled<CanvasGroup>(o)) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

// Turns pointer distances into canvas distances: 0.5 where a canvas unit covers two pixels.
float CanvasUnitsPerPixel(const GameObject* obj) {
  return 1.0f / SpaceOf(NearestCanvas(obj)).scale;
}

}  // namespace

// --- UIRect ---

UIRect UIRect::Intersect(const UIRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Held at 0 so that rectangles apart from each other give an empty one: spans 0..10 and 20..30
  // give x 20 and width max(0, 10 - 20) = 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// --- Canvas ---

float Canvas::scaleFactor() const {
  // The tighter axis decides, so the whole reference area fits: a window of 1600 x 1200 and a
  // reference of 800 x 800 give min(2, 1.5) = 1.5, which makes size() about 1067 x 800. Reference
  // sides below 1 count as 1 to keep the division defined.
  float s = std::min(static_cast<float>(Screen::width()) / std::max(1.0f, referenceWidth),
                     static_cast<float>(Screen::height()) / std::max(1.0f, referenceHeight));
  return s > 0 ? s : 1;
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::OnEnable() {
  if (order == 0) order = ++CanvasCounter();
  LiveCanvases().emplace_back(this);
}
void Canvas::OnDisable() {
  std::erase_if(LiveCanvases(), [this](auto& r) { return !r || r.get() == this; });
}
void Canvas::OnDestroy() {
  OnDisable();
}
void Canvas::Update() {
  UI::ProcessInput();
}

// --- RectTransform ---

void RectTransform::SetAnchor(Anchor a) {
  // The pivot goes to the same edge as the anchors, so anchoredPosition is measured from that
  // edge: TopLeft with position (10, -10) puts the top left corner 10 to the right of and 10 below
  // the parent's. On a stretched axis the anchors run from 0 to 1, and sizeDelta becomes the
  // difference from the parent's size.
  auto set = [&](float x0, float y0, float x1, float y1, float px, float py) {
    anchorMin = {x0, y0};
    anchorMax = {x1, y1};
    pivot = {px, py};
  };
  switch (a) {
    case Anchor::TopLeft:
      set(0, 1, 0, 1, 0, 1);
      break;
    case Anchor::Top:
      set(0.5f, 1, 0.5f, 1, 0.5f, 1);
      break;
    case Anchor::TopRight:
      set(1, 1, 1, 1, 1, 1);
      break;
    case Anchor::Left:
      set(0, 0.5f, 0, 0.5f, 0, 0.5f);
      break;
    case Anchor::Center:
      set(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
      break;
    case Anchor::Right:
      set(1, 0.5f, 1, 0.5f, 1, 0.5f);
      break;
    case Anchor::BottomLeft:
      set(0, 0, 0, 0, 0, 0);
      break;
    case Anchor::Bottom:
      set(0.5f, 0, 0.5f, 0, 0.5f, 0);
      break;
    case Anchor::BottomRight:
      set(1, 0, 1, 0, 1, 0);
      break;
    case Anchor::StretchTop:
      set(0, 1, 1, 1, 0.5f, 1);
      break;
    case Anchor::StretchMiddle:
      set(0, 0.5f, 1, 0.5f, 0.5f, 0.5f);
      break;
    case Anchor::StretchBottom:
      set(0, 0, 1, 0, 0.5f, 0);
      break;
    case Anchor::StretchLeft:
      set(0, 0, 0, 1, 0, 0.5f);
      break;
    case Anchor::StretchCenter:
      set(0.5f, 0, 0.5f, 1, 0.5f, 0.5f);
      break;
    case Anchor::StretchRight:
      set(1, 0, 1, 1, 1, 0.5f);
      break;
    case Anchor::StretchAll:
      set(0, 0, 1, 1, 0.5f, 0.5f);
      break;
  }
}

RectTransform* RectTransform::Set(Anchor a, Vec2 position, Vec2 size) {
  SetAnchor(a);
  anchoredPosition = position;
  sizeDelta = size;
  return this;
}

// In the object's own units, before its localScale or the canvas scale; ScreenRect has both
// applied.
Vec2 RectTransform::rectSize() const {
  CanvasSpace s = SpaceOf(canvas());
  Frame f = FrameOf(gameObject(), s);
  return {f.w, f.h};
}

UIRect RectTransform::ScreenRect() const {
  CanvasSpace s = SpaceOf(canvas());
  return s.ToScreen(FrameOf(gameObject(), s));
}

Canvas* RectTransform::canvas() const {
  return const_cast<Canvas*>(NearestCanvas(gameObject()));
}

// --- Selectable / Button ---

bool Selectable::IsInteractable() const {
  return interactable && InGroupsInteractable(gameObject());
}

void Button::Click() {
  if (!IsInteractable()) return;
  // onClick may destroy this button; the reference tells whether operation and target may still be
  // read afterwards.
  Ref<Button> self(this);
  if (onClick) onClick();
  if (!self || operation.empty()) return;
  GameObject* t = target ? target.get() : gameObject();
  if (t) t->SendMessageOrLog(operation);
}

// --- Slider ---

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works, as the signs cancel: min 10, max 0
  // and value 4 give -6 / -10 = 0.6.
  if (maxValue == minValue) return 0;
  return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) {
  value = v;
  Sync();
}

void Slider::Sync() {
  // std::clamp requires its lower bound not to exceed the upper one, which a reversed range would
  // break.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Rounding comes before clamping, so a fractional bound wins: in a range of 0 to 2.5, 2.7 rounds
  // to 3 and ends at 2.5.
  if (wholeNumbers) value = std::round(value);
  value = std::clamp(value, lo, hi);
  float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) {
    handleRect->anchorMin.x = t;
    handleRect->anchorMax.x = t;
  }
  // The first sync records the value without calling anyone. notified_ is stored before the
  // callback, so a callback that sets the same value again does not recurse.
  if (!hasNotified_ || notified_ != value) {
    bool first = !hasNotified_;
    hasNotified_ = true;
    notified_ = value;
    if (!first && onValueChanged) onValueChanged(value);
  }
}

void Slider::LateUpdate() {
  // Picks up changes written straight to value or the range, without SetValue.
  Sync();
}

// --- ScrollView ---

Vec2 ScrollView::contentPosition() const {
  return content ? content->anchoredPosition : Vec2{0, 0};
}

void ScrollView::SetContentPosition(Vec2 p) {
  if (content) content->anchoredPosition = p;
}

void ScrollView::Clamp() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!content || !rt) return;
  // Compared in window pixels, where the scales of both objects are already included; kx and ky
  // convert the correction back to the content's units.
  UIRect v = rt->ScreenRect(), c = content->ScreenRect();
  Vec2 cs = content->rectSize();
  // window pixels per canvas unit of the content
  float kx = cs.x > 0 && c.w > 0 ? c.w / cs.x : 1 / CanvasUnitsPerPixel(gameObject());
  float ky = cs.y > 0 && c.h > 0 ? c.h / cs.y : 1 / CanvasUnitsPerPixel(gameObject());
  if (vertical) {
    float dy = 0;  // window pixels to move the content down
    // Content no taller than the viewport is pinned to its top; taller content may leave no gap at
    // either end. With a viewport from 100 to 500 and content from 0 to 450, dy is 500 - 450 = 50.
    if (c.h <= v.h || c.y > v.y)
      dy = v.y - c.y;  // top to the viewport's top
    else if (c.y + c.h < v.y + v.h)
      dy = (v.y + v.h) - (c.y + c.h);
    if (dy != 0) {
      // Anchored y grows upwards, so moving down subtracts. The speed is dropped, or inertia would
      // go on pushing against the edge.
      content->anchoredPosition.y -= dy / ky;
      velocity_.y = 0;
    }
  }
  // The same rule with the left edge in place of the top; x grows to the right in both spaces, so
  // the correction is added.
  if (horizontal) {
    float dx = 0;
    if (c.w <= v.w || c.x > v.x)
      dx = v.x - c.x;
    else if (c.x + c.w < v.x + v.w)
      dx = (v.x + v.w) - (c.x + c.w);
    if (dx != 0) {
      content->anchoredPosition.x += dx / kx;
      velocity_.x = 0;
    }
  }
}

// The first call only records the position. Later ones store it before calling out, because the
// callback may move the content again or destroy this view, which self detects.
void ScrollView::Notify() {
  Vec2 p = contentPosition();
  if (hasNotified_ && p == notified_) return;
  bool first = !hasNotified_;
  hasNotified_ = true;
  notified_ = p;
  if (first) return;
  Ref<ScrollView> self(this);
  if (onValueChanged) onValueChanged(p);
  if (!self || operation.empty()) return;
  GameObject* t = target ? target.get() : gameObject();
  if (t) t->SendMessageOrLog(operation);
}

void ScrollView::LateUpdate() {
  if (!content) return;
  // Unscaled time lets a list glide on while the time scale is 0.
  float dt = Time::unscaledDeltaTime();
  if (!dragging_ && inertia && dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
    // decelerationRate is the share of speed left after one second, whatever the frame rate: at
    // 0.25, two steps of 0.5 s each keep half, together 0.25.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // Decay alone only approaches 0, so speeds below 1 unit per second are cut off.
    if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
    if (vertical) content->anchoredPosition.y += velocity_.y * dt;
    if (horizontal) content->anchoredPosition.x += velocity_.x * dt;
  }
  if (!inertia && !dragging_) velocity_ = {0, 0};
  // Between moving and notifying, so that listeners are told the position after the limits were
  // applied.
  Clamp();
  Notify();
}

// --- UI ---

std::vector<Canvas*> UI::Canvases() {
  auto& live = LiveCanvases();
  // Swept first, because the loop below dereferences every entry.
  std::erase_if(live, [](auto& r) { return !r; });
  std::vector<Canvas*> out;
  for (auto& r : live)
    if (r->isActiveAndEnabled() && !r->gameObject()->IsDestroyed()) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->order < b->order;
  });
  return out;
}

Graphic* UI::Raycast(Vec2 p) {
  std::vector<Visit> visits;
  Walker w(Walker::For::Hits, &visits);
  w.Run();
  for (auto it = visits.rbegin(); it != visits.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocks) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    if (it->rect.Contains(p)) return const_cast<Graphic*>(it->graphic);
  }
  return nullptr;
}

bool UI::RaycastBlocked(Vec2 p) {
  Graphic* g = Raycast(p);
  if (!g) return false;
  // Only a scroll view on the hit graphic's own object can let the press through to the world;
  // other hits block it.
  if (auto* sv = Enabled<ScrollView>(g->gameObject())) return sv->blocksWorld;
  return true;
}

bool UI::IsPointerOverBlockingElement() {
  return RaycastBlocked({Input::mouseX(), Input::mouseY()});
}

Collider2D* UI::OverlapPointer(const Camera* camera) {
  if (!camera) camera = Camera::main();
  if (!camera || IsPointerOverBlockingElement()) return nullptr;
  Vec3 w = camera->ScreenToWorldPoint({Input::mouseX(), Input::mouseY()});
  return Physics2D::OverlapPoint(w.xy());
}

void UI::ProcessInput() {
  auto& s = P();
  World* w = World::current();
  int64_t frame = w ? w->frameCount : 0;
  if (s.lastFrame == frame) return;  // once a frame
  s.lastFrame = frame;
  Vec2 p{Input::mouseX(), Input::mouseY()};

  auto sliderAt = [](Slider* sl, Vec2 pt) {
    auto* rt = sl->gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    UIRect r = rt->ScreenRect();
    if (r.w <= 0) return;
    float t = Clamp01((pt.x - r.x) / r.w);
    sl->SetValue(sl->minValue + (sl->maxValue - sl->minValue) * t);
  };

  if (Input::GetMouseButtonDown()) {
    if (s.press) s.press->pressed_ = false;
    if (s.scroll) s.scroll->dragging_ = false;
    s.press.reset();
    s.scroll.reset();
    s.cancelled = false;
    s.pressPoint = p;
    if (Graphic* g = Raycast(p)) {
      for (GameObject* o = g->gameObject(); o; o = o->parent()) {
        if (!s.press)
          if (auto* sel = Enabled<Selectable>(o); sel && sel->IsInteractable()) s.press = sel;
        if (!s.scroll)
          if (auto* sv = Enabled<ScrollView>(o)) s.scroll = sv;
        if (o->GetComponent<Canvas>()) break;
      }
    }
    if (s.press) {
      s.press->pressed_ = true;
      if (auto* sl = dynamic_cast<Slider*>(s.press.get())) sliderAt(sl, p);
    }
  } else if (Input::GetMouseButton()) {
    if (auto* sl = dynamic_cast<Slider*>(s.press.get())) {
      sliderAt(sl, p);
    } else {
      if (s.scroll && !s.scroll->dragging_ && s.scroll->content) {
        float threshold = 8.0f / CanvasUnitsPerPixel(s.scroll->gameObject());  // 8 canvas units
        if (Vec2::Distance(p, s.pressPoint) > threshold) {
          ScrollView* sv = s.scroll.get();
          sv->dragging_ = true;
          sv->dragStartPointer_ = s.pressPoint;  // the content keeps to the finger
          sv->dragStartContent_ = sv->contentPosition();
          sv->lastDragPosition_ = sv->contentPosition();
          sv->velocity_ = {0, 0};
          if (s.press) {
            s.press->pressed_ = false;
            s.press.reset();
            s.cancelled = true;
          }
        }
      }
      if (s.press) {
        auto* rt = s.press->gameObject()->GetComponent<RectTransform>();
        s.press->pressed_ = rt && rt->ScreenRect().Contains(p);
      }
    }
    if (s.scroll && s.scroll->dragging_ && s.scroll->content) {
      ScrollView* sv = s.scroll.get();
      float k = CanvasUnitsPerPixel(sv->gameObject());
      Vec2 d{(p.x - sv->dragStartPointer_.x) * k, -(p.y - sv->dragStartPointer_.y) * k};
      Vec2 pos = sv->dragStartContent_;
      if (sv->horizontal) pos.x += d.x;
      if (sv->vertical) pos.y += d.y;
      sv->content->anchoredPosition = pos;
      float dt = Time::unscaledDeltaTime();
      if (dt > 0) {
        Vec2 v = (pos - sv->lastDragPosition_) * (1 / dt);
        float t = std::min(1.0f, dt * 10);
        sv->velocity_ = {Lerp(sv->velocity_.x, v.x, t), Lerp(sv->velocity_.y, v.y, t)};
      }
      sv->lastDragPosition_ = pos;
    }
  }
  if (Input::GetMouseButtonUp()) {
    Ref<Selectable> press = s.press;
    s.press.reset();
    if (s.scroll) s.scroll->dragging_ = false;
    s.scroll.reset();
    if (press) {
      press->pressed_ = false;
      auto* b = dynamic_cast<Button*>(press.get());
      auto* rt = press->gameObject()->GetComponent<RectTransform>();
      if (b && !s.cancelled && rt && rt->ScreenRect().Contains(p) && b->IsInteractable() &&
          b->isActiveAndEnabled())
        b->Click();
    }
  }
}

std::vector<UI::DrawItem> UI::CollectDrawList() {
  return Collect(false);
}

std::vector<UI::DrawItem> UI::CollectEveryItem() {
  return Collect(true);
}

std::vector<UI::DrawItem> UI::Collect(bool everything) {
  std::vector<Visit> visits;
  Walker w(everything ? Walker::For::Everything : Walker::For::Drawing, &visits);
  w.Run();
  std::vector<DrawItem> out;
  out.reserve(visits.size());
  for (auto& v : visits) {
    DrawItem d;
    d.rect = v.rect;
    d.clip = v.clip;
    d.clipped = v.clipped;
    d.canvasOrder = v.canvasOrder;
    Color c = v.graphic->color;
    d.color = {c.r * v.tint.r, c.g * v.tint.g, c.b * v.tint.b, c.a * v.tint.a * v.alpha};
    if (everything) {  // a hidden or faded item as it looks shown
      d.color.a = c.a * v.tint.a;
      if (d.color.a <= 0) d.color.a = 1;
    }
    if (d.color.a <= 0 || d.rect.w <= 0 || d.rect.h <= 0) continue;
    float scale = v.space->scale;
    if (auto* img = dynamic_cast<const Image*>(v.graphic)) {
      d.kind = DrawItem::Kind::Image;
      d.image = img;
      auto fit = [&](DrawItem& item, const Sprite* sp) {
        if (!sp || !img->preserveAspect || sp->width <= 0 || sp->height <= 0) return;
        float a = sp->width / sp->height;
        if (item.rect.w / item.rect.h > a) {
          float nw = item.rect.h * a;
          item.rect.x += (item.rect.w - nw) / 2;
          item.rect.w = nw;
        } else {
          float nh = item.rect.w / a;
          item.rect.y += (item.rect.h - nh) / 2;
          item.rect.h = nh;
        }
      };
      if (everything && img->sprite)
        for (const SpritePtr& other : img->alsoShows) {
          if (!other || other == img->sprite) continue;
          DrawItem o = d;
          o.otherSprite = other.get();
          fit(o, other.get());
          out.push_back(o);
        }
      fit(d, img->sprite.get());
      float f = everything ? 1 : Clamp01(img->fillAmount);
      if (f <= 0) continue;
      if (f < 1) {
        if (img->fillMethod == Image::FillMethod::Horizontal) {
          if (img->fillOrigin == 0) {
            d.u1 = f;
          } else {
            d.rect.x += d.rect.w * (1 - f);
            d.u0 = 1 - f;
          }
          d.rect.w *= f;
        } else {
          if (img->fillOrigin == 0) {  // from the bottom
            d.rect.y += d.rect.h * (1 - f);
            d.v0 = 1 - f;
          } else {
            d.v1 = f;
          }
          d.rect.h *= f;
        }
      }
      d.cornerRadiusPx = img->cornerRadius * scale;
    } else if (auto* txt = dynamic_cast<const Text*>(v.graphic)) {
      if (txt->text.empty()) continue;
      d.kind = DrawItem::Kind::Text;
      d.text = txt;
      d.fontPx = txt->fontSize * scale;
      d.shadowOffsetPx = {txt->shadowOffset.x * scale, -txt->shadowOffset.y * scale};
    } else {
      continue;
    }
    out.push_back(d);
  }
  return out;
}

}  // namespace engine
