// The UI's math and pointer handling, headless: anchoring on the reference
// screen, a button taking a press away from the world, sorting of canvases,
// touch-blocking groups, the slider and the scroll view's range and glide.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;
using A = RectTransform::Anchor;

namespace {

constexpr float kStep = 1.0f / 60;

class PresentUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 900);  // canvas scale 1.125: exactly the 480 x 800 reference
    Input::Reset();
  }
  void TearDown() override { Input::Reset(); }
  static void Frame(World& w) {
    w.Step(kStep);
    Input::BeginFrame();
  }
  static void Press(World& w, Vec2 p) {
    Input::PointerDown(p.x, p.y);
    Frame(w);
  }
  static void Hold(World& w, Vec2 p) {
    Input::PointerMove(p.x, p.y);
    Frame(w);
  }
  static void Release(World& w, Vec2 p) {
    Input::PointerUp(p.x, p.y);
    Frame(w);
  }
  static GameObject* Ui(World& w, const char* name, GameObject* parent, A a, Vec2 pos, Vec2 size) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Set(a, pos, size);
    return o;
  }
  static GameObject* MakeCanvas(World& w, int order) {
    auto* c = w.CreateObject("Canvas");
    c->AddComponent<Canvas>()->sortingOrder = order;
    return c;
  }
};

TEST_F(PresentUITest, AnchorsPlaceRectanglesOnTheScaledReferenceScreen) {
  World w;
  auto* canvas = MakeCanvas(w, 0);
  struct Case {
    A anchor;
    Vec2 pos, size;
    UIRect expected;  // window pixels, top-left origin
  };
  const float k = 1.125f;
  const std::vector<Case> cases = {
      {A::TopRight, {-20, -20}, {64, 64}, {540 - 84 * k, 20 * k, 64 * k, 64 * k}},
      {A::TopLeft, {10, -30}, {100, 50}, {10 * k, 30 * k, 100 * k, 50 * k}},
      {A::BottomLeft, {0, 0}, {480, 100}, {0, 900 - 100 * k, 540, 100 * k}},
      {A::Center, {0, 0}, {100, 100}, {270 - 50 * k, 450 - 50 * k, 100 * k, 100 * k}},
      {A::Bottom, {0, 14}, {448, 192}, {270 - 224 * k, 900 - 206 * k, 448 * k, 192 * k}},
      {A::StretchAll, {0, 0}, {-40, -40}, {20 * k, 20 * k, 440 * k, 760 * k}},
      {A::StretchTop, {0, -10}, {0, 60}, {0, 10 * k, 540, 60 * k}},
  };
  for (const Case& c : cases) {
    auto* o = Ui(w, "r", canvas, c.anchor, c.pos, c.size);
    UIRect r = o->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.w, c.expected.w, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.h, c.expected.h, 0.01f) << static_cast<int>(c.anchor);
  }

  // a child sits in its parent; the parent's scale (around its pivot) carries over
  auto* parent = Ui(w, "p", canvas, A::Center, {0, 0}, {200, 100});
  auto* child = Ui(w, "c", parent, A::TopRight, {0, 0}, {50, 20});
  parent->localScale = {2, 2, 1};
  UIRect r = child->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.x, 270 + (100 - 50) * 2 * k, 0.01f);
  EXPECT_NEAR(r.y, 450 - 50 * 2 * k, 0.01f);
  EXPECT_NEAR(r.w, 100 * k, 0.01f);

  // a wider window keeps the reference height and shows more canvas sideways
  Screen::SetSize(1080, 900);
  Canvas* cv = canvas->GetComponent<Canvas>();
  EXPECT_NEAR(cv->scaleFactor(), 1.125f, 1e-5f);
  EXPECT_NEAR(cv->size().x, 960, 0.01f);
  auto* right = Ui(w, "right", canvas, A::TopRight, {0, 0}, {100, 100});
  EXPECT_NEAR(right->GetComponent<RectTransform>()->ScreenRect().x, 1080 - 112.5f, 0.01f);
}

