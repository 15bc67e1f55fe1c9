#include "engine/Sprite.h"

#include <map>
#include <tuple>

namespace engine {
namespace {
using Key = std::tuple<std::string, float, float, float, float, float>;
std::map<Key, std::shared_ptr<const Sprite>>& Cache() {
  static std::map<Key, std::shared_ptr<const Sprite>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const Sprite> Sprite::Get(const std::string& path, float width, float height,
                                          Vec2 pivot, float rasterScale) {
  auto& cache = Cache();
  Key k{path, width, height, pivot.x, pivot.y, rasterScale};
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  auto s = std::make_shared<Sprite>(Sprite{path, width, height, pivot, rasterScale});
  cache[k] = s;
  return s;
}

std::vector<SpritePtr> Sprite::InUse() {
  std::vector<SpritePtr> out;
  for (auto& [k, s] : Cache())
    if (s.use_count() > 1) out.push_back(s);
  return out;
}

bool Sprite::Held(const std::shared_ptr<const Sprite>& sp) {
  if (!sp) return false;
  auto it =
      Cache().find(Key{sp->path, sp->width, sp->height, sp->pivot.x, sp->pivot.y, sp->rasterScale});
  long cached = it != Cache().end() && it->second == sp ? 1 : 0;
  return sp.use_count() > 1 + cached;
}

}  // namespace engine
