#pragma once
// Screen-space user interface: canvases on a 480 x 800 reference screen
// scaled to the window, anchored rectangles, images, texts, buttons, sliders,
// a vertical scroll view and touch-blocking groups.
//
// All of it is plain math on Input and Screen: it runs headless in tests; the
// platform layer only draws UI::CollectDrawList().
//
//   auto* root = w.CreateObject("HUD");
//   root->AddComponent<engine::Canvas>()->sortingOrder = 1;
//   auto* btn = w.CreateObject("Pause", root);
//   btn->AddComponent<engine::RectTransform>()->Set(engine::RectTransform::Anchor::TopRight,
//                                                   {-20, -20}, {64, 64});
//   btn->AddComponent<engine::Image>()->sprite = engine::Sprite::Get("art/ui/pause.svg");
//   btn->AddComponent<engine::Button>()->onClick = [] { ... };
//
// Canvas units: 1 unit = scaleFactor() window pixels; y grows upwards inside
// a canvas (anchors (0,0) bottom-left to (1,1) top-right). Screen points are
// window pixels with the origin at the top-left corner, as Input gives them.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace engine {

class Collider2D;
class Camera;

// A rectangle in window pixels, top-left origin.
struct UIRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  UIRect Intersect(const UIRect& o) const;
  bool operator==(const UIRect&) const = default;
};

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr float kReferenceWidth = 480, kReferenceHeight = 800;
  int sortingOrder = 0;  // larger draws later (on top) and takes touches first
  float referenceWidth = kReferenceWidth, referenceHeight = kReferenceHeight;

  // Window pixels per canvas unit: the reference screen fits the window
  // (the smaller of the two ratios), so the canvas is at least 480 x 800.
  float scaleFactor() const;
  Vec2 size() const;   // the whole window in canvas units
  uint64_t order = 0;  // creation order, breaks sorting ties

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;  // runs the UI's pointer handling once per frame
};

// Where a UI object sits inside its parent (the canvas or a parent rectangle).
class RectTransform : public ComponentOf<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // pivot's offset from the anchor point, canvas units
  Vec2 sizeDelta{100, 100};     // size beyond the anchors' span (the size when anchors meet)

  enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    StretchTop,     // full width along the top edge
    StretchMiddle,  // full width across the middle
    StretchBottom,  // full width along the bottom edge
    StretchLeft,    // full height along the left edge
    StretchCenter,  // full height down the middle
    StretchRight,   // full height along the right edge
    StretchAll,     // the whole parent
  };
  // Sets the anchors and the pivot to the preset (e.g. TopRight: anchor and
  // pivot at (1, 1)), then the anchored position and the size (for stretched
  // sides the size is added to the parent's span: 0 fills it).
  RectTransform* Set(Anchor a, Vec2 position, Vec2 size);
  void SetAnchor(Anchor a);

  // The rectangle's size in canvas units, without scale.
  Vec2 rectSize() const;
  // Where it is on the window, with every scale of it and its parents.
  UIRect ScreenRect() const;
  Canvas* canvas() const;  // the nearest canvas above (or on) this object
};

// Something drawn on a canvas.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;  // takes touches (and so keeps them from the world)
};

class Image : public ComponentOf<Image, Graphic> {
 public:
  SpritePtr sprite;  // none: a plain rectangle of `color` (rounded by cornerRadius)
  enum class FillMethod { Horizontal, Vertical };
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;    // 0: fills from the left (bottom), 1: from the right (top)
  float fillAmount = 1;  // 0..1 of the picture shown
  bool preserveAspect = false;
  float cornerRadius = 0;  // canvas units, for a plain rectangle
  // Other pictures the code puts into this image while the scene plays (a
  // badge that turns from "+" to "1"): prepared with the scene at the size
  // they are drawn at, as `sprite` is.
  std::vector<SpritePtr> alsoShows;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }  // labels let touches through unless asked
  std::string text;
  float fontSize = 28;  // canvas units per em (a line is about 1.25 em high)
  bool bold = true;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;               // wrap at the rectangle's width ('\n' always breaks)
  Color shadowColor{0, 0, 0, 0};  // alpha 0: no shadow
  Vec2 shadowOffset{2, -2};       // canvas units
};

// A UI element the pointer can operate.
class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted by the press look (none: the Graphic on this object)
  bool pressed() const { return pressed_; }
  // Interactable here and in every group above it.
  bool IsInteractable() const;

 protected:
  friend struct UI;
  bool pressed_ = false;
};

