// The generic single-instance base for plain service classes: the instance is made on first use
// and lives for the rest of the process.
#pragma once

/// Derive as `class SDKUtil : public Singleton<SDKUtil>`. T's constructor takes no arguments; when
/// it is not public, T declares `friend class Singleton<T>;` so that only Instance() can make it.
template <class T>
class Singleton {
 public:
  /// The one T, made by its parameterless constructor on the first call.
  static T& Instance() {
    static T instance;
    return instance;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;
};
