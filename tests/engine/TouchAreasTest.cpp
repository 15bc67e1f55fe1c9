// Press and release reach the world touch area that was pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/TouchAreas.h"
#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60;

class Recorder : public ComponentOf<Recorder> {
 public:
  // Borrowed from the fixture and used without a null check, so it must be set before the first
  // message arrives.
  std::vector<std::string>* log = nullptr;
  // Answers every message as handled and writes it down with its object's name, such as
  // "a.OnMouseDown", so the log shows both who was told and in what order.
  bool OnMessage(std::string_view op) override {
    log->push_back(gameObject()->name + "." + std::string(op));
    return true;
  }
};

class TouchAreasTest : public ::testing::Test {
 protected:
  // At 100 pixels a unit and with the centre at pixel 250, pixel 150 is (150 - 250) / 100 = -1,
  // the middle of "a", and 350 is the middle of "b". The boxes are one unit wide and cover 100 to
  // 200 and 300 to 400, so 250 hits neither.
  void SetUp() override {
    Screen::SetSize(500, 1000);
    Input::Reset();
    auto* camObj = w.CreateObject("Main Camera");
    camObj->localPosition = {0, 0, -10};
    camObj->AddComponent<Camera>()->orthographicSize = 5;  // 10 units high, 100 px a unit
    camObj->AddComponent<TouchAreaInput>();
    for (auto [name, x] : {std::pair{"a", -1.0f}, std::pair{"b", 1.0f}}) {
      auto* o = w.CreateObject(name);
      o->localPosition = {x, 0, 0};
      o->AddComponent<BoxCollider2D>()->size = {1, 1};
      o->AddComponent<Recorder>()->log = &log;
    }
  }
  void TearDown() override { Input::Reset(); }
  // The new input goes in after BeginFrame and before Step, so the step sees it as this frame's
  // input.
  void Frame(void (*input)(float, float), float x, float y) {
    Input::BeginFrame();
    input(x, y);
    w.Step(kStep);
  }
  World w;
  std::vector<std::string> log;
};

TEST_F(TouchAreasTest, TheReleaseGoesToTheAreaPressedWhereverThePointerIs) {
  Frame(Input::PointerDown, 150, 500);  // over "a" at x -1
  Frame(Input::PointerMove, 350, 500);  // over "b"
  Frame(Input::PointerUp, 350, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnMouseDown", "a.OnMouseUp"}));
  log.clear();
  // Releasing over "b" must stay silent too: a release needs a press that hit an area, and the
  // press on "a" from before must be forgotten by now.
  Frame(Input::PointerDown, 250, 500);  // between the two: nothing
  Frame(Input::PointerUp, 350, 500);
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchAreasTest, AUiElementThatBlocksTheWorldTakesThePress) {
  auto* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* panel = w.CreateObject("Panel", canvas);
  // Stretched with no margins, the panel covers the whole canvas and so lies over "a" at pixel
  // 150.
  panel->AddComponent<RectTransform>()->Set(RectTransform::Anchor::StretchAll, {0, 0}, {0, 0});
  auto* group = panel->AddComponent<CanvasGroup>();
  panel->AddComponent<Image>();
  Frame(Input::PointerDown, 150, 500);
  Frame(Input::PointerUp, 150, 500);
  EXPECT_TRUE(log.empty());
  group->blocksRaycasts = false;  // a dimming layer that lets touches through
  Frame(Input::PointerDown, 150, 500);
  Frame(Input::PointerUp, 150, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnMouseDown", "a.OnMouseUp"}));
}

}  // namespace
