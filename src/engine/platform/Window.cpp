// SDL2 window, GL context and event translation.
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint64 start = 0;
  bool quit = false;
};

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL2, which is OpenGL ES 3.0. The page sizes the canvas (the whole view, in CSS pixels);
  // SDL gives it device pixels at the screen's pixel ratio and follows resizes and turns.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, config.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.msaaSamples);
  auto impl = std::make_unique<Impl>();
  impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl->window == nullptr && config.msaaSamples > 0) {
    // Some drivers refuse multisampled visuals; a plain one is better than none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                    config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  }
  if (impl->window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (impl->context == nullptr) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(impl->window);
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  impl->start = SDL_GetPerformanceCounter();
  std::unique_ptr<Window> w(new Window());
  w->m_impl = std::move(impl);
  return w;
}

Window::~Window() {
  if (m_impl) {
    SDL_GL_DeleteContext(m_impl->context);
    SDL_DestroyWindow(m_impl->window);
    SDL_Quit();
  }
}

bool Window::pollEvents(Input& input) {
  int w = 1;
  int h = 1;
  SDL_GetWindowSize(m_impl->window, &w, &h);
  auto norm = [&](int x, int y) {
    return Vec2{static_cast<float>(x) / static_cast<float>(std::max(1, w)),
                static_cast<float>(y) / static_cast<float>(std::max(1, h))};
  };
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT: m_impl->quit = true; break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) {
          m_impl->quit = true;
        } else if (e.key.keysym.sym == SDLK_SPACE && e.key.repeat == 0) {
          input.queue({InputEvent::Type::KeyDown, Key::Space, {}});
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_SPACE) {
          input.queue({InputEvent::Type::KeyUp, Key::Space, {}});
        }
        break;
      // Touch arrives as mouse events too (SDL synthesises them); the mouse is the one pointer.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.queue({InputEvent::Type::PointerDown, Key::Space, norm(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.queue({InputEvent::Type::PointerUp, Key::Space, norm(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        input.queue({InputEvent::Type::PointerMove, Key::Space, norm(e.motion.x, e.motion.y)});
        break;
      default: break;
    }
  }
  return !m_impl->quit;
}

void Window::swap() { SDL_GL_SwapWindow(m_impl->window); }

bool Window::hasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

int Window::drawableWidth() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
  return h;
}

std::vector<std::uint8_t> Window::readPixels() const {
  const int w = drawableWidth();
  const int h = drawableHeight();
  const auto rowBytes = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(h));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows start at the bottom; images start at the top.
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int y = 0; y < h; ++y) {
    const auto src = static_cast<std::size_t>(h - 1 - y) * rowBytes;
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(src), rowBytes,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
  }
  return flipped;
}

bool Window::writePng(const std::string& path, std::string& error) const {
  const std::vector<std::uint8_t> pixels = readPixels();
  const int w = drawableWidth();
  const int h = drawableHeight();
  if (stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) == 0) {
    error = path + ": cannot write the PNG";
    return false;
  }
  return true;
}

double Window::now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - m_impl->start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine
