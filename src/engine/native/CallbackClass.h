// A native class whose static methods are answered by a function: how the desktop's stand-ins
// provide the app's small native helper classes.
#pragma once

#include "engine/native/NativeClass.h"

#include <functional>
#include <string>

namespace engine {

class CallbackClass final : public NativeClass {
 public:
  using Handler = std::function<NativeValue(std::string_view method, const NativeArgs& args)>;

  CallbackClass(std::string name, Handler handler) : m_name(std::move(name)), m_handler(std::move(handler)) {}
  std::string_view name() const override { return m_name; }
  NativeValue callStatic(std::string_view method, const NativeArgs& args) override { return m_handler(method, args); }
  NativeValue getStatic(std::string_view) override { return {}; }

 private:
  std::string m_name;
  Handler m_handler;
};

}  // namespace engine
