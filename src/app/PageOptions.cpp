/*
 * Turns an address's query string into command-line arguments, part by part. A part's escapes are
 * undone, then its name must be on a fixed list and its value plain and short. A part that fails
 * adds a reason to `refused`, and the parts after it are still read.
 */
#include "app/PageOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app {
namespace {

// The options a page may set: none of them names a path.
constexpr std::array<std::string_view, 5> kPageOptions = {"level", "seed", "ads", "scene",
                                                          "autoplay"};
constexpr size_t kLongestValue = 32;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the address's %XX and '+' escapes; false on a broken escape.
bool Unescape(std::string_view in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '+') {
      out->push_back(' ');
    } else if (in[i] == '%') {
      // Both digits must lie inside the string: "%2" is refused, while "%2D" gives 2 * 16 + 13 =
      // 45, a '-'.
      if (i + 2 >= in.size()) return false;
      int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out->push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out->push_back(in[i]);
    }
  }
  return true;
}

// An empty value passes. The check sees the unescaped text, so an encoded '/' is refused like a
// plain one.
bool PlainValue(const std::string& v) {
  return v.size() <= kLongestValue && std::all_of(v.begin(), v.end(), [](unsigned char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

// A name or value fit for a log line: printable, and short.
std::string Shown(const std::string& s) {
  // Works byte by byte: a two-byte UTF-8 character shows as two question marks.
  std::string out;
  for (unsigned char c : s.substr(0, kLongestValue))
    out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
  return s.size() > kLongestValue ? out + "..." : out;
}

}  // namespace

PageQuery ReadPageQuery(const std::string& query) {
  PageQuery out;
  std::string_view q = query;
  if (!q.empty() && q.front() == '?') q.remove_prefix(1);
  while (!q.empty()) {
    size_t amp = q.find('&');
    std::string_view part = q.substr(0, amp);
    q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
    if (part.empty()) continue;
    size_t eq = part.find('=');
    std::string name, value;
    bool hasValue = eq != std::string_view::npos;
    // The part is split before its escapes are undone, so an escaped '&' or '=' stays within its
    // name or value.
    if (!Unescape(part.substr(0, eq), &name) ||
        (hasValue && !Unescape(part.substr(eq + 1), &value))) {
      out.refused.push_back("a broken escape in '" + Shown(std::string(part)) + "'");
      continue;
    }
    if (std::find(kPageOptions.begin(), kPageOptions.end(), name) == kPageOptions.end()) {
      out.refused.push_back("'" + Shown(name) + "' is not an option a page takes");
      continue;
    }
    if (!PlainValue(value)) {
      out.refused.push_back("the value of '" + name + "' is not plain letters and digits");
      continue;
    }
    // A bare "autoplay" gives "--autoplay", while "autoplay=" gives "--autoplay=".
    out.arguments.push_back("--" + name + (hasValue ? "=" + value : ""));
  }
  return out;
}

}  // namespace app
