# The libraries of the WebAssembly build (emscripten), under the names the desktop build finds
# them by, so the targets link the same way on both:
#   - SDL2, Bullet and SQLite: static libraries scripts/web builds from Debian's source packages
#     into TUMBLE_WEB_DEPS (lib/, include/);
#   - nlohmann-json, CLI11, fmt (header-only), GLM and stb: the system's headers, which scripts/web
#     links into TUMBLE_WEB_DEPS/include one folder at a time (never the whole /usr/include);
#   - OpenAL (over Web Audio) and OpenGL ES 3.0 (WebGL2): emscripten's own.
set(TUMBLE_WEB_DEPS "" CACHE PATH "Where scripts/web installed the web build's libraries")
if(NOT TUMBLE_WEB_DEPS OR NOT EXISTS "${TUMBLE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TUMBLE_WEB_DEPS must name the folder scripts/web builds the libraries into")
endif()
set(web_include ${TUMBLE_WEB_DEPS}/include)

function(tumble_web_library name file include)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${TUMBLE_WEB_DEPS}/lib/${file}
                        INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()
function(tumble_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include} ${ARGN})
endfunction()

tumble_web_library(SDL2::SDL2 libSDL2.a ${web_include}/SDL2)
tumble_web_library(SQLite::SQLite3 libsqlite3.a ${web_include})
set(BULLET_INCLUDE_DIRS ${web_include}/bullet)
set(BULLET_LIBRARIES ${TUMBLE_WEB_DEPS}/lib/libBulletDynamics.a ${TUMBLE_WEB_DEPS}/lib/libBulletCollision.a
    ${TUMBLE_WEB_DEPS}/lib/libLinearMath.a)

tumble_web_headers(nlohmann_json::nlohmann_json)
tumble_web_headers(CLI11::CLI11)
tumble_web_headers(glm::glm)
tumble_web_headers(fmt::fmt)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
set_property(TARGET OpenAL::OpenAL PROPERTY INTERFACE_LINK_LIBRARIES openal)
# libepoxy's header stands for the GL functions; in the browser they are OpenGL ES 3.0's. Every
# target sees the stand-in, as every desktop target sees the system's libepoxy header.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/platform/web/include)

# Every object of the build: C++ exceptions (the command line and the levels reader use them).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
