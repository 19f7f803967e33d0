// The names of keys and gamepad buttons that the window reports, for checking names written by
// hand (an input script) before a run.
#pragma once

#include <string_view>

namespace engine {

class KeyNames {
 public:
  /// `name` is a key as SDL names it, in lower case ("space", "return", "left", "keypad enter").
  static bool isKey(std::string_view name);
  /// `name` is a gamepad button as SDL's game controller API names it ("a", "start", "dpup").
  static bool isPadButton(std::string_view name);
};

}  // namespace engine
