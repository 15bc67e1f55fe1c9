#pragma once
// The debug log: every line goes to an optional file and to sinks that tests
// read; the terminal (standard error) shows what its echo level lets through.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Debug {
  // A debug line: the log file always, the terminal only when it shows everything.
  static void Log(std::string_view line);
  // A line that stands for something done outside the game (an address handed
  // to a browser, a share sent): the terminal shows it like a warning.
  static void Notice(std::string_view line);
  // Something went wrong or was repaired: always on the terminal too.
  static void Warning(std::string_view line);

  // Appends the log to `path` (a new file or a regular one, opened without
  // blocking). False, with `why`, when it cannot be written. "" closes it.
  static bool SetLogFile(const std::string& path, std::string* why = nullptr);
  // Writes the log to an open file, which the log closes.
  static void AdoptLogFile(std::FILE* file);
  // Closes the log file; false, with `why`, when a line did not reach it.
  static bool CloseLogFile(std::string* why = nullptr);
  static std::FILE* logFile();

  enum class Echo { Everything, NoticesAndWarnings, Nothing };
  static void SetEcho(Echo echo);  // Everything by default
  // Where the echo goes (standard error by default; nullptr sets it back).
  static void SetTerminal(std::FILE* terminal);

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
