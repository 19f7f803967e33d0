// A class handle on the native side: static methods and static fields by name.
#pragma once

#include "engine/native/NativeObject.h"

#include <memory>
#include <string_view>

namespace engine {

class NativeClass {
 public:
  virtual ~NativeClass() = default;
  /// The fully qualified class name, e.g. "android.os.VibrationEffect".
  virtual std::string_view name() const = 0;
  /// Calls the static method `method`; answers its result (nothing for void or unknown methods).
  virtual NativeValue callStatic(std::string_view method, const NativeArgs& args) = 0;
  /// The static field `field`, or nothing when the class has none of that name.
  virtual NativeValue getStatic(std::string_view field) = 0;
};

using NativeClassPtr = std::shared_ptr<NativeClass>;

}  // namespace engine
