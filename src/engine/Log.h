#pragma once
// The debug log: lines to standard error, to an optional file, and to sinks
// that tests read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Debug {
  static void Log(std::string_view line);
  // Also writes the log to `path` (appended; a new file or a regular one,
  // opened without blocking). False, with `why`, when it cannot be written.
  static bool SetLogFile(const std::string& path, std::string* why = nullptr);
  // Closes the log file; false, with `why`, when a line did not reach it.
  static bool CloseLogFile(std::string* why = nullptr);
  static void SetEcho(bool toStderr);  // stderr echo (on by default)
  using Sink = std::function<void(std::string_view)>;
  static int AddSink(Sink s);
  static void RemoveSink(int id);
};

// Captures every log line while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view exact) const;
  int Count(std::string_view exact) const;
  bool ContainsPrefix(std::string_view prefix) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace engine
