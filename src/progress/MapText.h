#pragma once
// How the map writes numbers into its log lines: the shortest text that reads
// back as the same float ("3.5", "-208", "0.88394022").
#include <charconv>
#include <string>

struct MapText {
  static std::string Float(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }
};
