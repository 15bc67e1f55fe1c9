#pragma once
// Timed sequences: C++20 coroutines that the engine resumes on later frames.
//
//   engine::Sequence Fall(Ref<GameObject> obj) {
//     co_await engine::WaitForSeconds(0.2f);   // scaled seconds (time scale 0 freezes it)
//     co_await engine::NextFrame();             // the next frame's sequence step
//     co_await engine::EndOfFrame();            // this frame's end-of-frame step
//     co_await OtherSequence();                 // run another sequence to its end
//   }
//   handle = component->StartCoroutine(Fall(ref));
//
// Parameters are copied into the coroutine: take them by value (a Ref, not a
// raw pointer, for anything that may be destroyed while the sequence waits).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

// Shared by a started sequence and every sequence it awaits.
struct SequenceState {
  WaitKind kind = WaitKind::None;
  double until = 0;              // scaled time at which a Seconds wait ends
  int64_t frame = 0;             // frame in which the wait began
  std::coroutine_handle<> leaf;  // innermost suspended coroutine
  bool finished = false;
};

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Sequence() = default;
  explicit Sequence(std::coroutine_handle<promise_type> h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  std::coroutine_handle<promise_type> handle() const { return h_; }
  std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

  // Awaiting a sequence runs it inside the caller until it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    h_.promise().state = caller.promise().state;
    h_.promise().continuation = caller;
    return h_;
  }
  void await_resume() noexcept {}

 private:
  std::coroutine_handle<promise_type> h_;
};

namespace detail {
// Records the wait in the running sequence's state; defined in Sequence.cpp.
void BeginWait(SequenceState* s, WaitKind kind, double seconds, std::coroutine_handle<> leaf);
}  // namespace detail

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    detail::BeginWait(h.promise().state, WaitKind::Seconds, seconds, h);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    detail::BeginWait(h.promise().state, WaitKind::NextFrame, 0, h);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    detail::BeginWait(h.promise().state, WaitKind::EndOfFrame, 0, h);
  }
  void await_resume() const noexcept {}
};

// Names a started sequence so it can be stopped.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
