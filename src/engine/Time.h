#pragma once
// Frame time, as the running world keeps it. timeScale 0 freezes every wait,
// movement and countdown that uses scaled time.
#include <cstdint>

namespace engine {

struct Time {
  static float deltaTime();          // scaled seconds of this frame
  static float unscaledDeltaTime();  // real seconds of this frame
  static float smoothDeltaTime();    // averaged scaled frame time
  static double time();              // scaled seconds since the world began
  static double unscaledTime();
  static float timeScale();
  static void setTimeScale(float s);
  static int64_t frameCount();
};

}  // namespace engine
