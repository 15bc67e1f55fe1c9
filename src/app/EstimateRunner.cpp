/*
 * Estimates a board by playing it with several seeds in child processes and reading the result
 * line each prints. Start makes a temporary folder and queues the seeds. Progress is made only
 * inside Poll: a call fills the free slots, reads the pipes without blocking and counts the plays
 * that have exited. Once the last has ended, or on Cancel, the folder is removed. No lock guards
 * the state, so calls must not overlap.
 */
#include "app/EstimateRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"

extern char** environ;

namespace app {
namespace {

class ProcessEstimator : public editor::EstimateRunner {
 public:
  ProcessEstimator(std::string exe, std::string assets, int seeds)
      : exe_(std::move(exe)), assets_(std::move(assets)), seeds_(seeds) {
    // leave a core to the game itself
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    // The core count may be reported as 0, hence the floor of 2: that gives 1 play at a time, 4
    // cores give 3, and 16 give 4.
    parallel_ = static_cast<int>(std::min(4u, cores - 1));
  }
  ~ProcessEstimator() override { Cancel(); }

  bool Start(const std::string& mapText, int shippedLevel, std::string* why) override {
    Cancel();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pelmora-estimate-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      *why = "No folder for the plays";
      return false;
    }
    work_ = buf.data();
    // A shipped level is passed by number and `mapText` goes unused; any other board is passed as
    // a file.
    if (shippedLevel > 0) {
      level_ = std::to_string(shippedLevel);
    } else {
      level_ = engine::platform::JoinPath(work_, "my-level.txt");
      std::string fault;
      if (!engine::platform::WriteFileAtomic(level_, mapText, &fault)) {
        *why = "The board could not be written for the plays: " + fault;
        RemoveWork();
        return false;
      }
    }
    pending_.clear();
    for (int s = 1; s <= seeds_; ++s) pending_.push_back(s);
    progress_ = {};
    progress_.total = seeds_;
    progress_.running = true;
    return true;
  }

  editor::EstimateProgress Poll() override {
    if (!progress_.running) return progress_;
    while (static_cast<int>(plays_.size()) < parallel_ && !pending_.empty()) {
      int seed = pending_.front();
      pending_.pop_front();
      // A play that cannot start is counted as done and failed, so `done` still reaches `total`.
      if (!Launch(seed)) Finish("", seed);
    }
    // `i` moves on only past a running play: erasing a finished one brings the next into its
    // place.
    for (size_t i = 0; i < plays_.size();) {
      Play& p = plays_[i];
      // Emptied on each poll, or a child with much to print would block on a full pipe and not
      // exit.
      Drain(p);
      int status = 0;
      pid_t r = waitpid(p.pid, &status, WNOHANG);
      if (r == 0) {
        ++i;
        continue;
      }
      // The child may have written more between the first read and its exit.
      Drain(p);
      close(p.fd);
      std::string out = std::move(p.out);
      int seed = p.seed;
      std::filesystem::remove_all(p.dataDir);
      plays_.erase(plays_.begin() + static_cast<long>(i));
      Finish(out, seed);
    }
    if (plays_.empty() && pending_.empty()) {
      progress_.running = false;
      RemoveWork();
    }
    return progress_;
  }

  void Cancel() override {
    // Waiting after the kill reaps the child and ensures it no longer writes into the folder being
    // removed. The counts in `progress_` stay as they were.
    for (Play& p : plays_) {
      kill(p.pid, SIGKILL);
      waitpid(p.pid, nullptr, 0);
      close(p.fd);
      std::filesystem::remove_all(p.dataDir);
    }
    plays_.clear();
    pending_.clear();
    progress_.running = false;
    RemoveWork();
  }

 private:
  struct Play {
    int seed = 0;
    pid_t pid = 0;
    int fd = -1;
    std::string out, dataDir;
  };

  bool Launch(int seed) {
    Play p;
    p.seed = seed;
    p.dataDir = engine::platform::JoinPath(work_, "data-" + std::to_string(seed));
    if (!engine::platform::MakeDirectories(p.dataDir)) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Only the reading end is non-blocking, so Drain returns at once on a quiet child;
    // close-on-exec keeps this end out of the children.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {
        exe_,     "--autoplay",         "greedy",     "--bot-pace", "player", "--level", level_,
        "--seed", std::to_string(seed), "--data-dir", p.dataDir};
    if (!assets_.empty()) {
      args.push_back("--assets");
      args.push_back(assets_);
    }
    std::vector<char*> argv;
    // The pointers lead into `args`, which must stay unchanged until the spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    int rc = posix_spawn(&p.pid, exe_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the writing end must go, or the pipe would never report its end and
    // later children would inherit it.
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      engine::Debug::Warning("Estimate: a play could not start (" + std::string(strerror(rc)) +
                             ")");
      return false;
    }
    p.fd = fds[0];
    plays_.push_back(std::move(p));
    return true;
  }

  static void Drain(Play& p) {
    char buf[4096];
    for (;;) {
      ssize_t n = read(p.fd, buf, sizeof buf);
      if (n > 0) {
        // Past 64 KiB the output is still read but dropped, so the child keeps running and memory
        // stays bounded.
        if (p.out.size() < 64 * 1024) p.out.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;
    }
  }

  // "autoplay level=0 seed=3 policy=greedy result=won score=… time_left=84 …"
  void Finish(const std::string& out, int seed) {
    ++progress_.done;
    size_t at = out.find("autoplay ");
    if (at == std::string::npos) {
      ++progress_.failed;
      engine::Debug::Warning("Estimate: the play of seed " + std::to_string(seed) +
                             " gave no result");
      return;
    }
    std::string line = out.substr(at, out.find('\n', at) - at);
    auto field = [&](const std::string& key) {
      // The leading space keeps a key from matching the tail of a longer one. In "autoplay level=0
      // seed=3", " seed=" is at 16, the value starts at 16 + 4 + 2 = 22, and the field is "3".
      size_t k = line.find(" " + key + "=");
      if (k == std::string::npos) return std::string();
      size_t start = k + key.size() + 2;
      return line.substr(start, line.find(' ', start) - start);
    };
    if (field("result") == "won") ++progress_.wins;
    // Lost plays count here too; a missing field adds 0.
    progress_.timeLeftSum += std::atol(field("time_left").c_str());
  }

  void RemoveWork() {
    if (work_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(work_, ec);
    work_.clear();
  }

  std::string exe_, assets_, work_, level_;
  int seeds_ = kSeeds;
  int parallel_ = 2;
  std::deque<int> pending_;
  std::vector<Play> plays_;
  editor::EstimateProgress progress_;
};

}  // namespace

std::unique_ptr<editor::EstimateRunner> MakeProcessEstimator(const std::string& assetsOption) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return nullptr;
  return MakeProcessEstimator(exe.string(), assetsOption, editor::EstimateRunner::kSeeds);
}

std::unique_ptr<editor::EstimateRunner> MakeProcessEstimator(const std::string& exe,
                                                             const std::string& assetsOption,
                                                             int seeds) {
  return std::make_unique<ProcessEstimator>(exe, assetsOption, seeds);
}

}  // namespace app
