#include "platform/TextFitStore.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

#include "engine/Platform.h"

namespace platform {
namespace {

// The first line of the file: what it is, and the fonts it holds for. A
// change to how a fit is measured changes the word's number.
constexpr const char* kHeader = "pelmora text fits 1 ";

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// A font file's bytes, eight at a step (a font is a few hundred kilobytes).
uint64_t Fold(uint64_t h, const std::string& s) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = ((h << 29 | h >> 35) ^ w) * 0xff51afd7ed558ccdull;
  }
  return Fnv(h ^ s.size(), s.data() + i, s.size() - i);
}

std::string Hex(uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

bool ParseHex(const std::string& s, uint64_t* v) {
  if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  *v = std::stoull(s, nullptr, 16);
  return true;
}

}  // namespace

uint64_t TextFitStore::FontsKey(const std::string& regular, const std::string& bold) {
  int v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (const SDL_version* ttf = TTF_Linked_Version()) {
    v[0] = ttf->major;
    v[1] = ttf->minor;
    v[2] = ttf->patch;
  }
  TTF_GetFreeTypeVersion(&v[3], &v[4], &v[5]);
  TTF_GetHarfBuzzVersion(&v[6], &v[7], &v[8]);
  uint64_t h = Fnv(0xcbf29ce484222325ull, v, sizeof v);
  return Fold(Fold(h, regular), bold);
}

uint64_t TextFitStore::KeyOf(const Ask& a) {
  // the box as given, to the bit: a box a fraction wider may fit another size
  uint32_t w, h;
  std::memcpy(&w, &a.boxW, 4);
  std::memcpy(&h, &a.boxH, 4);
  const int32_t parts[9] = {a.px,
                            a.bold ? 1 : 0,
                            a.wrap ? 1 : 0,
                            static_cast<int32_t>(w),
                            static_cast<int32_t>(h),
                            a.col,
                            a.row,
                            a.smallest,
                            static_cast<int32_t>(a.text.size())};
  uint64_t k = Fnv(0xcbf29ce484222325ull, parts, sizeof parts);
  return Fnv(k, a.text.data(), a.text.size());
}

void TextFitStore::Load() {
  loaded_ = true;
  if (path_.empty()) return;
  auto text = engine::platform::ReadFile(path_, 1024 * 1024);
  if (!text) return;
  const std::string header = kHeader + Hex(fonts_) + "\n";
  if (text->compare(0, header.size(), header) != 0) return;  // other fonts, or not ours
  size_t at = header.size();
  while (at < text->size() && fits_.size() < kMost) {
    size_t end = text->find('\n', at);
    if (end == std::string::npos) break;  // a last line cut short
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    uint64_t key = 0;
    const size_t space = line.find(' ');
    if (space != 16 || !ParseHex(line.substr(0, 16), &key)) continue;
    const std::string fit = line.substr(17);
    if (fit.empty() || fit.size() > 3 || fit.find_first_not_of("0123456789") != std::string::npos)
      continue;
    fits_[key] = std::stoi(fit);
  }
}

int TextFitStore::Find(const Ask& ask) {
  if (!loaded_) Load();
  auto it = fits_.find(KeyOf(ask));
  return it == fits_.end() ? -1 : it->second;
}

void TextFitStore::Keep(const Ask& ask, int fit) {
  if (!loaded_) Load();
  if (fits_.size() >= kMost) fits_.clear();
  fits_[KeyOf(ask)] = fit;
  dirty_ = true;
}

void TextFitStore::Save() {
  if (!dirty_ || path_.empty()) return;
  dirty_ = false;
  std::string text = kHeader + Hex(fonts_) + "\n";
  text.reserve(text.size() + fits_.size() * 22);
  for (const auto& [key, fit] : fits_) text += Hex(key) + " " + std::to_string(fit) + "\n";
  engine::platform::WriteFileAtomic(path_, text);
}

}  // namespace platform
