#pragma once
// Ref<T>: the one way to hold a scene object or component across frames.
// A destroyed target reads as none (null) through every Ref that names it.
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) {             // NOLINT: a raw pointer converts implicitly, like an assignment
    if (p) ctl_ = static_cast<const Object*>(p)->control();
  }
  template <class U>
  Ref(const Ref<U>& o) : ctl_(o.control()) {  // NOLINT: upcast
    static_assert(std::is_base_of_v<T, U>);
    NoteClone();
  }
  Ref(const Ref& o) : ctl_(o.ctl_) { NoteClone(); }
  Ref(Ref&& o) noexcept = default;
  Ref& operator=(const Ref& o) = default;
  Ref& operator=(Ref&& o) noexcept = default;

  T* get() const {
    if (!ctl_ || !ctl_->ptr) return nullptr;
    return static_cast<T*>(ctl_->ptr);
  }
  T* operator->() const {
    T* p = get();
    if (!p) {
      std::fprintf(stderr, "engine: a destroyed or unset reference was used\n");
      std::abort();
    }
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  void reset() { ctl_.reset(); }

  const std::shared_ptr<ObjectControl>& control() const { return ctl_; }

 private:
  void NoteClone() {
    if (CloneContext::current && ctl_) CloneContext::current->refs.push_back(&ctl_);
  }
  std::shared_ptr<ObjectControl> ctl_;
};

template <class A, class B>
bool operator==(const Ref<A>& a, const Ref<B>& b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <class A, class B>
bool operator==(const Ref<A>& a, B* b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b);
}
template <class A>
bool operator==(const Ref<A>& a, std::nullptr_t) {
  return a.get() == nullptr;
}

}  // namespace engine
