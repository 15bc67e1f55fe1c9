#pragma once
// The text form of the preference file:
//   pelmora-prefs 1
//   i KEY 12            (an int)
//   f KEY 0.75          (a float)
//   s KEY some\stext    (a text; \\ \n \r \t \s and \xHH escapes)
//   end COUNT CHECKSUM  (entries, FNV-1a of everything above, in hex)
#include <map>
#include <string>
#include <variant>

namespace engine::prefs_text {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

std::string Serialize(const Values& values);
// Reads `text` into `out`; returns an empty string on success, else what is
// wrong ("checksum mismatch", ...), leaving `out` untouched.
std::string Parse(const std::string& text, Values& out);

}  // namespace engine::prefs_text
