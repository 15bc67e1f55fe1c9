#pragma once
// File permissions only count for a user without root's rights. WithoutRoot
// runs `body` as such a user: as root, in a forked child that first hands
// `dir` to the user "nobody" (uid 65534) and becomes it; else right here.
// `body` returns "" or what went wrong; a child that dies says so.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testutil {

inline bool RunningAsRoot() {
  return ::geteuid() == 0;
}

inline std::string WithoutRoot(const std::filesystem::path& dir,
                               const std::function<std::string()>& body) {
  if (!RunningAsRoot()) return body();
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(out[0]);
    constexpr uid_t kNobody = 65534;
    std::string result;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (::lchown(e.path().c_str(), kNobody, kNobody) != 0)
        result = "cannot hand over " + e.path().string();
    if (::chown(dir.c_str(), kNobody, kNobody) != 0) result = "cannot hand over " + dir.string();
    if (result.empty() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      result = "cannot become nobody";
    if (result.empty()) result = body();
    size_t done = 0;
    while (done < result.size()) {
      ssize_t n = ::write(out[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  std::string result;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    result.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    result += " (the unprivileged run ended with status " + std::to_string(status) + ")";
  return result;
}

}  // namespace testutil