// A button over a world touch area: the press is the button's, the world's
// point query under the pointer sees nothing, the release clicks. A group that
// lets touches through gives the press back to the world.
TEST_F(PresentUITest, AButtonOverATouchAreaTakesThePress) {
  struct Case {
    const char* name;
    bool groupBlocks, interactable;
    bool expectBlocked;
    int expectClicks;
  };
  const std::vector<Case> cases = {
      {"button takes it", true, true, true, 1},
      {"switched-off button still covers the world", true, false, true, 0},
      {"group lets touches through", false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto* cam = w.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>();
    auto* area = w.CreateObject("Jewel");
    auto* box = area->AddComponent<BoxCollider2D>();
    auto* canvas = MakeCanvas(w, 0);
    auto* panel = Ui(w, "Panel", canvas, A::StretchAll, {0, 0}, {0, 0});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->blocksRaycasts = c.groupBlocks;
    auto* btn = Ui(w, "Button", panel, A::Center, {0, 0}, {120, 60});
    btn->AddComponent<Image>();
    auto* b = btn->AddComponent<Button>();
    b->interactable = c.interactable;
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    Frame(w);

    Vec2 centre{270, 450};
    ASSERT_EQ(Physics2D::OverlapPoint(cam->GetComponent<Camera>()->ScreenToWorldPoint(centre).xy()),
              box);
    Input::PointerDown(centre.x, centre.y);
    EXPECT_EQ(UI::IsPointerOverBlockingElement(), c.expectBlocked);
    EXPECT_EQ(UI::OverlapPointer() == nullptr, c.expectBlocked);
    Frame(w);
    EXPECT_EQ(b->pressed(), c.expectClicks > 0);
    Release(w, centre);
    EXPECT_EQ(clicks, c.expectClicks);
    EXPECT_FALSE(b->pressed());
    // beside the button the world gets the touch
    Input::PointerMove(270, 450 + 40);
    EXPECT_FALSE(UI::IsPointerOverBlockingElement());
    EXPECT_EQ(UI::OverlapPointer(), box);
  }
}

// The pointer's press is the world's own: a world made where the last one
// was (even at its address) starts with nothing pressed.
TEST_F(PresentUITest, APressDoesNotCarryIntoTheNextWorld) {
  std::optional<World> w;
  int clicks = 0;
  auto build = [&] {
    auto* canvas = MakeCanvas(*w, 0);
    auto* btn = Ui(*w, "Button", canvas, A::Center, {0, 0}, {120, 60});
    btn->AddComponent<Image>();
    auto* b = btn->AddComponent<Button>();
    b->onClick = [&] { ++clicks; };
    Frame(*w);
    return b;
  };
  const Vec2 centre{270, 450};
  w.emplace();
  const World* first = &*w;
  EXPECT_TRUE(build() != nullptr);
  Press(*w, centre);
  w.reset();  // gone with the button still held
  w.emplace();
  Button* b = build();
  EXPECT_EQ(&*w, first) << "made at the old world's address";
  EXPECT_FALSE(b->pressed());
  Release(*w, centre);
  EXPECT_EQ(clicks, 0) << "a release without its press is no click";
  Press(*w, centre);
  Release(*w, centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PresentUITest, AClickNeedsTheReleaseOnTheButtonAndTheTopCanvasWins) {
  World w;
  auto* low = MakeCanvas(w, 5);
  auto* high = MakeCanvas(w, 1);
  auto* a = Ui(w, "A", low, A::Center, {0, 0}, {200, 100});
  auto* b = Ui(w, "B", high, A::Center, {0, 0}, {200, 100});
  a->AddComponent<Image>();
  b->AddComponent<Image>();
  std::vector<std::string> clicks;
  a->AddComponent<Button>()->onClick = [&] { clicks.push_back("A"); };
  auto* bb = b->AddComponent<Button>();
  bb->onClick = [&] { clicks.push_back("B"); };
  Frame(w);

  Press(w, {270, 450});
  Release(w, {270, 450});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});  // sorting order 5 is on top

  low->GetComponent<Canvas>()->sortingOrder = 0;
  Press(w, {270, 450});
  Hold(w, {270, 700});  // dragged off the button: the press look goes
  EXPECT_FALSE(bb->pressed());
  Release(w, {270, 700});
  EXPECT_EQ(clicks.size(), 1u);

  Press(w, {270, 450});
  Release(w, {280, 460});
  EXPECT_EQ(clicks.back(), "B");

  // the named operation reaches the target object
  struct Sink : ComponentOf<Sink> {
    int n = 0;
    bool OnMessage(std::string_view op) override { return op == "Hit" && ++n; }
  };
  auto* sink = w.CreateObject("Sink")->AddComponent<Sink>();
  bb->onClick = nullptr;
  bb->target = sink->gameObject();
  bb->operation = "Hit";
  Press(w, {270, 450});
  Release(w, {270, 450});
  EXPECT_EQ(sink->n, 1);

  // switched off, the canvas neither draws nor takes touches
  high->SetActive(false);
  EXPECT_EQ(UI::Raycast({270, 450}), a->GetComponent<Image>());
}

