// Named operations sent by buttons and clip events: a name no component takes
// is logged instead of doing nothing silently.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace {

// Sends operation names through a button click to a target object and checks who answers. The
// click reaches Counter's OnMessage, which returns true only for the exact text "Hit". When it
// returns false nobody has taken the name, and a log line must name both the target and the
// operation.
class Counter : public engine::ComponentOf<Counter> {
 public:
  int hits = 0;
  bool OnMessage(std::string_view op) override {
    if (op != "Hit") return false;
    ++hits;
    return true;
  }
};

TEST(NamedOperations, AButtonReachesItsTargetAndAMisspeltNameIsLogged) {
  struct Case {
    const char* operation;
    int hits;
    bool logged;
  };
  // "hit" differs from "Hit" only in case and must still count as unknown.
  const Case cases[] = {{"Hit", 1, false}, {"Hti", 0, true}, {"hit", 0, true}};
  for (const auto& c : cases) {
    engine::World w;
    auto* target = w.CreateObject("Target");
    auto* counter = target->AddComponent<Counter>();
    auto* button = w.CreateObject("Button")->AddComponent<engine::Button>();
    button->target = engine::Ref<engine::GameObject>(target);
    button->operation = c.operation;
    // The capture has to exist before the click to catch its line.
    engine::LogCapture log;
    button->Click();
    EXPECT_EQ(counter->hits, c.hits) << c.operation;
    EXPECT_EQ(log.Contains(std::string("No component of 'Target' takes the operation '") +
                           c.operation + "'"),
              c.logged)
        << c.operation;
  }
}

}  // namespace
