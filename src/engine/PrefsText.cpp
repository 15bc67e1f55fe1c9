/*
 * Turns the preference map into text and back, with a checksum that lets Parse refuse a cut or
 * altered file. Serialize escapes keys and texts, writes one line per entry and puts the entry
 * count and the hash into the closing line. Parse checks header, closing line and checksum before
 * it reads any entry, and undoes the escapes with Unescape. Both directions must change together,
 * or files already written are refused.
 */
#include "engine/PrefsText.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/Text.h"

namespace engine::prefs_text {
namespace {

constexpr const char* kHeader = "pelmora-prefs 1";

// Each byte is xored in before the multiply, and the product wraps modulo 2^64. Changing either
// constant makes files already saved fail the checksum in Parse.
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A space separates fields and a newline ends an entry, so neither may appear raw: "a b" is
// written as a\sb. Bytes from 0x80 up pass through, which keeps UTF-8 text as it is.
std::string Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case ' ':
        out += "\\s";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// False on an unknown or cut-off escape; `out` then holds the part decoded so far.
bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 's':
        out += ' ';
        break;
      case 'x': {
        auto hex = [](char h) -> int {
          if (h >= '0' && h <= '9') return h - '0';
          if (h >= 'a' && h <= 'f') return h - 'a' + 10;
          if (h >= 'A' && h <= 'F') return h - 'A' + 10;
          return -1;
        };
        if (i + 2 >= s.size()) return false;
        int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // Steps onto the second digit; the loop's own increment then passes it.
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

std::string Serialize(const Values& values) {
  std::string body = std::string(kHeader) + "\n";
  for (auto& [k, v] : values) {
    if (auto* i = std::get_if<int>(&v)) {
      body += "i " + Escape(k) + " " + std::to_string(*i) + "\n";
    } else if (auto* f = std::get_if<float>(&v)) {
      char buf[64];
      // Nine significant digits are enough for a finite float to read back unchanged.
      std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
      body += "f " + Escape(k) + " " + buf + "\n";
    } else {
      body += "s " + Escape(k) + " " + Escape(std::get<std::string>(v)) + "\n";
    }
  }
  char tail[64];
  std::snprintf(tail, sizeof tail, "end %zu %016" PRIx64 "\n", values.size(), Fnv1a(body));
  return body + tail;
}

std::string Parse(const std::string& text, Values& out) {
  size_t endPos = text.rfind("\nend ");
  if (text.rfind(kHeader, 0) != 0) return "unknown header";
  if (endPos == std::string::npos) return "no end line (truncated?)";
  // The newline before the end line stays in the body because Serialize hashed it too.
  std::string body = text.substr(0, endPos + 1);
  std::string tail = text.substr(endPos + 1);
  size_t count = 0;
  uint64_t sum = 0;
  if (std::sscanf(tail.c_str(), "end %zu %" SCNx64, &count, &sum) != 2) return "bad end line";
  if (sum != Fnv1a(body)) return "checksum mismatch";
  std::istringstream in(body);
  std::string line;
  std::getline(in, line);  // header
  Values values;
  while (std::getline(in, line)) {
    // The shortest entry has three characters: an empty text under an empty key is "s" and two
    // spaces.
    if (line.size() < 3 || line[1] != ' ') return "bad line";
    size_t sp = line.find(' ', 2);
    if (sp == std::string::npos) return "bad line";
    std::string key, val;
    if (!Unescape(line.substr(2, sp - 2), key)) return "bad key";
    std::string raw = line.substr(sp + 1);
    char* endp = nullptr;
    switch (line[0]) {
      case 'i': {
        auto v = text::ToLong(text::Trim(raw));
        if (!v || *v < INT_MIN || *v > INT_MAX) return "bad int";
        values[key] = static_cast<int>(*v);
        break;
      }
      case 'f': {
        float v = std::strtof(raw.c_str(), &endp);
        if (raw.empty() || *endp) return "bad float";
        values[key] = v;
        break;
      }
      case 's':
        if (!Unescape(raw, val)) return "bad text";
        values[key] = val;
        break;
      default:
        return "bad kind";
    }
  }
  // A repeated key overwrites its earlier value in the map, so it shows up here as too few
  // entries.
  if (values.size() != count) return "entry count mismatch";
  out = std::move(values);
  return "";
}

}  // namespace engine::prefs_text
