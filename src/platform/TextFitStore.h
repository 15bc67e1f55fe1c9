#pragma once
// The sizes texts were shrunk to, kept on disk beside the kept pictures: a
// later start takes a text's size from there instead of laying the text out
// at every size from the one asked down to the one that fits (FreeType's
// hinting at each of them). An entry is named by everything that decides the
// fit: the text, the size asked, the box and the placing in it; the file as
// a whole holds for one pair of font files and one version of the font
// libraries, and is started afresh when any of them differs. A file that
// does not read as ours is left aside and written over.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

class TextFitStore {
 public:
  // Everything a fit depends on beside the fonts and their libraries.
  struct Ask {
    const std::string& text;
    int px;
    bool bold, wrap;
    float boxW, boxH;
    int col, row, smallest;
  };

  // Kept in `path` (empty: in memory only). `fonts` names what the fits
  // were measured with (see FontsKey); the file is read at the first Find.
  TextFitStore(std::string path, uint64_t fonts) : path_(std::move(path)), fonts_(fonts) {}

  // The fit kept for `ask`, or -1.
  int Find(const Ask& ask);
  void Keep(const Ask& ask, int fit);
  // Writes the file when fits were kept since it was read or last written.
  void Save();
  size_t size() const { return fits_.size(); }

  // A name for two font files' bytes and the font libraries' versions.
  static uint64_t FontsKey(const std::string& regular, const std::string& bold);

  // Entries held at most (changing texts come and go): past it the store
  // starts afresh.
  static constexpr size_t kMost = 4096;

 private:
  static uint64_t KeyOf(const Ask& ask);
  void Load();

  std::string path_;
  uint64_t fonts_;
  bool loaded_ = false, dirty_ = false;
  std::unordered_map<uint64_t, int> fits_;
};

}  // namespace platform