// Each test world starts at frame 1, often at the same address as the last:
// a tap in its first frame must still reach its button.
TEST_F(PresentUITest, EveryNewWorldGetsItsFirstFramesTouches) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    World w;
    auto* canvas = MakeCanvas(w, 0);
    auto* btn = Ui(w, "Button", canvas, A::Center, {0, 0}, {100, 100});
    btn->AddComponent<Image>();
    int clicks = 0;
    btn->AddComponent<Button>()->onClick = [&] { ++clicks; };
    Input::PointerDown(270, 450);
    Input::PointerUp(270, 450);  // a tap within one frame
    Frame(w);
    EXPECT_EQ(clicks, 1);
  }
}

TEST_F(PresentUITest, SliderFollowsThePointerAndKeepsItsRange) {
  World w;
  auto* canvas = MakeCanvas(w, 0);
  auto* s = Ui(w, "Slider", canvas, A::Center, {0, 0}, {400, 40});
  s->AddComponent<Image>();
  auto* fill = Ui(w, "Fill", s, A::StretchAll, {0, 0}, {0, 0});
  auto* sl = s->AddComponent<Slider>();
  sl->minValue = 10;
  sl->maxValue = 20;
  sl->value = 10;
  sl->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> seen;
  sl->onValueChanged = [&](float v) { seen.push_back(v); };
  Frame(w);
  EXPECT_TRUE(seen.empty());

  // the slider spans x 45 .. 495 in window pixels
  Press(w, {45 + 450 * 0.25f, 450});
  EXPECT_NEAR(sl->value, 12.5f, 1e-4);
  Hold(w, {2000, 450});
  EXPECT_FLOAT_EQ(sl->value, 20);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
  Release(w, {2000, 450});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen.back(), 20);

  sl->wholeNumbers = true;
  sl->value = 14.6f;  // written directly, as game code does
  Frame(w);
  EXPECT_FLOAT_EQ(sl->value, 15);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.5f);
  sl->SetValue(-3);
  EXPECT_FLOAT_EQ(sl->value, 10);
}

class PresentScrollTest : public PresentUITest {
 protected:
  // A viewport of 200 canvas units over content `contentH` tall, top-anchored.
  void Build(World& w, float contentH) {
    auto* canvas = MakeCanvas(w, 0);
    auto* view = Ui(w, "View", canvas, A::Center, {0, 0}, {300, 200});
    view->AddComponent<Image>();
    sv = view->AddComponent<ScrollView>();
    auto* content = Ui(w, "Content", view, A::StretchTop, {0, 0}, {0, contentH});
    sv->content = content->GetComponent<RectTransform>();
    button = Ui(w, "Row", content, A::StretchTop, {0, 0}, {0, 50});
    button->AddComponent<Image>();
    button->AddComponent<Button>()->onClick = [this] { ++clicks; };
    sv->onValueChanged = [this](Vec2 p) { notified.push_back(p.y); };
    Frame(w);
  }
  float y() const { return sv->contentPosition().y; }
  ScrollView* sv = nullptr;
  GameObject* button = nullptr;
  int clicks = 0;
  std::vector<float> notified;
};

