#pragma once
// Pad buttons pressed one a frame through an input script, as a player's
// recording writes them: "A Down B" is `1 pad A`, `2 pad Down`, `3 pad B`.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "engine/Input.h"
#include "engine/InputScript.h"

namespace testutil {

// Presses the pad buttons named in `buttons`, one a frame; `step` runs a frame.
inline void PressPads(const std::string& buttons, const std::function<void()>& step) {
  std::istringstream names(buttons);
  std::string text, name;
  int64_t f = 0;
  while (names >> name) text += std::to_string(++f) + " pad " + name + "\n";
  std::string error;
  auto script = engine::InputScript::Parse(text, &error);
  ASSERT_TRUE(script) << error;
  for (int64_t i = 1; i <= f; ++i) {
    engine::Input::BeginFrame();
    script->Apply(i);
    step();
  }
}

}  // namespace testutil
