/*
 * Turns a window's place into short text and back, and fits a stored place to the screens it is
 * given. Parsing either yields a fully range-checked place or nothing plus a reason, so fitting
 * can take that result as it comes, an empty one leading to the default size. Nothing is kept
 * between calls.
 */
#include "platform/WindowPlace.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/Text.h"

namespace platform {
namespace {

// Both extents must be positive before multiplying: rectangles apart on both axes give two
// negatives, whose product would look like an area. Touching edges count as 0.
long long Overlap(const WindowRect& a, const WindowRect& b) {
  long long w = std::min<long long>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  long long h = std::min<long long>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

WindowRect CentredOn(const WindowRect& screen, int w, int h) {
  return {screen.x + (screen.w - w) / 2, screen.y + (screen.h - h) / 2, w, h};
}

}  // namespace

std::string WindowPlaceText(const WindowPlace& p) {
  return "x " + std::to_string(p.rect.x) + "\ny " + std::to_string(p.rect.y) + "\nwidth " +
         std::to_string(p.rect.w) + "\nheight " + std::to_string(p.rect.h) + "\nfullscreen " +
         (p.fullscreen ? "1" : "0") + "\n";
}

std::optional<WindowPlace> ParseWindowPlace(const std::string& text, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<WindowPlace> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::map<std::string, long long> values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string_view l = engine::text::Trim(line);
    if (l.empty()) continue;
    size_t space = l.find(' ');
    if (space == std::string_view::npos) return refuse("has a line without a value");
    std::string key(l.substr(0, space));
    auto v = engine::text::ToLong(engine::text::Trim(l.substr(space + 1)));
    if (!v) return refuse("has a " + key + " that is not a whole number");
    // A repeated key keeps its last value. An unknown key is ignored later, but its value must
    // still be a whole number.
    values[key] = *v;
  }
  struct Field {
    const char* name;
    long long min, max;
  };
  // positions far past any desktop are damage too
  const Field fields[] = {{"x", -1000000, 1000000},
                          {"y", -1000000, 1000000},
                          {"width", kWindowMinSide, kWindowMaxSide},
                          {"height", kWindowMinSide, kWindowMaxSide},
                          {"fullscreen", 0, 1}};
  // Checked while still long long, so the casts to int below cannot cut a huge number down to a
  // plausible one.
  for (const Field& f : fields) {
    auto it = values.find(f.name);
    if (it == values.end()) return refuse(std::string("has no ") + f.name);
    if (it->second < f.min || it->second > f.max)
      return refuse(std::string("has a ") + f.name + " out of range");
  }
  WindowPlace p;
  p.rect = {static_cast<int>(values["x"]), static_cast<int>(values["y"]),
            static_cast<int>(values["width"]), static_cast<int>(values["height"])};
  p.fullscreen = values["fullscreen"] == 1;
  return p;
}

WindowOpening FitWindowPlace(const std::optional<WindowPlace>& stored,
                             const std::vector<WindowRect>& screens, int defaultW, int defaultH) {
  WindowOpening out;
  out.fullscreen = stored && stored->fullscreen;
  if (screens.empty()) {
    out.rect = stored ? stored->rect : WindowRect{0, 0, defaultW, defaultH};
    out.rect.x = out.rect.y = 0;
    out.centred = true;
    return out;
  }
  if (!stored) {
    out.rect = CentredOn(screens.front(), defaultW, defaultH);
    return out;
  }
  const WindowRect& want = stored->rect;
  const WindowRect* best = nullptr;
  long long bestArea = 0;
  for (const WindowRect& s : screens) {
    long long area = Overlap(want, s);
    // Strictly greater, so the earlier screen wins a tie and a place that overlaps none leaves
    // best null.
    if (area > bestArea) {
      bestArea = area;
      best = &s;
    }
  }
  if (!best) {
    out.rect = CentredOn(screens.front(), std::min(defaultW, screens.front().w),
                         std::min(defaultH, screens.front().h));
    out.moved = true;
    return out;
  }
  WindowRect r = want;
  // Shrinking comes first: clamp needs its upper bound no lower than its lower one, which holds
  // only once the window fits. On a 1920 by 1080 screen at 0, 0, a 540 by 900 window stored at
  // 1700, 300 moves to 1380, 180.
  r.w = std::min(r.w, best->w);
  r.h = std::min(r.h, best->h);
  r.x = std::clamp(r.x, best->x, best->x + best->w - r.w);
  r.y = std::clamp(r.y, best->y, best->y + best->h - r.h);
  // True for a change of size alone, too.
  out.moved = !(r == want);
  out.rect = r;
  return out;
}

}  // namespace platform
