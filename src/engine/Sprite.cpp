#include "engine/Sprite.h"

#include <map>
#include <tuple>

namespace engine {

std::shared_ptr<const Sprite> Sprite::Get(const std::string& path, float width, float height,
                                          Vec2 pivot) {
  using Key = std::tuple<std::string, float, float, float, float>;
  static std::map<Key, std::shared_ptr<const Sprite>> cache;
  Key k{path, width, height, pivot.x, pivot.y};
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  auto s = std::make_shared<Sprite>(Sprite{path, width, height, pivot});
  cache[k] = s;
  return s;
}

}  // namespace engine
