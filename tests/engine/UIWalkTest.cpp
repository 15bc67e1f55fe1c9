// The walk that lists the UI for drawing: what each object's components say
// (its rectangle, its group, its graphics, a nested canvas) is found whatever
// order they were added in, and the press look reaches buttons made at any time.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;
using A = RectTransform::Anchor;

namespace {

constexpr float kStep = 1.0f / 60;

class UIWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 900);  // canvas scale 1.125
    Input::Reset();
  }
  void TearDown() override { Input::Reset(); }
  void Frame() {
    w.Step(kStep);
    Input::BeginFrame();
  }
  GameObject* Ui(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Set(A::Center, pos, size);
    return o;
  }
  World w;
};

TEST_F(UIWalkTest, EachObjectsPartsCountWhateverTheirOrder) {
  auto* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // graphic first, its rectangle after; a switched-off group before the one that counts
  auto* panel = w.CreateObject("Panel", canvas);
  panel->AddComponent<Image>()->color = {1, 1, 1, 1};
  auto* off = panel->AddComponent<CanvasGroup>();
  off->alpha = 0.1f;
  off->set_enabled(false);
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  panel->AddComponent<RectTransform>()->Set(A::Center, {0, 0}, {200, 100});
  auto* label = Ui("Label", panel, {0, 0}, {100, 40});
  label->AddComponent<Text>()->text = "Hi";
  // a canvas inside is drawn as a canvas of its own, not as part of this one
  auto* inner = Ui("Inner", canvas, {0, 300}, {50, 50});
  inner->AddComponent<Canvas>()->sortingOrder = 5;
  inner->AddComponent<Image>();
  Frame();
  auto items = UI::CollectDrawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, UI::DrawItem::Kind::Image);
  EXPECT_NEAR(items[0].rect.w, 200 * 1.125f, 1e-3) << "laid out by its rectangle";
  EXPECT_NEAR(items[0].color.a, 0.5f, 1e-5) << "the first enabled group";
  EXPECT_EQ(items[1].kind, UI::DrawItem::Kind::Text);
  EXPECT_NEAR(items[1].color.a, 0.5f, 1e-5);
  EXPECT_EQ(items[2].canvasOrder, 5);
}

TEST_F(UIWalkTest, AButtonMadeAfterTheFirstListsStillShowsItsPress) {
  auto* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Ui("First", canvas, {0, 200}, {100, 100})->AddComponent<Image>();
  Frame();
  ASSERT_EQ(UI::CollectDrawList().size(), 1u);
  auto* late = Ui("Late", canvas, {0, 0}, {100, 100});
  late->AddComponent<Image>();
  auto* b = late->AddComponent<Button>();
  Frame();
  Input::PointerDown(270, 450);
  Frame();
  ASSERT_TRUE(b->pressed());
  auto items = UI::CollectDrawList();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NEAR(items[1].color.r, b->pressedColor.r, 1e-5);
  EXPECT_NEAR(items[1].rect.w, 112.5f * b->pressedScale, 1e-3);
  Input::PointerUp(270, 450);
  Frame();
}

}  // namespace
