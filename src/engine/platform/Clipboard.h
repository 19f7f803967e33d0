// The system clipboard of the desktop (needs the window's video subsystem).
#pragma once

#include <string>

namespace engine {

class Clipboard {
 public:
  /// Puts `text` on the clipboard; false (and `error` set) when there is no clipboard to use.
  static bool setText(const std::string& text, std::string& error);
  /// The clipboard's text; empty when there is none.
  static std::string text();
};

}  // namespace engine
