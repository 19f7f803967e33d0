// The platform's minimum, to measure the game against: a bare SDL2 + OpenGL 3.3 program that opens
// the game's 540 x 960 window, clears it and draws one triangle each frame, without vsync or a
// frame cap, and writes the same frame figures as `tumbleorb --frame-stats`.
//   bench_bare_window [--seconds S] [--frame-stats FILE] [--size WxH]
#include "engine/core/FrameStats.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";
const char* kFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.5, 0.2, 1.0); }
)";

// The null length array makes GL read src up to its terminating zero, so src must be a plain C
// string.
GLuint shader(GLenum type, const char* src) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10.0;
  std::string statsFile;
  int width = 540;
  int height = 960;
  // Arguments are read as name and value pairs, and i + 1 < argc keeps argv[i + 1] in range. A
  // last option without a value is ignored, and so is a pair with an unknown name.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--seconds") {
      seconds = std::atof(argv[i + 1]);
    } else if (arg == "--frame-stats") {
      statsFile = argv[i + 1];
    } else if (arg == "--size" && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
      // Only a malformed size gets here: the condition itself parses the value, so 720x1280 has
      // already set width to 720 and height to 1280 and enters no branch.
      std::fprintf(stderr, "bench_bare_window: --size wants WxH: %s\n", argv[i + 1]);
      return 2;
    }
  }
  engine::FrameStats stats;

  // Initialise: the same window and context as the game asks for.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  // SDL applies these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  // A failed window also gives a null context, so the one check below covers both failures.
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
  // current. Zero lets the swap return without waiting for the display's refresh.
  SDL_GL_SetSwapInterval(0);
  const GLuint program = glCreateProgram();
  glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  // Three x, y pairs in clip space, where the window spans -1 to 1: the triangle is 1.0 of 2 wide,
  // so 270 of 540 pixels.
  const float triangle[] = {-0.5f, -0.4f, 0.5f, -0.4f, 0.0f, 0.5f};
  GLuint vao = 0;
  GLuint vbo = 0;
  glGenVertexArrays(1, &vao);
  // A core profile draws only with a vertex array bound, and this one records the attribute setup
  // below.
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Stride 0 means tightly packed pairs, and the null pointer is offset 0 in the buffer bound
  // above.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  // Loop: events, clear, one triangle, show.
  const Uint64 start = SDL_GetPerformanceCounter();
  bool quit = false;
  while (!quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      // Once set, quit stays set while the rest of the queue is drained.
      quit = quit || e.type == SDL_QUIT;
    }
    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    stats.frameShown();
    // The time is checked after the swap, so even --seconds 0 shows one frame.
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    quit = quit || elapsed >= seconds;
  }

  // Shut down, then report.
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  std::string error;
  // Without --frame-stats no file is written; a failed write ends with 1 before the summary is
  // printed.
  if (!statsFile.empty() && !stats.write(statsFile, error)) {
    std::fprintf(stderr, "bench_bare_window: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", stats.summary().dump().c_str());
  return 0;
}