TEST_F(PresentScrollTest, DragMovesTheContentWithinItsRangeAndCancelsTheRowPress) {
  World w;
  Build(w, 1000);  // range 0 .. 800 canvas units
  const float k = 1.125f;
  Vec2 p{270, 450 - 100 * k + 20};  // on the first row
  Press(w, p);
  for (int i = 1; i <= 10; ++i) Hold(w, {p.x, p.y - i * 10 * k});  // finger up 100 units
  EXPECT_NEAR(y(), 100, 0.01f);
  EXPECT_TRUE(sv->dragging());
  Release(w, {p.x, p.y - 100 * k});
  EXPECT_EQ(clicks, 0);  // the press became a scroll
  ASSERT_FALSE(notified.empty());
  EXPECT_NEAR(notified.back(), y(), 1e-4);

  // it glides on after the release, slowing down, and comes to rest
  float atRelease = y();
  for (int i = 0; i < 20; ++i) Frame(w);
  float later = y();
  EXPECT_GT(later, atRelease + 10);
  for (int i = 0; i < 600; ++i) Frame(w);
  EXPECT_EQ(sv->velocity().y, 0);
  float rest = y();
  Frame(w);
  EXPECT_EQ(y(), rest);

  // pulled far past either end it stays in range
  Press(w, {270, 450});
  Hold(w, {270, 450 - 5000});
  EXPECT_NEAR(y(), 800, 0.01f);
  Release(w, {270, 450 - 5000});
  for (int i = 0; i < 60; ++i) Frame(w);
  EXPECT_NEAR(y(), 800, 0.01f);
  Press(w, {270, 450});
  Hold(w, {270, 450 + 5000});
  Release(w, {270, 450 + 5000});
  for (int i = 0; i < 60; ++i) Frame(w);
  EXPECT_NEAR(y(), 0, 0.01f);

  // a position set from code is brought back into range too
  sv->SetContentPosition({0, 5000});
  Frame(w);
  EXPECT_NEAR(y(), 800, 0.01f);
  sv->SetContentPosition({0, 400});
  Frame(w);
  EXPECT_NEAR(y(), 400, 0.01f);
  EXPECT_NEAR(notified.back(), 400, 1e-4);

  // a tap without movement still clicks the row under it
  sv->SetContentPosition({0, 0});
  Frame(w);
  Press(w, p);
  Release(w, p);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PresentScrollTest, ContentShorterThanTheViewportStaysAtTheTop) {
  World w;
  Build(w, 120);
  Press(w, {270, 450});
  Hold(w, {270, 300});
  Release(w, {270, 300});
  for (int i = 0; i < 60; ++i) Frame(w);
  EXPECT_NEAR(y(), 0, 0.01f);
  Press(w, {270, 450});
  Hold(w, {270, 700});
  EXPECT_NEAR(y(), 0, 0.01f);
  Release(w, {270, 700});
}

TEST_F(PresentScrollTest, TheViewportLetsWorldTouchesThroughUnlessAsked) {
  World w;
  Build(w, 1000);
  Vec2 onViewport{270 + 140, 450 + 90};  // inside the viewport, below the row
  EXPECT_NE(UI::Raycast(onViewport), nullptr);
  EXPECT_FALSE(UI::RaycastBlocked(onViewport));
  sv->blocksWorld = true;
  EXPECT_TRUE(UI::RaycastBlocked(onViewport));
  // the row clipped away by the viewport takes no touches outside it
  sv->SetContentPosition({0, 50});  // the row now sits just above the viewport
  Frame(w);
  EXPECT_EQ(UI::Raycast({270, 450 - 100 * 1.125f - 30}), nullptr);
  EXPECT_NE(UI::Raycast({270, 450 - 100 * 1.125f + 10}), nullptr);
}

TEST_F(PresentUITest, DrawListCarriesGroupAlphaFillAndThePressLook) {
  World w;
  auto* canvas = MakeCanvas(w, 0);
  auto* group = Ui(w, "Group", canvas, A::StretchAll, {0, 0}, {0, 0});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* bar = Ui(w, "Bar", group, A::Center, {0, 200}, {200, 20});
  auto* img = bar->AddComponent<Image>();
  img->color = {1, 0, 0, 0.8f};
  img->fillAmount = 0.25f;
  auto* btn = Ui(w, "Btn", canvas, A::Center, {0, 0}, {100, 100});
  btn->AddComponent<Image>();
  auto* b = btn->AddComponent<Button>();
  Frame(w);

  auto items = UI::CollectDrawList();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NEAR(items[0].color.a, 0.4f, 1e-5);
  EXPECT_NEAR(items[0].rect.w, 50 * 1.125f, 1e-3);
  EXPECT_NEAR(items[0].u1, 0.25f, 1e-5);
  EXPECT_NEAR(items[1].rect.w, 112.5f, 1e-3);

  Press(w, {270, 450});
  ASSERT_TRUE(b->pressed());
  items = UI::CollectDrawList();
  EXPECT_NEAR(items[1].rect.w, 112.5f * b->pressedScale, 1e-3);
  EXPECT_NEAR(items[1].color.r, b->pressedColor.r, 1e-5);
  Release(w, {270, 450});

  img->fillAmount = 0;
  EXPECT_EQ(UI::CollectDrawList().size(), 1u);  // an empty bar draws nothing
}

}  // namespace
