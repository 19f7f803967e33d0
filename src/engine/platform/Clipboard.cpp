// The clipboard through SDL.
#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace engine {

bool Clipboard::setText(const std::string& text, std::string& error) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    error = "no video subsystem";
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

std::string Clipboard::text() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() == SDL_FALSE) {
    return {};
  }
  char* raw = SDL_GetClipboardText();
  std::string out = raw != nullptr ? raw : "";
  SDL_free(raw);
  return out;
}

}  // namespace engine
