// Opening a page in the user's browser.
#include "engine/platform/DesktopBrowser.h"

#include "engine/core/Engine.h"

#include <SDL.h>

namespace engine {

bool DesktopBrowser::show(Engine& engine, const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine.log().warn("browser: cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
