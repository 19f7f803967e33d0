// A weak reference to a scene object or component that reads as null once its target is destroyed.
#pragma once

#include <memory>

namespace engine {

/// The liveness token that scene objects and components carry; handles watch it.
using AliveToken = std::shared_ptr<const char>;

/// Holds a pointer together with its target's liveness token. get() answers nullptr once the target
/// has been destroyed, so a component may keep a reference to an object that others can destroy
/// (a copy freeing itself on a timer, a figure smashed by the ball). T must offer aliveToken().
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : m_ptr(target) {  // NOLINT(google-explicit-constructor): reads like a pointer
    if (target != nullptr) {
      m_token = target->aliveToken();
    }
  }

  T* get() const { return m_token.expired() ? nullptr : m_ptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

 private:
  T* m_ptr = nullptr;
  std::weak_ptr<const char> m_token;
};

}  // namespace engine
