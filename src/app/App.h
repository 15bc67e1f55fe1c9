#pragma once
// The executable's options and main loop.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::map<std::string, std::string> values;  // option name (without --) -> value ("" for flags)
  bool Has(const std::string& name) const { return values.count(name) > 0; }
  std::string Get(const std::string& name, const std::string& def = "") const {
    auto it = values.find(name);
    return it == values.end() ? def : it->second;
  }
  std::optional<long long> GetInt(const std::string& name) const;
};

// Parses argv; on a bad option prints what is wrong and returns none.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);
std::string HelpText();

int Run(int argc, char** argv);

}  // namespace app
