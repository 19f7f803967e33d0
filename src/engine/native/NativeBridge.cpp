// The ways back from the native side into the game, traced.
#include "engine/native/NativeBridge.h"

#include "engine/core/Engine.h"
#include "engine/native/MessageReceiver.h"

namespace engine {

// Carries calls and messages from the native side into the game and writes a trace line for each.
// post() only queues; the queued function runs deliver(), so a posted call is traced when it is
// handled, not when it is posted. Proxy calls go to one object, while sendMessage() looks up a
// scene object and offers the message to its receivers.
Json NativeBridge::traceValue(const NativeValue& value) {
  return std::visit(
      [](const auto& x) -> Json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, NativeObjectPtr>) {
          return x ? Json(std::string(x->className())) : Json(nullptr);
        } else {
          return Json(x);
        }
      },
      value);
}

Json NativeBridge::traceArgs(const NativeArgs& args) {
  Json out = Json::array();
  for (const auto& a : args) {
    out.push_back(traceValue(a));
  }
  return out;
}

void NativeBridge::deliver(Engine& engine, const NativeObjectPtr& proxy, std::string_view method,
                           const NativeArgs& args) {
  // Traced before the call, so whatever the game traces in response comes after it, and a null
  // proxy still leaves a line.
  engine.trace().write("callback", Json{{"method", method}, {"args", traceArgs(args)}});
  if (proxy) {
    proxy->call(method, args);
  }
}

void NativeBridge::post(Engine& engine, NativeObjectPtr proxy, std::string method, NativeArgs args) {
  // The proxy, name and arguments are moved into the closure, but the engine is held by reference
  // and must outlive the queued call.
  engine.post([&engine, proxy = std::move(proxy), method = std::move(method), args = std::move(args)] {
    deliver(engine, proxy, method, args);
  });
}

void NativeBridge::sendMessage(Engine& engine, std::string_view target, std::string_view method,
                               std::string_view argument) {
  engine.trace().write("callback", Json{{"method", method}, {"args", Json::array({argument})}});
  SceneObject* object = engine.scene().find(target);
  if (object == nullptr) {
    engine.log().warn("native: message {} for a missing object {}", method, target);
    return;
  }
  bool handled = false;
  for (MessageReceiver* receiver : object->getComponents<MessageReceiver>()) {
    // onMessage() stands left of the || so that later receivers still get the message once one has
    // handled it.
    handled = receiver->onMessage(method, argument) || handled;
  }
  if (!handled) {
    engine.log().warn("native: {} has no handler for the message {}", target, method);
  }
}

}  // namespace engine
