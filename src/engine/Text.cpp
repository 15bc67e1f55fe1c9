#include "engine/Text.h"

#include <cctype>
#include <charconv>

namespace engine::text {

std::string_view Trim(std::string_view s) {
  // isspace is defined only for unsigned char values and EOF, so a negative char must be converted
  // first.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Pieces(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '\t' || s[i] == '\n') {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::optional<int> ToInt(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // "12a" reads as 12 but stops at the 'a', so the end check refuses it.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<int> ParseInt(std::string_view s) {
  s = Trim(s);
  // one sign at most: the reader takes a '-' itself, so "+-5" is refused here
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  return ToInt(s);
}

std::optional<long long> ToLong(std::string_view s, NumberFault* fault) {
  NumberFault none;
  if (!fault) fault = &none;
  *fault = NumberFault::NotANumber;
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // On overflow from_chars still moves end past all the digits, so "99999999999999999999" goes on
  // to be reported as OutOfRange, while the same with an "x" after it is NotANumber.
  if (end != s.data() + s.size() || ec == std::errc::invalid_argument) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    *fault = NumberFault::OutOfRange;
    return std::nullopt;
  }
  *fault = NumberFault::None;
  return v;
}

}  // namespace engine::text
