/*
 * Hands each log line to three places in turn: the terminal if the echo level allows it, the log
 * file if one is open, then the registered sinks. Log, Notice and Warning differ only in the level
 * they pass to Write, and only the echo test looks at it. All of it shares one LogState, which
 * also remembers why the file was given up until CloseLogFile reports it. LogCapture is a sink
 * that stores lines for tests to search.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/Platform.h"

namespace engine {
namespace {
struct LogState {
  Debug::Echo echo = Debug::Echo::Everything;
  std::FILE* terminal = nullptr;  // standard error
  std::FILE* file = nullptr;
  std::string fault;  // why a line did not reach the file (it is then closed)
  std::map<int, Debug::Sink> sinks;
  int next = 1;
  ~LogState() {
    if (file) std::fclose(file);
  }
};
LogState& S() {
  static LogState s;
  return s;
}

enum class Level { Debug, Notice, Warning };

void Write(Level level, std::string_view line) {
  auto& s = S();
  const bool echo = s.echo == Debug::Echo::Everything ||
                    (s.echo == Debug::Echo::NoticesAndWarnings && level != Level::Debug);
  if (echo) {
    std::FILE* out = s.terminal ? s.terminal : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
  if (s.file) {
    bool ok = std::fwrite(line.data(), 1, line.size(), s.file) == line.size() &&
              std::fputc('\n', s.file) != EOF && std::fflush(s.file) == 0;
    if (!ok) {
      std::string why;
      // The file is closed at the first failed line, so later lines skip it, and the reason waits
      // in `fault`.
      platform::CloseWritten(s.file, &why);
      s.file = nullptr;
      s.fault = why.empty() ? "cannot be written" : why;
    }
  }
  // a sink may remove itself
  std::vector<Debug::Sink> sinks;
  // Sinks run from a copy, since erasing from the map during the loop would invalidate its
  // iterator. A sink added meanwhile first gets the next line.
  for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  for (auto& sink : sinks) sink(line);
}
}  // namespace

void Debug::Log(std::string_view line) {
  Write(Level::Debug, line);
}
void Debug::Notice(std::string_view line) {
  Write(Level::Notice, line);
}
void Debug::Warning(std::string_view line) {
  Write(Level::Warning, line);
}

bool Debug::SetLogFile(const std::string& path, std::string* why) {
  // Closes the former file and clears its fault first, so a failed open leaves no log file at all.
  AdoptLogFile(nullptr);
  if (path.empty()) return true;
  S().file = platform::OpenForWriting(path, /*append=*/true, why);
  return S().file != nullptr;
}

void Debug::AdoptLogFile(std::FILE* file) {
  auto& s = S();
  if (s.file) std::fclose(s.file);
  s.file = file;
  s.fault.clear();
}

bool Debug::CloseLogFile(std::string* why) {
  auto& s = S();
  bool ok = platform::CloseWritten(s.file, why);
  s.file = nullptr;
  // After a failure in mid-run the file is already null and CloseWritten returns true, so the kept
  // fault must turn the result to false.
  if (!s.fault.empty()) {
    if (why) *why = s.fault;
    ok = false;
  }
  s.fault.clear();
  return ok;
}

std::FILE* Debug::logFile() {
  return S().file;
}

void Debug::SetEcho(Echo echo) {
  S().echo = echo;
}

void Debug::SetTerminal(std::FILE* terminal) {
  S().terminal = terminal;
}

int Debug::AddSink(Sink sink) {
  // Ids count up from 1 and are not reused, so a stale id cannot remove a newer sink.
  int id = S().next++;
  S().sinks[id] = std::move(sink);
  return id;
}

void Debug::RemoveSink(int id) {
  S().sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Debug::AddSink([this](std::string_view l) { lines_.emplace_back(l); });
}
LogCapture::~LogCapture() {
  Debug::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view exact) const {
  return Count(exact) > 0;
}
int LogCapture::Count(std::string_view exact) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), exact));
}
bool LogCapture::ContainsPrefix(std::string_view prefix) const {
  // Searching back from position 0 can match only at the start of the line.
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

}  // namespace engine
