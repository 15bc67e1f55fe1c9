/*
 * Mirrors a hero figure by multiplying a horizontal scale by -1: ShowPlayer compares the wanted
 * side with the drawn one and calls Flip, which changes the skeleton's scale when there is one and
 * the object's own otherwise.
 */
#include "level/NormalPlayerProperties.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"

const char* NormalPlayerProperties::Name(FaceDirection d) {
  switch (d) {
    case FaceDirection::Left:
      return "Left";
    case FaceDirection::Right:
      return "Right";
    case FaceDirection::Forward:
      break;
  }
  return "Forward";
}

void NormalPlayerProperties::ShowPlayer(int dir) {
  engine::Debug::Log("dir " + std::to_string(dir) + " this direction " + Name(direction));
  const int drawn = static_cast<int>(direction);
  if (direction == FaceDirection::Forward) {
    engine::Debug::Log("direction is forward nothing to do");
  } else if (dir == 1 && drawn == -1) {
    Flip(-1);
  } else if (dir != drawn) {
    Flip(dir);
  }
  gameObject()->SetActive(true);
}

// The factor applies to the scale already there, so it is relative: -1 turns the figure over, 1
// changes nothing.
void NormalPlayerProperties::Flip(int f) {
  if (auto* skel = gameObject()->GetComponent<engine::SkeletonAnimation>())
    skel->skeleton().scaleX *= static_cast<float>(f);
  else
    gameObject()->localScale.x *= static_cast<float>(f);
  engine::Debug::Log("flip value " + std::to_string(f));
}

float NormalPlayerProperties::scaleX() const {
  if (auto* skel = gameObject()->GetComponent<engine::SkeletonAnimation>())
    return const_cast<engine::SkeletonAnimation*>(skel)->skeleton().scaleX *
           gameObject()->localScale.x;
  return gameObject()->localScale.x;
}
