// The browser build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose functions emscripten
// links directly, so the GL code includes the ES 3.0 header under libepoxy's name.
#pragma once

#include <GLES3/gl3.h>
