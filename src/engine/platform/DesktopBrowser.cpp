// Opening a page in the user's browser; in a browser build, in a new tab of the same browser.
#include "engine/platform/DesktopBrowser.h"

#include "engine/core/Engine.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
extern "C" void tumble_open_page(const char* url);
#endif

namespace engine {

bool DesktopBrowser::show(Engine& engine, const std::string& url) {
#ifdef __EMSCRIPTEN__
  // In a browser: a new tab that cannot reach back into the game's page.
  (void)engine;
  tumble_open_page(url.c_str());
  return true;
#endif
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine.log().warn("browser: cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
