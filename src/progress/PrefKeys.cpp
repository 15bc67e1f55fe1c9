/*
 * Reads a float preference and gives its default when the stored value lies outside the range, so
 * a bad number cannot misplace the map.
 */
#include "progress/PrefKeys.h"

#include "engine/Log.h"
#include "progress/MapText.h"

namespace PrefKeys {

float Get(FloatPref p) {
  const float v = engine::PlayerPrefs::GetFloat(p.key, p.absent);
  if (v >= p.lo && v <= p.hi) return v;  // false for nan too
  engine::Debug::Warning("Preference " + std::string(p.key) + " " + MapText::Float(v) +
                         " is off the map; read as " + MapText::Float(p.absent));
  return p.absent;
}

}  // namespace PrefKeys
