#include "engine/Time.h"

#include "engine/World.h"

namespace engine {

float Time::deltaTime() {
  return World::current() ? World::current()->deltaTime : 0;
}
float Time::unscaledDeltaTime() {
  return World::current() ? World::current()->unscaledDeltaTime : 0;
}
float Time::smoothDeltaTime() {
  return World::current() ? World::current()->smoothDeltaTime : 0;
}
double Time::time() {
  return World::current() ? World::current()->time : 0;
}
double Time::unscaledTime() {
  return World::current() ? World::current()->unscaledTime : 0;
}
float Time::timeScale() {
  return World::current() ? World::current()->timeScale : 1;
}
void Time::setTimeScale(float s) {
  if (World::current()) World::current()->SetTimeScale(s);
}
int64_t Time::frameCount() {
  return World::current() ? World::current()->frameCount : 0;
}

}  // namespace engine
