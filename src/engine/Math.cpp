/*
 * Formats vectors as text with two decimals for each component: {1, 2.5} becomes "(1.00, 2.50)".
 */
#include "engine/Math.h"

#include <cstdio>

namespace engine {

std::string ToString(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

std::string ToString(Vec2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}

}  // namespace engine
