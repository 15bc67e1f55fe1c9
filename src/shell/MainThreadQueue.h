#pragma once
// Work handed to the game's main thread: Post from any thread, Drain once a
// frame on the main thread. A handler posted while draining runs next frame.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace shell {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) {
    std::lock_guard lock(m_);
    work_.push_back(std::move(fn));
  }
  // Runs what was posted so far, in order; returns how many ran.
  size_t Drain() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(m_);
      now.swap(work_);
    }
    for (auto& fn : now) fn();
    return now.size();
  }
  size_t pending() const {
    std::lock_guard lock(m_);
    return work_.size();
  }

 private:
  mutable std::mutex m_;
  std::vector<std::function<void()>> work_;
};

}  // namespace shell