class Button : public ComponentOf<Button, Selectable> {
 public:
  std::function<void()> onClick;
  // A named operation sent to `target` (or, without one, this object) on a
  // click; survives template copies where a captured pointer would not.
  Ref<GameObject> target;
  std::string operation;
  // The press look: colour multiplier and scale while held down.
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  float pressedScale = 0.94f;
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};
  // Runs the click now (what a tap on the button does).
  void Click();
};

class Slider : public ComponentOf<Slider, Selectable> {
 public:
  float minValue = 0, maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;    // its right anchor follows the value
  Ref<RectTransform> handleRect;  // its anchors follow the value
  std::function<void(float)> onValueChanged;
  void SetValue(float v);  // clamps (and rounds), notifies when it changed
  float normalizedValue() const;
  void LateUpdate() override;  // keeps the fill and handle on the value

 private:
  friend struct UI;
  float notified_ = 0;
  bool hasNotified_ = false;
  void Sync();
};

// A vertical (or horizontal) scroll view: its own rectangle is the viewport,
// `content` moves inside it under a drag, keeps gliding after release and
// stays within range: the content covers the viewport (a content shorter than
// the viewport keeps its top at the viewport's top).
class ScrollView : public ComponentOf<ScrollView> {
 public:
  Ref<RectTransform> content;
  bool vertical = true, horizontal = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  bool clip = true;                 // content drawn and touched only inside the viewport
  // Whether touches on the viewport's own picture stay from the world; off by
  // default so that world objects shown behind a scroll view still get their
  // presses (a press that becomes a drag can be told by the content moving).
  bool blocksWorld = false;
  std::function<void(Vec2)> onValueChanged;  // the content's anchored position
  Ref<GameObject> target;                    // named notification (optional)
  std::string operation;

  Vec2 contentPosition() const;
  void SetContentPosition(Vec2 p);  // clamped at the next LateUpdate
  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity_ = {0, 0}; }
  void LateUpdate() override;

 private:
  friend struct UI;
  Vec2 velocity_{0, 0};
  bool dragging_ = false;
  Vec2 dragStartPointer_{0, 0}, dragStartContent_{0, 0};
  Vec2 lastDragPosition_{0, 0};
  Vec2 notified_{0, 0};
  bool hasNotified_ = false;
  void Clamp();
  void Notify();
};

// Alpha, touch blocking and interactivity for a whole subtree.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

struct UI {
  // The topmost element under a screen point that takes touches, if any.
  static Graphic* Raycast(Vec2 screenPoint);
  // True when a UI element that takes touches (and keeps them from the world)
  // is under the point: the world's touch areas must not see this touch.
  static bool RaycastBlocked(Vec2 screenPoint);
  // RaycastBlocked at the pointer's position.
  static bool IsPointerOverBlockingElement();
  static bool PointerOverUI() { return IsPointerOverBlockingElement(); }
  // The world touch area under the pointer through `camera` (the main camera
  // when none), or none when the UI takes the touch.
  static Collider2D* OverlapPointer(const Camera* camera = nullptr);

  // Presses, drags and clicks of this frame's pointer. Canvases call it in
  // their Update; it runs once per frame however many canvases there are.
  // (What it keeps between frames is the current world's: World::uiPointer.)
  static void ProcessInput();

  // What to draw, in order: canvases by sorting order, each in hierarchy order.
  struct DrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    UIRect rect;  // window pixels, scale applied
    UIRect clip;  // drawing is limited to this rectangle
    bool clipped = false;
    Color color;  // with group alpha and the press look
    const Image* image = nullptr;
    const Text* text = nullptr;
    // Image: the part of the picture shown (0..1, top-left origin) after the fill.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float cornerRadiusPx = 0;
    float fontPx = 0;  // Text: line height in window pixels
    Vec2 shadowOffsetPx{0, 0};
    int canvasOrder = 0;
    // Every item: the picture to prepare, when it is one of the image's
    // `alsoShows` rather than its sprite.
    const Sprite* otherSprite = nullptr;
  };
  static std::vector<DrawItem> CollectDrawList();
  // Every image and text of every canvas, shown or not, as it is drawn when
  // shown at rest: hidden objects, disabled graphics and canvases included,
  // full alpha, a whole fill, a collapsed scale (a popup before it opens)
  // taken as 1. What a scene may show later, for preparing its pictures and
  // texts when it loads.
  static std::vector<DrawItem> CollectEveryItem();
  // Enabled canvases in drawing order.
  static std::vector<Canvas*> Canvases();

 private:
  static std::vector<DrawItem> Collect(bool everything);
};

}  // namespace engine
