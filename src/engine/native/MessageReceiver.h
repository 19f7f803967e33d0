// A component that takes messages sent by name to its scene object from the native side (a share's
// result, for instance): one text argument, delivered on the main thread.
#pragma once

#include <string_view>

namespace engine {

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  /// Handles the message `method` with its argument; answers false when it has no such handler.
  virtual bool onMessage(std::string_view method, std::string_view argument) = 0;
};

}  // namespace engine
