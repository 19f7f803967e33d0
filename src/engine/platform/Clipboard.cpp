// The clipboard through SDL; in a browser, the page's share sheet or clipboard.
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
extern "C" int tumble_share(const char* text);
#endif

namespace engine {

bool Clipboard::setText(const std::string& text, std::string& error) {
#ifdef __EMSCRIPTEN__
  // A phone shares through its share sheet (Web Share), else the text goes to the clipboard.
  if (tumble_share(text.c_str()) == 0) {
    error = "this browser can neither share nor write the clipboard";
    return false;
  }
  return true;
#endif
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
