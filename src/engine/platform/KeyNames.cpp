// Key and button names checked against SDL's own tables (no window needed).
#include "engine/platform/KeyNames.h"

#include <SDL.h>

#include <cctype>
#include <string>

namespace engine {

bool KeyNames::isKey(std::string_view name) {
  for (const char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) != 0) {
      return false;  // the window reports names in lower case only
    }
  }
  const std::string n(name);
  return !n.empty() && SDL_GetKeyFromName(n.c_str()) != SDLK_UNKNOWN;
}

bool KeyNames::isPadButton(std::string_view name) {
  const std::string n(name);
  return !n.empty() && SDL_GameControllerGetButtonFromString(n.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace engine
