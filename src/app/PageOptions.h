#pragma once
// The options a web page takes from its address: "?level=4&seed=3&ads=off".
// Only a few names are taken, and only values of letters, digits, '-' and
// '_': an address can choose a level, a seed or the ads, never a file, a
// folder or anything the command line would read or write. Each value taken
// is then checked as the command line checks it.
#include <string>
#include <vector>

namespace app {

struct PageQuery {
  std::vector<std::string> arguments;  // "--level=4", in the order given
  std::vector<std::string> refused;    // why each left-out part was left out
};

// Reads a query string, with or without its leading '?'.
PageQuery ReadPageQuery(const std::string& query);

}  // namespace app
