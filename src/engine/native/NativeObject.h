// The native side's object model, as the game reaches it: objects with named instance methods,
// classes with static methods and fields, and the values passed between them. On Android these map
// one to one onto Java objects and classes; on the desktop the engine provides its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class NativeObject;
using NativeObjectPtr = std::shared_ptr<NativeObject>;

/// A value passed to or answered by the native side: nothing (void), a boolean, an int, a long, a
/// double, a text, a long[] or int[] array, or an object (which may be null).
using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                                 std::vector<std::int64_t>, std::vector<std::int32_t>, NativeObjectPtr>;
using NativeArgs = std::vector<NativeValue>;

/// An object on the native side.
class NativeObject {
 public:
  virtual ~NativeObject() = default;
  /// The fully qualified class name, e.g. "android.os.Vibrator".
  virtual std::string_view className() const = 0;
  /// Calls the instance method `method`; answers its result (nothing for a void method or a
  /// method the object does not have).
  virtual NativeValue call(std::string_view method, const NativeArgs& args) = 0;
};

/// The object held by `v`, or nullptr.
inline NativeObjectPtr asObject(const NativeValue& v) {
  const auto* p = std::get_if<NativeObjectPtr>(&v);
  return p != nullptr ? *p : nullptr;
}

}  // namespace engine
