// Gamepad rumble through SDL's game controller API; in a browser, the phone's own vibrator.
#include "engine/platform/GamepadRumble.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
extern "C" int tumble_vibrate(unsigned milliseconds);
#endif

namespace engine {

struct GamepadRumble::Impl {
  SDL_GameController* pad = nullptr;
};

GamepadRumble::GamepadRumble() : m_impl(std::make_unique<Impl>()) {}

GamepadRumble::~GamepadRumble() {
  if (m_impl->pad != nullptr && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
    SDL_GameControllerClose(m_impl->pad);
  }
}

bool GamepadRumble::rumble(float strength, std::uint32_t milliseconds) {
#ifdef __EMSCRIPTEN__
  // A phone's browser buzzes the phone itself; its vibrator has one strength.
  return tumble_vibrate(strength > 0.0f ? milliseconds : 0u) != 0;
#endif
  // The window starts SDL; without it (headless) there is nothing to rumble.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    return false;
  }
  if (m_impl->pad != nullptr && SDL_GameControllerGetAttached(m_impl->pad) == SDL_FALSE) {
    SDL_GameControllerClose(m_impl->pad);
    m_impl->pad = nullptr;
  }
  if (m_impl->pad == nullptr) {
    // Gamepads plugged in since the last request are found here, on demand.
    for (int i = 0; i < SDL_NumJoysticks() && m_impl->pad == nullptr; ++i) {
      if (SDL_IsGameController(i) == SDL_TRUE) {
        m_impl->pad = SDL_GameControllerOpen(i);
      }
    }
  }
  if (m_impl->pad == nullptr) {
    return false;
  }
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  return SDL_GameControllerRumble(m_impl->pad, level, level, level == 0 ? 0 : milliseconds) == 0;
}

}  // namespace engine
