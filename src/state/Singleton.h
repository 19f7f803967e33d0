// The generic single-instance base for plain service classes: the instance is made on first use.
#pragma once

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};
