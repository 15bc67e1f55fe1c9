#pragma once
// The calls a test's components note as they happen ("t.Start", "t.Update",
// ...), for order assertions; cleared by each test that reads it.
#include <string>
#include <vector>

namespace testing_trace {

inline std::vector<std::string>& Trace() {
  static std::vector<std::string> calls;
  return calls;
}

// Notes `call` of the component tagged `tag`: "tag.call".
inline void Note(const std::string& tag, const char* call) {
  Trace().push_back(tag + "." + call);
}

}  // namespace testing_trace
