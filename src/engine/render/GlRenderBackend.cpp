// OpenGL 3.3 core drawing of a draw list.
//
// [SECTION] Shaders      the programs and their uniforms
// [SECTION] Resources    mesh, texture and framebuffer caches
// [SECTION] Frame        shadow pass, backdrop, scene pass, overlay, resolve
#include "engine/render/GlRenderBackend.h"

#include "engine/core/FrameProfile.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ProgramBinaryStore.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Shaders

const char* kGlslVersion = "#version 330 core\n";

#ifdef GL_SAMPLES_PASSED
constexpr GLenum kCountQuery = GL_SAMPLES_PASSED;
#else
constexpr GLenum kCountQuery = 0;  // no counting queries: pixel counting stays off
#endif

// What every mesh-drawing vertex stage reads: the interleaved vertex (position, normal, uv,
// colour) and where the mesh is. A stage's source is "#version", this, then its own body.
const char* kVertexInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvRect;
)";

// The flat-colour and gradient programs' vertex stage, with an optional full-screen mode for
// backdrops.
const char* kVertexBody = R"(
uniform mat4 uShadowVP;
uniform int uFullScreen;
out vec3 vPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vUv = aUv * uUvRect.zw + uUvRect.xy;
  vColor = aColor;
  if (uFullScreen == 1) {
    vPos = vec3(0.0);
    vNormal = vec3(0.0, 0.0, 1.0);
    vShadow = vec4(0.0);
    gl_Position = vec4(aPos.xy * 2.0, 1.0, 1.0);  // at the far plane, behind everything
    return;
  }
  vec4 world = uModel * vec4(aPos, 1.0);
  vPos = world.xyz;
  vNormal = uNormalMat * aNormal;
  vShadow = uShadowVP * world;
  gl_Position = uViewProj * world;
}
)";

// A colour laid over the whole scene by its amount, folded into each of the scene's draws so it
// costs no pass of its own: every colour a draw leaves is taken toward uVeil.rgb by uVeil.a,
// which gives the picture of a layer blended over the finished scene, opaque and "over"-blended
// draws alike (the mix commutes with that blending). An additive draw is given black, so it adds
// only (1 - amount) of its light. A zero amount leaves every colour as it is. The colour is
// clamped first, as the window clamps what a draw writes: lit colours go past one.
#define VEIL \
  "uniform vec4 uVeil;\n" \
  "vec3 veiled(vec3 c) { return mix(clamp(c, 0.0, 1.0), uVeil.rgb, uVeil.a); }\n"

// The light of glossy solid surfaces, shared by the lit stages below: hemisphere ambient, two
// directional lights, a Blinn-Phong highlight of the key light, a rim of sky reflection at grazing
// angles, and fog with distance. A lit stage's source is "#version", this, then its own body
// (a vertex stage's with the vertex inputs between).
const char* kLighting = R"(
uniform vec3 uCamPos;
uniform vec3 uLightDir[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform int uLightCount;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uGloss;
uniform int uFlags;  // 1: receives shadows, 2: light probes, 4: reflection probes
uniform vec2 uFog;   // start, 1 / (end - start); zero scale: no fog
vec3 ambientLight(vec3 n) {
  return (uFlags & 2) != 0 ? mix(uGround, uSky, n.y * 0.5 + 0.5) : (uGround + uSky) * 0.5;
}
vec3 keyLight(vec3 n) { return uLightCount > 0 ? uLightColor[0] * max(dot(n, -uLightDir[0]), 0.0) : vec3(0.0); }
vec3 fillLight(vec3 n) { return uLightCount > 1 ? uLightColor[1] * max(dot(n, -uLightDir[1]), 0.0) : vec3(0.0); }
// n and v (towards the eye) unit length; `gloss` the surface's.
vec3 highlight(vec3 n, vec3 v, float gloss) {
  vec3 h = normalize(v - uLightDir[0]);
  return uLightColor[0] * pow(max(dot(n, h), 0.0), mix(6.0, 90.0, gloss)) * gloss;
}
float skyRim(vec3 n, vec3 v) { return (uFlags & 4) != 0 ? pow(1.0 - max(dot(n, v), 0.0), 4.0) * 0.45 * uGloss : 0.0; }
float fogAmount(vec3 world) { return clamp((length(uCamPos - world) - uFog.x) * uFog.y, 0.0, 1.0); }
)" VEIL;

// Per pixel: ambient and diffuse light are taken per vertex (the ring parts are flat faces, where
// that is exact), the highlight and the key light's shadow map per pixel.
//
// What differs from one draw to the next (its colour, gloss and whether it takes the shadow map)
// reaches the pixel stage as flat varyings, the same values to the bit, not as that stage's
// uniforms: a software renderer keeps a copy of the pixel stage's whole state, some 64 KB, in
// its frame for each draw whose pixel-stage uniforms differ from the last one's, and a frame of
// the column has a hundred such draws. Its vertex stage's uniforms are used as each draw is sent.
const char* kLitVertexBody = R"(
uniform mat4 uShadowVP;
uniform vec4 uColor;
uniform int uShadows;
flat out vec4 vMaterial;  // the draw's colour
flat out vec2 vSurface;   // its gloss; 1 where it takes the shadow map, else 0
out vec3 vPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
out float vFog;
out vec3 vAmbient;
out vec3 vKey;
out vec3 vFill;
out float vFresnel;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vPos = world.xyz;
  vNormal = n;
  vUv = aUv * uUvRect.zw + uUvRect.xy;
  vColor = aColor;
  vShadow = uShadowVP * world;
  vAmbient = ambientLight(n);
  vKey = keyLight(n);
  vFill = fillLight(n);
  vFresnel = skyRim(n, normalize(uCamPos - world.xyz));
  vFog = fogAmount(world.xyz);
  vMaterial = uColor;
  vSurface = vec2(uGloss, uShadows == 1 && (uFlags & 1) != 0 ? 1.0 : 0.0);
  gl_Position = uViewProj * world;
}
)";

const char* kLitBody = R"(
in vec3 vPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
in float vFog;
in vec3 vAmbient;
in vec3 vKey;
in vec3 vFill;
in float vFresnel;
flat in vec4 vMaterial;
flat in vec2 vSurface;
uniform sampler2D uTex;
uniform int uTextured;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 base = vMaterial * vColor;
  if (uTextured == 1) base *= texture(uTex, vUv);
  float lit = 1.0;
  if (vSurface.y != 0.0) {
    vec3 sc = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (sc.x > 0.0 && sc.x < 1.0 && sc.y > 0.0 && sc.y < 1.0 && sc.z < 1.0) {
      lit = mix(0.35, 1.0, texture(uShadowMap, vec3(sc.xy, sc.z - 0.0015)));
    }
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 specular = highlight(n, normalize(uCamPos - vPos), vSurface.x) * lit;
  vec3 color = base.rgb * (vAmbient * mix(0.6, 1.0, lit) + vKey * lit + vFill) + specular;
  color = mix(color, uSky * 1.15, vFresnel);
  fragColor = vec4(veiled(mix(color, uFogColor, vFog)), base.a);
}
)";

// The same light taken per vertex only: the cheap form, for a device that computes every pixel on
// the processor. The highlight becomes a soft sheen across each face.
const char* kVertexLitBody = R"(
uniform vec4 uColor;
uniform vec3 uFogColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vec3 v = normalize(uCamPos - world.xyz);
  vec4 base = uColor * aColor;
  vec3 color = mix(base.rgb * (ambientLight(n) + keyLight(n) + fillLight(n)) + highlight(n, v, uGloss), uSky * 1.15, skyRim(n, v));
  vColor = vec4(mix(color, uFogColor, fogAmount(world.xyz)), base.a);
  vUv = aUv * uUvRect.zw + uUvRect.xy;
  gl_Position = uViewProj * world;
}
)";

/// A vertex stage's whole source: the version line, the vertex inputs, then `body`.
std::string vertexSource(const char* body) { return std::string(kGlslVersion) + kVertexInputs + body; }
/// A lit stage's whole source: the version line, the shared light, then `body` (after the vertex
/// inputs for a vertex stage).
// The light terms name a key and a fill light.
static_assert(DrawList::kMaxLights == 2, "kLighting takes a key light and a fill light");
/// The shared light with the draw list's light count in it.
std::string lighting() { return "#define MAX_LIGHTS " + std::to_string(DrawList::kMaxLights) + "\n" + kLighting; }
std::string litVertexSource(const char* body) { return std::string(kGlslVersion) + kVertexInputs + lighting() + body; }
std::string litFragmentSource(const char* body) { return std::string(kGlslVersion) + lighting() + body; }

// The colour the vertices took (a texture, if any, multiplies the lit colour).
const char* kVertexColorShader = "#version 330 core\n" VEIL R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uTextured;
out vec4 fragColor;
void main() {
  fragColor = vColor;
  if (uTextured == 1) fragColor *= texture(uTex, vUv);
  fragColor.rgb = veiled(fragColor.rgb);
}
)";

// The same without a texture: nothing else to read per pixel. (The veil is taken per pixel: a
// lit colour is clamped only where it is written, between the vertices too.)
const char* kPlainVertexColorShader = "#version 330 core\n" VEIL R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(veiled(vColor.rgb), vColor.a); }
)";

// Flat colour: sprites, particles, trails, decals, the shadow copies and the interface (which
// draws with no veil).
const char* kUnlitShader = "#version 330 core\n" VEIL R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uTextured;
out vec4 fragColor;
void main() {
  fragColor = uColor * vColor;
  if (uTextured == 1) fragColor *= texture(uTex, vUv);
  fragColor.rgb = veiled(fragColor.rgb);
}
)";

// The two-colour backdrop: "_Color0" at the top of the card to "_Color1" at its bottom.
const char* kGradientShader = "#version 330 core\n" VEIL R"(
in vec2 vUv;
uniform vec4 uColor0;
uniform vec4 uColor1;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = mix(uColor1, uColor0, clamp(vUv.y, 0.0, 1.0)) * uColor;
  fragColor.rgb = veiled(fragColor.rgb);
}
)";

// Full-view backdrops in one pass: a two-colour gradient ("_Color0" at the top) with, optionally,
// a picture blended over it. The gradient is linear across the view, so colours taken at the
// corners are exact.
const char* kBackdropVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform vec4 uColor0;
uniform vec4 uColor1;
uniform vec4 uColor;
uniform vec4 uUvRect;
uniform vec4 uLayerUvRect;
out vec4 vColor;
out vec2 vUv;
void main() {
  float t = aUv.y * uUvRect.w + uUvRect.y;
  vColor = mix(uColor1, uColor0, clamp(t, 0.0, 1.0)) * uColor;
  vUv = aUv * uLayerUvRect.zw + uLayerUvRect.xy;
  gl_Position = vec4(aPos.xy * 2.0, 1.0, 1.0);
}
)";
const char* kBackdropShader = "#version 330 core\n" VEIL R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uLayerColor;
uniform int uLayered;
out vec4 fragColor;
void main() {
  fragColor = vColor;
  if (uLayered == 1) {
    vec4 layer = uLayerColor * texture(uTex, vUv);
    fragColor = vec4(mix(vColor.rgb, layer.rgb, layer.a), layer.a + vColor.a * (1.0 - layer.a));
  }
  fragColor.rgb = veiled(fragColor.rgb);
}
)";

// A picture of the target's own size copied pixel for pixel (the painted backdrop). A plain
// texture read at interpolated coordinates: a software renderer copies that fastest.
const char* kCopyVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPos.xy * 2.0, 1.0, 1.0);
}
)";
// It takes no veil: a software renderer copies a plain read of a picture on a fast path of its
// own, which any arithmetic on the colour leaves (see `veiledCopy`).
const char* kCopyShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

// Edge smoothing over the finished scene, in one pass: where the brightness changes sharply
// across a pixel, it takes the mean of a few reads along the edge (the edge's direction from the
// pixel and its four diagonal neighbours); flat areas are passed through. The pixel and its
// neighbours are read as whole texels (a software renderer fetches one texel for what filtering
// pays four for, and filtering at a texel's centre gives that texel), the reads along the edge
// filtered. With `uBehind` 1 the scene was drawn over nothing (alpha 0) and the kept backdrop
// picture shows where the scene left it uncovered: each read is the scene laid "over" the
// backdrop (premultiplied, the scene's blended draws keeping their alpha as its coverage) and
// clamped as a target's texel would be, so the backdrop costs no layer of its own. Between
// texels the scene is filtered and laid over the backdrop's nearest texel: laying the two
// together before filtering would take four reads of each, and differs from this by a level or
// so on a few edge pixels.
const char* kSmoothShader = "#version 330 core\n" VEIL R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform sampler2D uBackdrop;
uniform float uBehind;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 over(vec4 scene, vec3 backdrop) { return min(scene.rgb + (1.0 - scene.a) * uBehind * backdrop, vec3(1.0)); }
vec3 texelAt(ivec2 t) {
  t = clamp(t, ivec2(0), textureSize(uTex, 0) - 1);
  return over(texelFetch(uTex, t, 0), texelFetch(uBackdrop, t, 0).rgb);
}
vec3 at(vec2 uv) { return over(texture(uTex, uv), texture(uBackdrop, uv).rgb); }
void main() {
  ivec2 here = ivec2(gl_FragCoord.xy);
  vec3 m = texelAt(here);
  float lNW = luma(texelAt(here + ivec2(-1, -1)));
  float lNE = luma(texelAt(here + ivec2(1, -1)));
  float lSW = luma(texelAt(here + ivec2(-1, 1)));
  float lSE = luma(texelAt(here + ivec2(1, 1)));
  float lM = luma(m);
  float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (hi - lo < max(0.0312, hi * 0.125)) {
    fragColor = vec4(veiled(m), 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (at(vUv + dir * (1.0 / 3.0 - 0.5)) + at(vUv + dir * (2.0 / 3.0 - 0.5)));
  vec3 b = a * 0.5 + 0.25 * (at(vUv - dir * 0.5) + at(vUv + dir * 0.5));
  float lB = luma(b);
  fragColor = vec4(veiled(lB < lo || lB > hi ? a : b), 1.0);
}
)";

// Depth only, for the shadow map.
const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";
const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

/// Whether the context is OpenGL ES (WebGL2 in a browser) rather than desktop OpenGL.
bool isEsContext() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::string_view(version).find("OpenGL ES") != std::string_view::npos;
}

/// What the driver says of a shader or program that does not build (`getLog`: its log call).
template <class GetLog>
std::string buildLog(GLuint object, GetLog getLog) {
  std::array<char, 2048> log{};
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum type, const char* src, std::string& error) {
  // One source for both kinds of context: on OpenGL ES the desktop's version line gives way to
  // GLSL ES 3.00's, with the precisions it asks for.
  std::string text = src;
  const std::string_view desktop = kGlslVersion;
  if (text.starts_with(desktop) && isEsContext()) {
    text.replace(0, desktop.size(),
                 "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                 "precision highp sampler2DShadow;\n");
  }
  const char* source = text.c_str();
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    error = "shader does not compile: " + buildLog(s, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

/// Where linked programs are kept between starts, and what names the driver that made them.
struct ProgramBinaries {
  const ProgramBinaryStore* store = nullptr;  ///< None: every program compiles.
  std::string driver;                         ///< Vendor, renderer and version, as the driver says.
  int compiled = 0;                           ///< Programs compiled although they could be kept.
  std::string key(const char* vs, const char* fs) const { return driver + '\n' + vs + '\n' + fs; }
};

/// The program `binaries` kept for these sources, when the driver still takes it; else 0.
GLuint loadBinary(const ProgramBinaries& binaries, const char* vs, const char* fs) {
  if (binaries.store == nullptr) {
    return 0;
  }
  const std::optional<ProgramBinaryStore::Binary> b = binaries.store->load(binaries.key(vs, fs));
  if (!b) {
    return 0;
  }
  const GLuint p = glCreateProgram();
  glProgramBinary(p, b->format, b->bytes.data(), static_cast<GLsizei>(b->bytes.size()));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    glDeleteProgram(p);  // another driver's, or damaged: compiled again and saved anew
    return 0;
  }
  return p;
}

void saveBinary(const ProgramBinaries& binaries, GLuint p, const char* vs, const char* fs) {
  GLint length = 0;
  glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) {
    return;
  }
  ProgramBinaryStore::Binary b;
  b.bytes.resize(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(p, length, &written, &format, b.bytes.data());
  if (written <= 0) {
    return;
  }
  b.bytes.resize(static_cast<std::size_t>(written));
  b.format = format;
  binaries.store->save(binaries.key(vs, fs), b);
}

/// The program of these sources: the one kept from an earlier start when there is one, else
/// compiled and linked (and kept for the next start).
GLuint link(const char* vs, const char* fs, std::string& error, ProgramBinaries& binaries) {
  if (const GLuint kept = loadBinary(binaries, vs, fs); kept != 0) {
    return kept;
  }
  if (binaries.store != nullptr) {
    ++binaries.compiled;
  }
  const GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (v == 0) {
    return 0;
  }
  const GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (f == 0) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  if (binaries.store != nullptr) {
    glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  }
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    error = "shader program does not link: " + buildLog(p, glGetProgramInfoLog);
    glDeleteProgram(p);
    return 0;
  }
  if (binaries.store != nullptr) {
    saveBinary(binaries, p, vs, fs);
  }
  return p;
}

/// A program with the locations of the uniforms the frame sets.
struct Program {
  std::string vertexSource;
  std::string fragmentSource;
  GLuint id = 0;
  bool broken = false;                ///< Failed to build; never tried again.
  std::uint64_t uniformsFrame = ~0ull;  ///< The frame whose shared uniforms it holds.
  GLint model = -1, viewProj = -1, normalMat = -1, shadowVP = -1, uvRect = -1, fullScreen = -1;
  GLint color = -1, tex = -1, camPos = -1, lightDir = -1, lightColor = -1, lightCount = -1;
  GLint sky = -1, ground = -1, gloss = -1, flags = -1, shadows = -1, shadowMap = -1;
  GLint color0 = -1, color1 = -1, mvp = -1, textured = -1, fog = -1, fogColor = -1;
  GLint layerColor = -1, layerUvRect = -1, layered = -1, texel = -1, veil = -1, backdropTex = -1, behind = -1;
  Color veilSet{0.0f, 0.0f, 0.0f, 0.0f};  ///< The veil its uniform holds (none when built).

  /// Lets the program go; it is built again (or loaded) at its next use.
  void release() {
    glDeleteProgram(id);
    id = 0;
    uniformsFrame = ~0ull;
    veilSet = Color{0.0f, 0.0f, 0.0f, 0.0f};
  }

  void locate() {
    auto at = [this](const char* n) { return glGetUniformLocation(id, n); };
    model = at("uModel");
    viewProj = at("uViewProj");
    normalMat = at("uNormalMat");
    shadowVP = at("uShadowVP");
    uvRect = at("uUvRect");
    fullScreen = at("uFullScreen");
    color = at("uColor");
    tex = at("uTex");
    camPos = at("uCamPos");
    lightDir = at("uLightDir");
    lightColor = at("uLightColor");
    lightCount = at("uLightCount");
    sky = at("uSky");
    ground = at("uGround");
    gloss = at("uGloss");
    flags = at("uFlags");
    shadows = at("uShadows");
    shadowMap = at("uShadowMap");
    color0 = at("uColor0");
    color1 = at("uColor1");
    mvp = at("uMVP");
    textured = at("uTextured");
    fog = at("uFog");
    fogColor = at("uFogColor");
    layerColor = at("uLayerColor");
    layerUvRect = at("uLayerUvRect");
    layered = at("uLayered");
    texel = at("uTexel");
    veil = at("uVeil");
    backdropTex = at("uBackdrop");
    behind = at("uBehind");
  }

  /// Sets the veil the program's next draws take, if it differs from the one it holds.
  void setVeil(const Color& c) {
    if (veil >= 0 && !(c == veilSet)) {
      glUniform4f(veil, c.r, c.g, c.b, c.a);
      veilSet = c;
    }
  }
};

/// Interleaved vertex as uploaded: position, normal, uv, colour.
struct Vertex {
  float p[3];
  float n[3];
  float uv[2];
  float c[4];
};

std::vector<Vertex> interleave(const Mesh& m) {
  std::vector<Vertex> out(m.positions.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Vec3& p = m.positions[i];
    const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0.0f, 0.0f, 1.0f};
    const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{0.0f};
    const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    out[i] = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  return out;
}

/// The next mip level of a `w` x `h` RGBA picture: each pixel the mean of the 2 x 2 it covers
/// (a side of one pixel stays one).
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& src, int w, int h) {
  const int nw = std::max(w / 2, 1);
  const int nh = std::max(h / 2, 1);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4u);
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(src[(static_cast<std::size_t>(std::min(y, h - 1)) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(std::min(x, w - 1))) * 4u + static_cast<std::size_t>(c)]);
  };
  for (int y = 0; y < nh; ++y) {
    for (int x = 0; x < nw; ++x) {
      for (int c = 0; c < 4; ++c) {
        const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * 4u +
            static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2u) / 4u);
      }
    }
  }
  return out;
}

void vertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, c)));
}

/// A copy of `list` for a helper to draw on its own while the game goes on with the original:
/// its own materials, meshes and pictures, each picture a white one of the same size and kind
/// (what the driver builds its code for), so that nothing it reads is shared.
DrawList rehearsalCopy(const DrawList& list) {
  std::unordered_map<const Texture*, TexturePtr> pictures;
  const auto picture = [&](const TexturePtr& t) -> TexturePtr {
    if (!t || !t->valid()) {
      return nullptr;
    }
    TexturePtr& made = pictures[t.get()];
    if (!made) {
      Texture white;
      white.name = t->name;
      white.width = t->width;
      white.height = t->height;
      white.alpha.assign(static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height), 255);
      white.smooth = t->smooth;
      white.mipmaps = t->mipmaps;
      white.repeat = t->repeat;
      made = std::make_shared<const Texture>(std::move(white));
    }
    return made;
  };
  std::unordered_map<const Mesh*, MeshPtr> meshes;
  std::unordered_map<const Material*, std::shared_ptr<const Material>> materials;
  DrawList copy = list;
  for (DrawItem& item : copy.items) {
    item.source = nullptr;
    if (item.mesh) {
      MeshPtr& m = meshes[item.mesh.get()];
      if (!m) {
        m = std::make_shared<const Mesh>(*item.mesh);
      }
      item.mesh = m;
    }
    std::shared_ptr<const Material>& mat = materials[item.material.get()];
    if (!mat) {
      auto own = std::make_shared<Material>(*item.material);
      own->mainTexture = picture(item.material->mainTexture);
      mat = std::move(own);
    }
    item.material = mat;
  }
  for (OverlayQuad& q : copy.overlay) {
    q.texture = picture(q.texture);
  }
  return copy;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Resources

struct GlRenderBackend::Impl {
  using Pass = GlRenderBackend::Pass;
  using PixelCount = GlRenderBackend::PixelCount;
  Program lit, vertexLit, plainVertexLit, unlit, gradient, backdrop, copy, smooth, depth;

  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
  };
  std::unordered_map<const Texture*, GpuTexture> textures;
  GLuint white = 0;

  /// What this frame sent to the device besides its draws, for the frame profile.
  struct Uploads {
    int meshes = 0;
    int textures = 0;
    double textureTexels = 0.0;
    int programs = 0;
    int backdropPaints = 0;  ///< The backdrop shaded, not copied from its kept picture.
  } uploads;

  // Streaming buffers for particles, trails and the overlay: everything a frame streams is
  // gathered first and uploaded in one go into fresh storage, so no draw waits for the last
  // frame's use of the buffers (a software renderer would finish the whole frame first).
  GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
  struct StreamRange {
    GLsizei count = 0;
    std::size_t firstIndex = 0;
  };
  std::vector<Vertex> streamVertices;
  std::vector<std::uint32_t> streamIndices;
  std::vector<StreamRange> itemRanges;  ///< By draw item; used for the dynamic ones.
  /// The full view less the rectangle the frame's opaque surfaces cover, for the backdrop's
  /// copy; none (count 0) when nothing is known to cover any of it.
  StreamRange backdropFrame;
  struct OverlayBatch {
    GLuint texture = 0;
    bool texelPerPixel = false;  ///< Read texel for pixel: nearest texels give the same colours.
    StreamRange range;
  };
  std::vector<OverlayBatch> overlayBatches;
  /// Nearest texels, clamped: how the interface reads a picture laid texel for pixel. Linear
  /// filtering at texel centres returns the texel itself, but a software renderer pays for its
  /// four reads and their weights at every pixel.
  GLuint texelSampler = 0;
  /// Nearest texels, clamped: how the smoothing pass reads the kept backdrop picture behind the
  /// scene, and the scene's own picture in its place where there is none (read the same way, so
  /// that the driver builds one code for both).
  GLuint behindSampler = 0;

  GLint maxSamples = 1;
  bool es = false;  ///< An OpenGL ES context (WebGL2).
  /// Whether the window has a depth buffer. Without one, a scene that is not smoothed goes into
  /// `sceneTarget` at the window's size and is copied onto the window.
  bool windowDepth = true;

  // The shadow map.
  static constexpr int kShadowSize = 512;

  std::uint64_t frames = 0;
  bool warnedTarget = false;
  GlRenderBackend::ContextCheck contextCurrent = nullptr;
  std::unique_ptr<ProgramBinaryStore> binaryStore;
  ProgramBinaries binaries;
  std::filesystem::path programDir;
  bool compiledAtStart = false;
  GlRenderBackend::Helper helper;
  /// Drawing a helper's copy of a frame: nothing reaches a pixel, and the draws go in the
  /// opposite order to the frame's own.
  bool rehearsal = false;

  // Counting each draw's pixels, for measuring: a query around each draw, read back at the end
  // of the frame.
  bool counting = false;
  std::vector<GLuint> queries;  ///< Made as needed and kept; the first `queriesUsed` are this frame's.
  std::size_t queriesUsed = 0;
  std::vector<PixelCount> counts;  ///< This frame's so far; their samples come in at its end.
  std::vector<PixelCount> lastCounts;

  struct PendingCount {
    GLuint shaded = 0, rasterised = 0;  ///< Their queries; 0: none (a known figure, or no depth test).
  };
  std::vector<PendingCount> pendingCounts;

  GLuint nextQuery() {
    if (queriesUsed == queries.size()) {
      GLuint q = 0;
      glGenQueries(1, &q);
      queries.push_back(q);
    }
    return queries[queriesUsed++];
  }
  /// Issues `draw`; while counting, twice more in queries: the samples that pass the depth test
  /// (what is shaded), then, for a depth-tested draw, with the test always passing and nothing
  /// written (every sample rasterised, shown or not).
  template <class Draw>
  void counted(Pass pass, const Renderer* source, bool depthTested, Draw&& draw) {
    if (!counting) {
      draw();
      return;
    }
    PendingCount pending;
    pending.shaded = nextQuery();
    glBeginQuery(kCountQuery, pending.shaded);
    draw();
    glEndQuery(kCountQuery);
    if (depthTested) {
      GLboolean depthWrite = GL_TRUE;
      glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_ALWAYS);
      pending.rasterised = nextQuery();
      glBeginQuery(kCountQuery, pending.rasterised);
      draw();
      glEndQuery(kCountQuery);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(depthWrite);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    counts.push_back({pass, source, 0, 0});
    pendingCounts.push_back(pending);
  }
  /// A draw whose pixels are known without a query (a blit).
  void addCount(Pass pass, std::uint64_t pixels) {
    if (counting) {
      counts.push_back({pass, nullptr, pixels, pixels});
      pendingCounts.push_back({});
    }
  }
  void finishCounts() {
    auto result = [](GLuint q) {
      GLuint n = 0;
      glGetQueryObjectuiv(q, GL_QUERY_RESULT, &n);
      return std::uint64_t{n};
    };
    for (std::size_t i = 0; i < counts.size(); ++i) {
      const PendingCount& p = pendingCounts[i];
      if (p.shaded != 0) {
        counts[i].shaded = result(p.shaded);
        counts[i].rasterised = p.rasterised != 0 ? result(p.rasterised) : counts[i].shaded;
      }
    }
    lastCounts = std::move(counts);
    counts.clear();
    pendingCounts.clear();
    queriesUsed = 0;
  }


  ~Impl() {
    if (helping.joinable()) {
      for (const auto& stop : {helperReached, helperWhole}) {
        if (stop) {
          stop->store(std::numeric_limits<std::size_t>::max());  // what is left is not needed
        }
      }
      helping.join();  // its context goes with the window's
    }
    if (contextCurrent != nullptr && !contextCurrent()) {
      return;  // the context is gone and took every object with it
    }
    for (auto& [k, m] : meshes) {
      release(m);
    }
    for (auto& [k, t] : textures) {
      glDeleteTextures(1, &t.id);
    }
    glDeleteTextures(1, &white);
    glDeleteSamplers(1, &texelSampler);
    glDeleteSamplers(1, &behindSampler);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteBuffers(1, &streamVbo);
    glDeleteBuffers(1, &streamIbo);
    for (Target* t : {&sceneTarget, &resolveTarget, &smoothTarget, &shadowMap, &backdropCache.target}) {
      release(*t);
    }
    if (!queries.empty()) {
      glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());
    }
    for (Program* p : {&lit, &vertexLit, &plainVertexLit, &unlit, &gradient, &backdrop, &copy, &smooth, &depth}) {
      glDeleteProgram(p->id);
    }
  }

  static void release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  /// Drops device copies of meshes and textures nothing holds any more.
  void collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.source.expired()) {
        release(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    collectTextures();
  }

  /// Drops device copies of textures nothing holds any more. Done before every upload as well
  /// as in the round of frames: an interface element whose size is animated uploads a new
  /// picture every frame and lets the last one go, and an atlas is made anew as characters are
  /// added to it, so the copies let go would otherwise pile up on the device beside the new.
  void collectTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  const GpuMesh& mesh(const MeshPtr& m) {
    auto it = meshes.find(m.get());
    if (it != meshes.end()) {
      if (it->second.source.lock() == m) {
        return it->second;
      }
      release(it->second);  // an address reused by a new mesh
      meshes.erase(it);
    }
    GpuMesh g;
    g.source = m;
    ++uploads.meshes;
    const std::vector<Vertex> v = interleave(*m);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    vertexLayout();
    g.count = static_cast<GLsizei>(m->indices.size());
    return meshes[m.get()] = g;
  }

  /// Draws the whole of `m`, uploading it first if needed.
  void drawMesh(const MeshPtr& m) {
    const GpuMesh& g = mesh(m);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  }

  /// Draws only `runs` (first index, count) of `m`, uploading it first if needed.
  void drawRuns(const MeshPtr& m, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& runs) {
    const GpuMesh& g = mesh(m);
    glBindVertexArray(g.vao);
    for (const auto& run : runs) {
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.second), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.first) * sizeof(std::uint32_t)));
    }
  }

  GLuint texture(const TexturePtr& t) {
    if (!t || !t->valid()) {
      return white;
    }
    auto it = textures.find(t.get());
    if (it != textures.end()) {
      if (it->second.source.lock() == t) {
        return it->second.id;
      }
      glDeleteTextures(1, &it->second.id);
      textures.erase(it);
    }
    if (!t->hasPixels()) {
      return white;  // its pixels went with another renderer's upload: nothing to upload here
    }
    collectTextures();
    GpuTexture g;
    g.source = t;
    ++uploads.textures;
    uploads.textureTexels += static_cast<double>(t->width) * static_cast<double>(t->height);
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Not in the first frame: one byte a texel is read through a program variant of its own,
    // and the first frame's variants are what a start with an empty shader cache waits for (the
    // atlases it uploads are made anew within a few frames, as characters are added). Nor in a
    // browser, whose OpenGL cannot read one channel as white with that alpha.
    if (!es && frames > 1 && t->whiteWithAlpha() && !(t->smooth && t->mipmaps)) {
      return inkTexture(*t, g);
    }
    // Our pictures start at the top row; GL's texture rows start at the bottom.
    const auto row = static_cast<std::size_t>(t->width) * 4u;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(t->height));
    for (int y = 0; y < t->height; ++y) {
      t->copyRow(t->height - 1 - y, flipped.data() + static_cast<std::size_t>(y) * row);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t->smooth && t->mipmaps) {
      // The smaller levels are made here: a software renderer makes them by drawing, which
      // costs a shader compile the first time (a visible share of the time to the first frame).
      int level = 0;
      int w = t->width;
      int h = t->height;
      std::vector<std::uint8_t> pixels = std::move(flipped);
      while (w > 1 || h > 1) {
        pixels = halved(pixels, w, h);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      }
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else if (t->smooth) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    textures[t.get()] = g;
    if (t->releaseOnUpload) {
      t->releasePixels();
    }
    return g.id;
  }

  /// Uploads white ink `t` (a picture kept as its alpha alone) as one byte a texel, read as
  /// white with that alpha: the same texels as its full pixels give, filtered or not, for a
  /// quarter of the device's memory.
  GLuint inkTexture(const Texture& t, GpuTexture& g) {
    const auto row = static_cast<std::size_t>(t.width);
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(t.height));
    for (int y = 0; y < t.height; ++y) {
      std::copy_n(t.alpha.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(t.height - 1 - y) * row), row,
                  flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    }
    const GLint filter = t.smooth ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
    textures[&t] = g;
    if (t.releaseOnUpload) {
      t.releasePixels();
    }
    return g.id;
  }

  /// An offscreen framebuffer. Its colour is a picture a later pass reads, or a plain buffer
  /// (multisampled or not), or none; its depth a plain buffer, a picture the shadow test reads,
  /// or none.
  struct TargetLayout {
    enum class Buffer { None, Plain, Picture };
    Buffer color = Buffer::Plain;
    Buffer depth = Buffer::None;
    int samples = 1;                    ///< For plain buffers.
    GLint pictureFilter = GL_NEAREST;   ///< How later passes read a picture.
    bool operator==(const TargetLayout&) const = default;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    TargetLayout layout;
  };
  Target sceneTarget;    ///< Where the scene is drawn when multisampled, scaled or the window has no depth.
  Target resolveTarget;  ///< The multisampled scene resolved at its own size, before scaling.
  Target smoothTarget;   ///< The scene as a picture for the edge-smoothing pass to read.
  Target shadowMap;      ///< Depth from the key light, read by the shadow test.

  /// A square over the whole view, for the backend's own full-view passes.
  const MeshPtr fullView = share(MeshFactory::quadXY("full view"));

  static void release(Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    for (const auto& [name, kind] : {std::pair{&t.color, t.layout.color}, std::pair{&t.depth, t.layout.depth}}) {
      if (kind == TargetLayout::Buffer::Picture) {
        glDeleteTextures(1, name);
      } else if (kind == TargetLayout::Buffer::Plain) {
        glDeleteRenderbuffers(1, name);
      }
    }
    t = Target{};
  }

  /// A w x h texture later passes read with `filter`, never beyond its edges.
  static GLuint picture(GLint internalFormat, GLenum format, GLenum type, int w, int h, GLint filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
  }

  static GLuint plainBuffer(GLenum internalFormat, int w, int h, int samples) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, internalFormat, w, h);
    return id;
  }

  /// Makes `t` a w x h target as `layout` says (kept while it already is one); false when the
  /// driver refuses it.
  static bool ensure(Target& t, int w, int h, const TargetLayout& layout) {
    using Buffer = TargetLayout::Buffer;
    if (t.fbo != 0 && t.width == w && t.height == h && t.layout == layout) {
      return true;
    }
    release(t);
    t.layout = layout;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (layout.color == Buffer::Picture) {
      t.color = picture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, layout.pictureFilter);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else if (layout.color == Buffer::Plain) {
      t.color = plainBuffer(GL_RGBA8, w, h, layout.samples);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
      const GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
    }
    if (layout.depth == Buffer::Picture) {
      // Integer depth: the one kind OpenGL ES takes for a 24-bit depth texture. Read through the
      // comparing sampler, filtered, for softer shadow edges.
      t.depth = picture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    } else if (layout.depth == Buffer::Plain) {
      // A picture's depth is single-sampled, as the picture is.
      t.depth = plainBuffer(GL_DEPTH_COMPONENT24, w, h, layout.color == Buffer::Picture ? 1 : layout.samples);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      release(t);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    t.width = w;
    t.height = h;
    return true;
  }

  /// Makes `fbo` (w x h) where the draws that follow go, and clears `buffers` of it (depth
  /// writes on, as a depth clear needs).
  static void beginPass(GLuint fbo, int w, int h, GLbitfield buffers) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glClear(buffers);
  }

  /// Copies the w x h pixels of `from` into `to`, stretched to tw x th; counted with the resolve.
  void blit(GLuint from, int w, int h, GLuint to, int tw, int th) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, w, h, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, w != tw || h != th ? GL_LINEAR : GL_NEAREST);
    addCount(Pass::Resolve, static_cast<std::uint64_t>(tw) * static_cast<std::uint64_t>(th));
  }

  /// Makes `p` current for a draw over the whole view (no blending, depth or culling), reading
  /// `source` (0: no picture) through texture unit 0.
  void beginFullView(const Program& p, GLuint source) {
    fullViewState();
    glUseProgram(p.id);
    if (source != 0) {
      glUniform1i(p.tex, 0);
      glBindTexture(GL_TEXTURE_2D, source);
    }
  }

  /// The full-view square `quad` drawn with what `beginFullView` set, counted as `pass`.
  void drawFullView(Pass pass, const MeshPtr& quad) {
    counted(pass, nullptr, false, [&] { drawMesh(quad); });
  }

  /// `sceneTarget` where it stands in for a window without depth: single-sampled at the window's
  /// size, so the scene drawn into it is the scene the window would show. 0 otherwise.
  GLuint windowStandIn() const {
    return !windowDepth && sceneTarget.fbo != 0 && sceneTarget.layout.samples == 1 ? sceneTarget.fbo : 0;
  }

  /// The finished scene in `smoothTarget` onto the bound framebuffer, its edges smoothed, taken
  /// toward the veil `over`; laid over the kept backdrop picture when the scene was drawn without
  /// it (`backdropBehind`).
  void smoothPass(const Color& over) {
    beginFullView(smooth, smoothTarget.color);
    smooth.setVeil(over);
    glUniform2f(smooth.texel, 1.0f / static_cast<float>(smoothTarget.width),
                1.0f / static_cast<float>(smoothTarget.height));
    // Without the picture the scene's own is bound in its place, read the same way, so the
    // driver builds one code for both kinds of frame.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, backdropBehind ? backdropCache.target.color : smoothTarget.color);
    glBindSampler(2, behindSampler);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(smooth.backdropTex, 2);
    glUniform1f(smooth.behind, backdropBehind ? 1.0f : 0.0f);
    drawFullView(Pass::Resolve, fullView);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindSampler(2, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  /// The finished scene in `smoothTarget` onto the bound framebuffer: smoothed (`smoothPass`), or
  /// in a plain frame copied as it is.
  void finishSmoothed(const Color& over) {
    if (!plainFrame) {
      smoothPass(over);
      return;
    }
    beginFullView(copy, smoothTarget.color);
    drawFullView(Pass::Resolve, fullView);
  }
  /// This frame's scene went into `smoothTarget` over nothing, the kept backdrop picture left
  /// for the smoothing pass to lay it over.
  bool backdropBehind = false;

  StreamRange append(const Mesh& m) {
    StreamRange r;
    r.count = static_cast<GLsizei>(m.indices.size());
    r.firstIndex = streamIndices.size();
    // Indices point into the whole stream (OpenGL ES has no draw with a base vertex).
    const auto base = static_cast<std::uint32_t>(streamVertices.size());
    const std::vector<Vertex> v = interleave(m);
    streamVertices.insert(streamVertices.end(), v.begin(), v.end());
    for (const std::uint32_t i : m.indices) {
      streamIndices.push_back(base + i);
    }
    return r;
  }

  static constexpr Color kNoVeil{0.0f, 0.0f, 0.0f, 0.0f};
  /// This frame's veil over the scene (see VEIL): what the interface's first quad lays over the
  /// whole view, when it is a plain colour over all of it; the scene's draws (or the smoothing
  /// pass, whose edge finding must see the scene itself) take it instead of a blended pass over
  /// every pixel.
  Color veil = kNoVeil;
  bool veiled = false;  ///< The interface's first quad is the veil and is not drawn.

  /// Whether the interface's first quad can be folded into the scene as its veil: a plain colour
  /// over the whole `list.width` x `list.height` view, drawn straight after the scene.
  static bool veilOf(const DrawList& list, Color& out) {
    if (!list.hasCamera || list.overlay.empty()) {
      return false;
    }
    const OverlayQuad& q = list.overlay.front();
    const Vec2 lo = q.corners[0];
    const Vec2 hi = q.corners[2];
    const bool upright = q.corners[1] == Vec2{hi.x, lo.y} && q.corners[3] == Vec2{lo.x, hi.y};
    if (q.texture || !upright || lo.x > 0.0f || lo.y > 0.0f || hi.x < static_cast<float>(list.width) ||
        hi.y < static_cast<float>(list.height) || !(q.color.a > 0.0f)) {
      return false;
    }
    out = Color{q.color.r, q.color.g, q.color.b, std::min(q.color.a, 1.0f)};
    return true;
  }

  /// The full view (the full-view square's units, -0.5..0.5, with its texture coordinates) less
  /// the cells `cover` marks: each row's runs of unmarked cells, a run that carries on unchanged
  /// through the rows above drawn as one rectangle.
  static Mesh frameAround(const DrawList::Cover& cover, int width, int height) {
    Mesh m;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    auto rect = [&m, w, h](int x0, int y0, int x1, int y1) {
      const float cx0 = static_cast<float>(x0) / w * 2.0f - 1.0f;
      const float cy0 = static_cast<float>(y0) / h * 2.0f - 1.0f;
      const float cx1 = x1 >= static_cast<int>(w) ? 1.0f : static_cast<float>(x1) / w * 2.0f - 1.0f;
      const float cy1 = y1 >= static_cast<int>(h) ? 1.0f : static_cast<float>(y1) / h * 2.0f - 1.0f;
      const auto base = static_cast<std::uint32_t>(m.positions.size());
      for (const Vec2& c : {Vec2{cx0, cy0}, Vec2{cx1, cy0}, Vec2{cx1, cy1}, Vec2{cx0, cy1}}) {
        m.positions.emplace_back(c.x * 0.5f, c.y * 0.5f, 0.0f);
        m.uvs.emplace_back(c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f);
      }
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    constexpr int kCell = DrawList::Cover::kCellWidth;
    constexpr int kRow = DrawList::Cover::kRowHeight;
    struct Run {
      int x0, x1, y0;
    };
    std::vector<Run> open;
    std::vector<Run> next;
    for (int row = 0; row <= cover.rows; ++row) {
      // The runs of this row in pixels; above the last whole row, the view's full width.
      std::vector<std::pair<int, int>> runs;
      if (row == cover.rows) {
        if (row * kRow < height) {
          runs.emplace_back(0, width);
        }
      } else {
        int c = 0;
        while (c < cover.columns) {
          if (cover.at(row, c)) {
            ++c;
            continue;
          }
          const int start = c;
          while (c < cover.columns && !cover.at(row, c)) {
            ++c;
          }
          runs.emplace_back(start * kCell, c == cover.columns ? width : c * kCell);
        }
        if (cover.columns * kCell < width && (runs.empty() || runs.back().second != width)) {
          runs.emplace_back(cover.columns * kCell, width);
        }
      }
      next.clear();
      for (const auto& run : runs) {
        const auto same = std::find_if(open.begin(), open.end(),
                                       [&](const Run& r) { return r.x0 == run.first && r.x1 == run.second; });
        next.push_back({run.first, run.second, same != open.end() ? same->y0 : row * kRow});
      }
      for (const Run& r : open) {
        if (std::none_of(next.begin(), next.end(), [&](const Run& n) { return n.x0 == r.x0 && n.x1 == r.x1; })) {
          rect(r.x0, r.y0, r.x1, row * kRow);
        }
      }
      open.swap(next);
    }
    for (const Run& r : open) {
      rect(r.x0, r.y0, r.x1, height);
    }
    return m;
  }

  /// Gathers the frame's particles, trails and interface into the streaming buffers.
  void prepareStream(const DrawList& list) {
    streamVertices.clear();
    streamIndices.clear();
    itemRanges.assign(list.items.size(), StreamRange{});
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      if (list.items[i].dynamic && list.items[i].mesh) {
        itemRanges[i] = append(*list.items[i].mesh);
      }
    }
    backdropFrame = list.hasCovered() ? append(frameAround(list.covered, list.width, list.height)) : StreamRange{};
    // Interface quads that share a texture, and the way it is read, go out in one draw. A quad
    // joins the last batch of its kind when it shares no pixel with any quad of the batches
    // after that one: quads apart look the same drawn in either order, and each change of
    // picture costs a software renderer a copy of its pixel stage's state (some 64 KB) in the
    // frame besides a draw. Bounds that only touch count as shared, so such quads keep their order.
    overlayBatches.clear();
    struct Gathered {
      const OverlayQuad* first;  ///< Its picture is the batch's.
      bool texelPerPixel;
      Vec2 lo, hi;  ///< The bounds of its quads.
      Mesh mesh;
    };
    std::vector<Gathered> gathered;
    for (std::size_t i = veiled ? 1 : 0; i < list.overlay.size(); ++i) {
      const OverlayQuad& q = list.overlay[i];
      // Not in the first frame: reading without filtering is a program variant of its own,
      // and the first frame's variants are what a start with an empty shader cache waits for.
      const bool texelPerPixel = texelSampler != 0 && frames > 1 && q.texture &&
                                 q.texelForPixel(q.texture->width, q.texture->height);
      Vec2 lo = q.corners[0];
      Vec2 hi = q.corners[0];
      for (const Vec2& c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
      }
      Gathered* into = nullptr;
      for (auto g = gathered.rbegin(); g != gathered.rend(); ++g) {
        if (g->first->texture.get() == q.texture.get() && g->texelPerPixel == texelPerPixel) {
          into = &*g;
          break;
        }
        if (lo.x <= g->hi.x && g->lo.x <= hi.x && lo.y <= g->hi.y && g->lo.y <= hi.y) {
          break;
        }
      }
      if (into == nullptr) {
        into = &gathered.emplace_back(Gathered{&q, texelPerPixel, lo, hi, Mesh{}});
      }
      into->lo = glm::min(into->lo, lo);
      into->hi = glm::max(into->hi, hi);
      Mesh& batch = into->mesh;
      const auto base = static_cast<std::uint32_t>(batch.positions.size());
      for (std::size_t k = 0; k < 4; ++k) {
        batch.positions.emplace_back(q.corners[k].x, q.corners[k].y, 0.0f);
        // Picture space to GL's texture rows, which start at the bottom.
        batch.uvs.emplace_back(q.uvs[k].x, 1.0f - q.uvs[k].y);
        batch.colors.push_back(q.color);
      }
      batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (const Gathered& g : gathered) {
      overlayBatches.push_back({texture(g.first->texture), g.texelPerPixel, append(g.mesh)});
    }
    if (streamIndices.empty()) {
      return;
    }
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVertices.size() * sizeof(Vertex)),
                 streamVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIndices.size() * sizeof(std::uint32_t)),
                 streamIndices.data(), GL_STREAM_DRAW);
  }

  void drawStream(const StreamRange& r) {
    glBindVertexArray(streamVao);
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(r.firstIndex * sizeof(std::uint32_t)));
  }

  // -------------------------------------------------------------------------------------------
  // [SECTION] Frame

  void shadowPass(const DrawList& list) {
    using Buffer = TargetLayout::Buffer;
    if (!ensure(shadowMap, kShadowSize, kShadowSize, {.color = Buffer::None, .depth = Buffer::Picture})) {
      return;
    }
    beginPass(shadowMap.fbo, kShadowSize, kShadowSize, GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The test the frame's other draws leave set, in the first frame too: the map holds the
    // same depths under either test, and a software renderer builds its code for each test it
    // meets (the first frame's map would otherwise cost a build, or a load from the driver's
    // cache, of its own in the second frame).
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Front faces culled: the back of each caster makes the map, so lit faces do not shadow
    // themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    if (!ready(depth)) {
      glCullFace(GL_BACK);
      return;
    }
    glUseProgram(depth.id);
    for (const DrawItem& item : list.items) {
      if (!item.castShadows || item.shadowHidden || item.dynamic || item.fullScreen || !item.mesh ||
          item.material->blend != BlendMode::Opaque) {
        continue;
      }
      const Mat4 mvp = list.shadowViewProjection * item.model;
      glUniformMatrix4fv(depth.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
      counted(Pass::Shadow, item.source, true, [&] { drawMesh(item.mesh); });
    }
    glCullFace(GL_BACK);
  }

  bool isLit(const Program& p) const { return &p == &lit || &p == &vertexLit || &p == &plainVertexLit; }

  /// Builds `p` on its first use: a program the quality level never uses costs no start-up time.
  /// False (with one line on standard error) when it does not build.
  bool ready(Program& p) {
    if (p.id == 0 && !p.broken) {
      ++uploads.programs;
      std::string error;
      p.id = link(p.vertexSource.c_str(), p.fragmentSource.c_str(), error, binaries);
      if (p.id == 0) {
        p.broken = true;
        std::fprintf(stderr, "tumbleorb: render: %s\n", error.c_str());
      } else {
        p.locate();
      }
    }
    return p.id != 0;
  }

  /// Makes `p` current for a draw of the scene, with the frame's shared uniforms set on its
  /// first use in the frame.
  bool bind(Program& p) {
    if (!ready(p)) {
      return false;
    }
    if (p.uniformsFrame != frames) {
      setFrameUniforms(p, *frameList, frameViewProj);
      p.uniformsFrame = frames;
      state.program = &p;
    } else if (state.program != &p) {
      glUseProgram(p.id);
      state.program = &p;
    }
    return true;
  }
  const DrawList* frameList = nullptr;
  Mat4 frameViewProj{1.0f};

  void setFrameUniforms(const Program& p, const DrawList& list, const Mat4& viewProj) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.tex, 0);
    if (isLit(p)) {
      glUniformMatrix4fv(p.shadowVP, 1, GL_FALSE, glm::value_ptr(list.shadowViewProjection));
      glUniform3f(p.camPos, list.cameraPosition.x, list.cameraPosition.y, list.cameraPosition.z);
      std::array<float, 3 * DrawList::kMaxLights> dirs{};
      std::array<float, 3 * DrawList::kMaxLights> cols{};
      const std::size_t n = std::min(list.lights.size(), DrawList::kMaxLights);
      for (std::size_t i = 0; i < n; ++i) {
        const DirectionalLight& l = list.lights[i];
        dirs[i * 3] = l.direction.x;
        dirs[i * 3 + 1] = l.direction.y;
        dirs[i * 3 + 2] = l.direction.z;
        cols[i * 3] = l.color.r;
        cols[i * 3 + 1] = l.color.g;
        cols[i * 3 + 2] = l.color.b;
      }
      glUniform3fv(p.lightDir, static_cast<GLsizei>(DrawList::kMaxLights), dirs.data());
      glUniform3fv(p.lightColor, static_cast<GLsizei>(DrawList::kMaxLights), cols.data());
      glUniform1i(p.lightCount, static_cast<GLint>(n));
      glUniform3f(p.sky, list.ambientSky.r, list.ambientSky.g, list.ambientSky.b);
      glUniform3f(p.ground, list.ambientGround.r, list.ambientGround.g, list.ambientGround.b);
      glUniform1i(p.shadows, frameShadows ? 1 : 0);
      const float fogSpan = list.fogEnd - list.fogStart;
      glUniform2f(p.fog, list.fogStart, fogSpan > 0.0f ? 1.0f / fogSpan : 0.0f);
      glUniform3f(p.fogColor, list.fogColor.r, list.fogColor.g, list.fogColor.b);
      glUniform1i(p.shadowMap, 1);
    }
  }

  /// What the merged backdrop draw paints: while it stays the same, the picture painted last
  /// time is copied instead (a software renderer copies a picture in a fraction of the time it
  /// takes to shade one, and a pass over every pixel costs it a quarter of a frame).
  struct BackdropKey {
    Color color, color0, color1;  ///< The gradient: its tint, top and bottom.
    Vec4 uvRect{0.0f};
    std::weak_ptr<const Texture> picture;  ///< Blended over the gradient; none: plain gradient.
    bool layered = false;
    Color layerColor;  ///< The picture's tint.
    Vec4 layerUvRect{0.0f};
    int width = 0, height = 0;

    bool operator==(const BackdropKey& o) const {
      return color == o.color && color0 == o.color0 && color1 == o.color1 && uvRect == o.uvRect &&
             layered == o.layered && layerColor == o.layerColor && layerUvRect == o.layerUvRect &&
             width == o.width && height == o.height && (!layered || picture.lock() == o.picture.lock());
    }
  };
  struct BackdropCache {
    Target target;    ///< The picture, of the view's size, copied pixel for pixel.
    BackdropKey key;  ///< What the picture holds.
    bool valid = false;
    BackdropKey last;    ///< What the last frames drew.
    int sameFrames = 0;  ///< Frames in a row before this one that drew `last`.
    bool pending = false;  ///< The picture of `pendingKey` is to be painted at the frame's end.
    BackdropKey pendingKey;
    MeshPtr pendingQuad;
    std::uint64_t usableFrom = 0;  ///< The first frame that copies the picture.
  } backdropCache;

  /// Paints the backdrop picture the frame asked for, once everything else of the frame is
  /// drawn, and has it copied from the frame after next on. A software renderer paints it while
  /// the next frame is simulated and shown, after this one's pixels; copied sooner, the copy
  /// would wait for the painting, the processor idle (copied in the same frame, 6-12 ms).
  /// Leaves the window bound.
  void paintKeptBackdrop(int width, int height) {
    BackdropCache& c = backdropCache;
    if (!c.pending) {
      return;
    }
    c.pending = false;
    // The kept picture is the backdrop as it stays, without this frame's veil.
    glBindFramebuffer(GL_FRAMEBUFFER, c.target.fbo);
    glViewport(0, 0, c.target.width, c.target.height);
    drawBackdrop(c.pendingKey, c.pendingQuad, kNoVeil, true);
    c.key = std::move(c.pendingKey);
    c.pendingQuad.reset();
    c.valid = true;
    c.usableFrom = frames + 2;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }
  /// Painting the picture and copying it costs more than one draw of the backdrop, so it pays
  /// from the third frame in a row with the same backdrop on: a fade, which changes it every
  /// frame, draws it directly, and so does the first frame (without the copy's compile).
  static constexpr int kSameFramesToCache = 2;

  static Color tinted(const Color& c, const Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }
  /// `c` taken toward the veil's colour by its amount, as the shaders do.
  static Color veiledColor(const Color& c, const Color& v) {
    return {c.r + (v.r - c.r) * v.a, c.g + (v.g - c.g) * v.a, c.b + (v.b - c.b) * v.a, c.a};
  }

  static BackdropKey backdropKey(const DrawItem& gradient, const DrawItem* picture, int width, int height) {
    BackdropKey k;
    const Material& m = *gradient.material;
    k.color = tinted(m.color(), gradient.tint);
    k.color0 = m.getColor("_Color0");
    k.color1 = m.getColor("_Color1");
    k.uvRect = gradient.uvRect;
    if (picture != nullptr) {
      k.picture = picture->material->mainTexture;
      k.layered = true;
      k.layerColor = tinted(picture->material->color(), picture->tint);
      k.layerUvRect = picture->uvRect;
    }
    k.width = width;
    k.height = height;
    return k;
  }

  /// Whether `item` is a full-view textured picture that can be blended over the gradient
  /// before it in the same pass.
  static bool isPictureLayer(const DrawItem& item) {
    const Material& m = *item.material;
    return item.fullScreen && item.mesh && m.shader == Shader::Unlit && m.blend == BlendMode::Alpha &&
           m.mainTexture && m.mainTexture->valid();
  }

  /// The state of a draw over the whole view: no blending, no depth, no culling.
  void fullViewState() {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_FALSE);
    state = StateCache{};
  }

  /// Whether the backdrop `k` may be drawn over only part of the view and give there what the
  /// whole view's draw gives: its gradient is worked out per corner, clamped to its two
  /// colours, so a piece's corners interpolate the same line only while no clamp falls inside.
  static bool drawnInPieces(const BackdropKey& k) {
    const float a = k.uvRect.y;
    const float b = k.uvRect.y + k.uvRect.w;
    return std::min(a, b) >= 0.0f && std::max(a, b) <= 1.0f;
  }

  /// One draw of the backdrop `k` over `quad`, into the bound framebuffer, taken toward `over`;
  /// with `cut`, less what the frame's opaque surfaces certainly cover, where that is exact.
  void drawBackdrop(const BackdropKey& k, const MeshPtr& quad, const Color& over, bool intoPicture, bool cut = false) {
    ++uploads.backdropPaints;
    // Without a picture, the white texel, as for any untextured draw.
    beginFullView(backdrop, k.layered ? texture(k.picture.lock()) : white);
    if (!intoPicture) {
      takeSharedOffset();
    }
    backdrop.setVeil(over);
    glUniform4f(backdrop.color, k.color.r, k.color.g, k.color.b, k.color.a);
    glUniform4f(backdrop.color0, k.color0.r, k.color0.g, k.color0.b, k.color0.a);
    glUniform4f(backdrop.color1, k.color1.r, k.color1.g, k.color1.b, k.color1.a);
    glUniform4f(backdrop.uvRect, k.uvRect.x, k.uvRect.y, k.uvRect.z, k.uvRect.w);
    glUniform1i(backdrop.layered, k.layered ? 1 : 0);
    if (k.layered) {
      glUniform4f(backdrop.layerColor, k.layerColor.r, k.layerColor.g, k.layerColor.b, k.layerColor.a);
      glUniform4f(backdrop.layerUvRect, k.layerUvRect.x, k.layerUvRect.y, k.layerUvRect.z, k.layerUvRect.w);
    }
    if (cut && drawnInPieces(k)) {
      drawUncovered(quad);
    } else {
      drawFullView(Pass::Backdrop, quad);
    }
  }

  /// The kept backdrop picture of `c` copied over `quad` and taken toward the veil, by the
  /// backdrop's own program: the picture as its layer, faded by the veil's amount, over a
  /// "gradient" of the veil's colour. That is the veiled picture where the picture is opaque, as
  /// a backdrop whose colours are all opaque paints it; any other is drawn afresh with the veil.
  /// Like the plain copy, it leaves out what the scene's opaque surfaces certainly paint over:
  /// they take the same veil.
  void veiledCopy(const BackdropCache& c, const MeshPtr& quad) {
    const BackdropKey& k = c.key;
    if (k.color.a < 1.0f || k.color0.a < 1.0f || k.color1.a < 1.0f) {
      drawBackdrop(k, quad, veil, false, true);
      return;
    }
    beginFullView(backdrop, c.target.color);
    takeSharedOffset();
    backdrop.setVeil(kNoVeil);
    glUniform4f(backdrop.color, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform4f(backdrop.color0, veil.r, veil.g, veil.b, 1.0f);
    glUniform4f(backdrop.color1, veil.r, veil.g, veil.b, 1.0f);
    glUniform4f(backdrop.uvRect, 0.0f, 0.0f, 1.0f, 1.0f);
    glUniform1i(backdrop.layered, 1);
    glUniform4f(backdrop.layerColor, 1.0f, 1.0f, 1.0f, 1.0f - veil.a);
    glUniform4f(backdrop.layerUvRect, 0.0f, 0.0f, 1.0f, 1.0f);
    drawUncovered(quad);
  }

  /// Whether this frame draws surfaces with the depth offset (shadow copies, decals).
  bool offsetSurfaces = false;

  /// The polygon offset of the frame's offset surfaces, for a draw with the depth test off (the
  /// backdrop, its copy and the interface), whose depth nothing reads: it changes none of its
  /// pixels. A software renderer then builds one triangle setup for both kinds of draw with the
  /// same inputs instead of one with the offset and one without, and since it keeps no setup
  /// code between starts (llvmpipe builds each one afresh, about 7 ms), the first frame waits
  /// for one build fewer. Only into the target the offset surfaces go into: the driver's setup
  /// for an offset depends on the depth buffer drawn into, so elsewhere (the backdrop's kept
  /// picture, which has none; the window under a scene drawn offscreen) it would be one more.
  void takeSharedOffset() const {
    if (offsetSurfaces) {
      glEnable(GL_POLYGON_OFFSET_FILL);
    }
  }

  /// The full-view square `quad` less what the frame's opaque surfaces certainly cover, drawn
  /// with what `beginFullView` set, counted as the backdrop.
  void drawUncovered(const MeshPtr& quad) {
    if (backdropFrame.count > 0) {
      counted(Pass::Backdrop, nullptr, false, [&] { drawStream(backdropFrame); });
    } else {
      drawFullView(Pass::Backdrop, quad);
    }
  }

  /// The leading full-view items, which cover the whole view: a gradient with the picture after
  /// it goes out as one draw, anything else one draw each. Drawing straight into the window
  /// (`into` 0, `width` x `height`), a backdrop that is only that draw and has stayed the same
  /// for a few frames is painted into a picture once and copied while it stays so. Answers the
  /// first item after them.
  std::size_t backdropPass(const DrawList& list, GLuint into, int width, int height) {
    std::size_t i = 0;
    while (i < list.items.size() && list.items[i].fullScreen) {
      const DrawItem& item = list.items[i];
      if (!item.mesh || item.material->shader != Shader::Gradient) {
        drawItem(item, i);
        ++i;
        continue;
      }
      const DrawItem* picture =
          i + 1 < list.items.size() && isPictureLayer(list.items[i + 1]) ? &list.items[i + 1] : nullptr;
      const std::size_t next = i + (picture != nullptr ? 2 : 1);
      // Only a backdrop that is the whole of the full-view items, drawn into a single-sample
      // target of the view's size (the window or the smoothing pass's picture), is kept as a
      // picture.
      const bool keepable = i == 0 && (into == 0 || into == smoothTarget.fbo || into == windowStandIn()) &&
                            (next == list.items.size() || !list.items[next].fullScreen);
      BackdropKey key = backdropKey(item, picture, width, height);
      BackdropCache& c = backdropCache;
      if (keepable && c.last == key) {
        ++c.sameFrames;
      } else {
        c.last = keepable ? key : BackdropKey{};
        c.sameFrames = 0;
      }
      bool kept = keepable && c.valid && c.key == key;
      // Kept behind the smoothing pass's picture, the picture is never copied into a target.
      // A plain frame copies the scene's picture onto the window as it is, so the backdrop must be in it.
      const bool behindScene = into != 0 && into == smoothTarget.fbo && !plainFrame;
      if (rehearsal && !kept && keepable && ensure(c.target, width, height, {.color = TargetLayout::Buffer::Picture}) &&
          (behindScene || ready(copy))) {
        // A helper's copy of a frame paints the picture and copies it at once: it shows
        // nothing, and has the driver build the code of both.
        glBindFramebuffer(GL_FRAMEBUFFER, c.target.fbo);
        drawBackdrop(key, item.mesh, kNoVeil, true);
        c.key = key;
        c.valid = true;
        kept = true;
      } else if (!kept && !c.pending && keepable && c.sameFrames >= kSameFramesToCache &&
                 ensure(c.target, width, height, {.color = TargetLayout::Buffer::Picture}) &&
                 (behindScene || ready(copy))) {
        // The copy's program is built when the copying starts, after the first frames. The
        // picture is painted at the frame's end (`paintKeptBackdrop`).
        c.pending = true;
        c.pendingKey = key;
        c.pendingQuad = item.mesh;
        glBindFramebuffer(GL_FRAMEBUFFER, into);  // making the picture's target binds it
      }
      if (kept && frames >= c.usableFrom && behindScene) {
        // Into the smoothing pass's picture it is not drawn at all: the scene goes over nothing
        // (alpha 0), and the smoothing pass, which reads every pixel anyway, lays it over the
        // kept picture. That saves a layer of the view.
        glBindFramebuffer(GL_FRAMEBUFFER, into);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        backdropBehind = true;
      } else if (kept && frames >= c.usableFrom && ready(copy)) {
        // Drawn, not blitted: the driver's own blit compiles a shader of its own at the first
        // frame (tens of milliseconds on a software renderer) that is never kept between runs.
        // Where the scene's opaque surfaces certainly paint over it, it is left out.
        glBindFramebuffer(GL_FRAMEBUFFER, into);
        if (veil.a > 0.0f) {
          veiledCopy(c, item.mesh);
        } else {
          beginFullView(copy, c.target.color);
          drawUncovered(item.mesh);
        }
      } else {
        // Drawn afresh (its first frames, a fade), it too leaves out what the scene covers.
        drawBackdrop(key, item.mesh, veil, false, keepable);
      }
      i = next;
    }
    return i;
  }

  void scenePass(const DrawList& list, GLuint into, int width, int height) {
    frameList = &list;
    frameViewProj = list.projection * list.view;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frameShadows ? shadowMap.depth : 0);
    glActiveTexture(GL_TEXTURE0);

    state = StateCache{};
    perPixel = list.perPixelLighting && !plainFrame;
    if (rehearsal) {
      // The backdrop as the third frame paints and copies it (the frame's own thread draws it
      // directly, first), then the scene from the other end: what that thread has reached, it
      // builds itself.
      for (std::size_t index = list.items.size(), first = backdropPass(list, into, width, height);
           index-- > first && index > rehearsalReached->load();) {
        drawItem(list.items[index], index);
      }
    } else {
      for (std::size_t index = backdropPass(list, into, width, height); index < list.items.size(); ++index) {
        if (helperReached) {
          helperReached->store(index);
        }
        drawItem(list.items[index], index);
      }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
  }

  /// What the draws so far left set, so each draw changes only what differs (-1: unknown).
  struct StateCache {
    const Program* program = nullptr;
    int blend = -1, cull = -1, depthTest = -1, depthWrite = -1, offset = -1;
  };
  StateCache state;
  bool perPixel = true;

  static void setFlag(int& cached, bool on, GLenum cap) {
    if (cached != static_cast<int>(on)) {
      cached = static_cast<int>(on);
      on ? glEnable(cap) : glDisable(cap);
    }
  }

  void drawItem(const DrawItem& item, std::size_t index) {
    const Material& mat = *item.material;
    // A plain frame leaves out the surfaces laid over others with the depth offset (the shadow
    // copies' rims, decals), as the lowest level does: they meet code of their own.
    if (!item.mesh || item.hidden || (plainFrame && mat.depthOffset)) {
      return;
    }
    const bool textured = mat.mainTexture && mat.mainTexture->valid();
    Program& p = mat.shader == Shader::Lit ? (perPixel ? lit : (textured ? vertexLit : plainVertexLit))
                                           : (mat.shader == Shader::Gradient ? gradient : unlit);
    if (!bind(p)) {
      return;
    }
    // Light added to what is there is only dimmed by the veil: the veil's colour is in what it
    // adds to.
    p.setVeil(mat.blend == BlendMode::Additive ? Color{0.0f, 0.0f, 0.0f, veil.a} : veil);
    const int blend = static_cast<int>(mat.blend);
    if (blend != state.blend) {
      state.blend = blend;
      if (mat.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
      } else {
        glEnable(GL_BLEND);
        if (mat.blend == BlendMode::Additive) {
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
      }
    }
    // Full-view items are drawn first, over every pixel: they need no depth test.
    setFlag(state.cull, mat.cullBackFaces && !item.fullScreen, GL_CULL_FACE);
    setFlag(state.depthTest, mat.depthTest && !item.fullScreen, GL_DEPTH_TEST);
    setFlag(state.offset, mat.depthOffset, GL_POLYGON_OFFSET_FILL);
    const int write = static_cast<int>(mat.depthWrite && !item.fullScreen);
    if (write != state.depthWrite) {
      state.depthWrite = write;
      glDepthMask(write != 0 ? GL_TRUE : GL_FALSE);
    }

    const Color c = mat.color();
    glUniform4f(p.color, c.r * item.tint.r, c.g * item.tint.g, c.b * item.tint.b, c.a * item.tint.a);
    glUniform4f(p.uvRect, item.uvRect.x, item.uvRect.y, item.uvRect.z, item.uvRect.w);
    glUniform1i(p.fullScreen, item.fullScreen ? 1 : 0);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (isLit(p)) {
      const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
      glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
      glUniform1f(p.gloss, mat.getFloat("_Glossiness", 0.5f));
      glUniform1i(p.flags, (item.receiveShadows ? 1 : 0) | (item.lightProbes ? 2 : 0) | (item.reflectionProbes ? 4 : 0));
    } else if (&p == &gradient) {
      const Color c0 = mat.getColor("_Color0");
      const Color c1 = mat.getColor("_Color1");
      glUniform4f(p.color0, c0.r, c0.g, c0.b, c0.a);
      glUniform4f(p.color1, c1.r, c1.g, c1.b, c1.a);
    }
    glUniform1i(p.textured, textured ? 1 : 0);
    // An untextured draw still has the white texel bound: a software renderer builds each
    // program's code for the texture bound when it draws, read or not, so whatever an earlier
    // draw left bound (a mipmapped, repeating picture) would cost a compile of its sampling code
    // for every program and state it happens to meet.
    glBindTexture(GL_TEXTURE_2D, textured ? texture(mat.mainTexture) : white);

    counted(item.fullScreen ? Pass::Backdrop : Pass::Scene, item.source, state.depthTest == 1, [&] {
      if (item.dynamic) {
        drawStream(itemRanges[index]);
      } else if (!item.shownRuns.empty()) {
        drawRuns(item.pieced, item.shownRuns);
      } else {
        drawMesh(item.mesh);
      }
    });
  }

  /// The interface: quads in screen pixels over everything, with blending; with the frame's
  /// shared polygon offset (see takeSharedOffset) where the scene went straight into the window
  /// (`sceneInWindow`).
  void overlayPass(const DrawList& list, bool sceneInWindow) {
    if (overlayBatches.empty()) {
      return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(unlit.id);
    if (sceneInWindow) {
      takeSharedOffset();
    }
    // Pixels from the top left to clip space.
    const auto w = static_cast<float>(list.width);
    const auto h = static_cast<float>(list.height);
    const Mat4 toClip{2.0f / w, 0.0f, 0.0f, 0.0f, 0.0f, -2.0f / h, 0.0f, 0.0f,
                      0.0f,     0.0f, 1.0f, 0.0f, -1.0f, 1.0f,     0.0f, 1.0f};
    glUniformMatrix4fv(unlit.viewProj, 1, GL_FALSE, glm::value_ptr(toClip));
    const Mat4 identity{1.0f};
    glUniformMatrix4fv(unlit.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniform4f(unlit.uvRect, 0.0f, 0.0f, 1.0f, 1.0f);
    glUniform1i(unlit.fullScreen, 0);
    glUniform4f(unlit.color, 1.0f, 1.0f, 1.0f, 1.0f);
    unlit.setVeil(kNoVeil);
    for (const OverlayBatch& b : overlayBatches) {
      glUniform1i(unlit.textured, b.texture != white ? 1 : 0);
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glBindSampler(0, b.texelPerPixel ? texelSampler : 0);
      counted(Pass::Interface, nullptr, false, [&] { drawStream(b.range); });
    }
    glBindSampler(0, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);  // the next frame's shadow map takes none
  }

  void draw(const DrawList& list) {
    Color frameVeil = kNoVeil;
    // A frame already plain (low), or with a colour laid over it (which the plain copy of a
    // smoothed scene would leave out), is drawn as it is.
    const bool plainable = plainStart && (list.perPixelLighting || list.shadows || list.smoothEdges) &&
                           !veilOf(list, frameVeil);
    if (helper.bind && !helping.joinable()) {
      startRehearsal(list, plainable && frames == 0);
    }
    plainFrame = plainable && (frames == 0 || helping.joinable());
    const bool afterPlain = plainDrawn && !plainFrame;
    plainDrawn = plainFrame;
    drawFrame(list);
    plainFrame = false;
    if (afterPlain) {
      // What only the plain frames drew with goes, with the driver's code for it: the level's
      // frames never draw with it (a level lowered later builds it again).
      if (list.perPixelLighting) {
        vertexLit.release();
        plainVertexLit.release();
      }
      if (list.smoothEdges) {
        copy.release();  // the kept backdrop goes behind the scene into the smoothing pass
      }
    }
    if (helping.joinable()) {
      // The frame it helped with is drawn: what it has not begun is not needed any more. It is
      // let go once it is through, a frame or so later.
      helperReached.reset();
      if (helperFinished->load()) {
        helping.join();
        if (helper.done) {
          helper.done();
        }
        helper = {};
      }
    }
  }

  /// The helper's thread, with its own backend in the helper's context and its own copy of
  /// `list` to draw; the game goes on meanwhile.
  std::thread helping;
  std::shared_ptr<std::atomic<bool>> helperFinished;  ///< Set by the helper as it ends.
  /// The scene's draw this thread has reached in the frame the helper helps with; past the
  /// scene's end once it is drawn.
  std::shared_ptr<std::atomic<std::size_t>> helperReached;
  /// Where the helper's drawing of the whole frame as the level draws it stops: nowhere (0) while
  /// the game goes on, everything once the backend goes.
  std::shared_ptr<std::atomic<std::size_t>> helperWhole;

  /// Set by `drawPlainAtStart`.
  bool plainStart = false;
  /// This frame is drawn plainly: lit per vertex, without the shadow map, its scene copied
  /// rather than smoothed (see `drawPlainAtStart`).
  bool plainFrame = false;
  /// This frame draws and reads the shadow map.
  bool frameShadows = false;
  /// The last frame was drawn plainly.
  bool plainDrawn = false;

  /// Starts the helper on `list`; with `plainFirst`, the frame's own thread draws it plainly, and
  /// the helper then goes on to the frame as the level draws it, all of it.
  void startRehearsal(const DrawList& list, bool plainFirst) {
    auto frame = std::make_shared<const DrawList>(rehearsalCopy(list));
    helperFinished = std::make_shared<std::atomic<bool>>(false);
    helperReached = std::make_shared<std::atomic<std::size_t>>(0);
    helperWhole = std::make_shared<std::atomic<std::size_t>>(0);
    helping = std::thread([bind = helper.bind, unbind = helper.unbind, dir = programDir, frame, plainFirst,
                           reached = helperReached, whole = helperWhole, finished = helperFinished] {
      if (bind()) {
        {
          std::string error;
          if (std::unique_ptr<GlRenderBackend> b = GlRenderBackend::create(error, nullptr, dir)) {
            b->m_impl->plainFrame = plainFirst;
            b->m_impl->rehearse(*frame, reached);
            if (plainFirst) {
              b->m_impl->plainFrame = false;
              b->m_impl->rehearse(*frame, whole);
            }
          }
        }  // its objects go while its context is still current
        unbind();
      }
      finished->store(true);
    });
  }

  /// Set in a helper's backend: the scene's draws stop once they come down to the draw the
  /// frame's own thread has reached.
  std::shared_ptr<const std::atomic<std::size_t>> rehearsalReached;

  /// `list` drawn so that no draw reaches a pixel (an empty scissor box), in the opposite order
  /// to the frame's own, so that the two threads build different code: the interface first,
  /// then the smoothing pass, then the backdrop as the third and later frames draw it (painted
  /// into its picture, then copied), then the scene from its end backwards until it meets the
  /// frame's own thread at `reached`, the shadow map last. The driver builds the code of each
  /// draw as the frame does, and the frame, drawn from its start, meets it in the driver's
  /// cache.
  void rehearse(const DrawList& list, std::shared_ptr<const std::atomic<std::size_t>> reached) {
    rehearsal = true;
    rehearsalReached = std::move(reached);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    drawFrame(list);
  }

  void drawFrame(const DrawList& list) {
    uploads = {};
    if ((++frames % 120) == 0) {
      collect();
    }
    Color frameVeil = kNoVeil;
    veiled = veilOf(list, frameVeil);
    offsetSurfaces = !plainFrame && std::any_of(list.items.begin(), list.items.end(),
                                                [](const DrawItem& item) { return item.material->depthOffset; });
    prepareStream(list);
    if (rehearsal && !(plainFrame && list.smoothEdges)) {
      overlayPass(list, false);
    }
    frameShadows = list.shadows && !plainFrame;
    if (frameShadows && rehearsal) {
      // The map is there for the scene's programs to read; its draws come last.
      using Buffer = TargetLayout::Buffer;
      ensure(shadowMap, kShadowSize, kShadowSize, {.color = Buffer::None, .depth = Buffer::Picture});
    } else if (frameShadows) {
      shadowPass(list);
    }
    // The scene goes into an offscreen target when it is smoothed or drawn at a lower
    // resolution, then onto the window; the interface is drawn on the window at full size.
    const int w = list.width;
    const int h = list.height;
    const float scale = std::clamp(list.renderScale, 0.25f, 1.0f);
    const int sw = std::max(1, static_cast<int>(static_cast<float>(w) * scale + 0.5f));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(h) * scale + 0.5f));
    const int samples = std::min(std::max(list.msaaSamples, 1), static_cast<int>(maxSamples));
    using Buffer = TargetLayout::Buffer;
    // Edges smoothed in a pass over the finished scene: the scene goes into a picture first,
    // read between its pixels along an edge.
    const bool smoothed =
        list.smoothEdges && samples == 1 && sw == w && sh == h && list.hasCamera && ready(plainFrame ? copy : smooth) &&
        ensure(smoothTarget, w, h, {.color = Buffer::Picture, .depth = Buffer::Plain, .pictureFilter = GL_LINEAR});
    // A level that no longer smooths (the start-up test lowered it) lets the smoothing target go.
    if (!list.smoothEdges && smoothTarget.fbo != 0) {
      release(smoothTarget);
    }
    bool offscreen = !smoothed && (samples > 1 || sw != w || sh != h || (!windowDepth && list.hasCamera));
    if (offscreen && !ensure(sceneTarget, sw, sh, {.depth = Buffer::Plain, .samples = samples})) {
      if (!warnedTarget) {
        std::fprintf(stderr, "tumbleorb: render: an offscreen %dx%d target of %d samples is refused; drawing without\n",
                     sw, sh, samples);
        warnedTarget = true;
      }
      maxSamples = 1;
      offscreen = false;
    }
    const GLuint sceneInto = smoothed ? smoothTarget.fbo : (offscreen ? sceneTarget.fbo : 0);
    // A plain frame at a level that smooths lays the interface over the scene in the scene's
    // picture and copies the two onto the window: the interface then meets the code the scene's
    // flat draws built for that picture rather than code of its own for the window.
    const bool interfaceInScene = smoothed && plainFrame;
    backdropBehind = false;
    veil = smoothed ? kNoVeil : frameVeil;
    const Color clear = veiledColor(list.clearColor, veil);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // An opaque full-view backdrop first paints every pixel anyway.
    const bool painted = list.hasCamera && !list.items.empty() && list.items.front().fullScreen &&
                         list.items.front().mesh && list.items.front().material->blend == BlendMode::Opaque;
    beginPass(sceneInto, offscreen ? sw : w, offscreen ? sh : h,
              painted ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    glPolygonOffset(-Material::kOffsetSlopes, -Material::kOffsetUnits);
    if (smoothed && rehearsal) {
      // The frame's own thread comes to it last but for the interface.
      if (interfaceInScene) {
        overlayPass(list, true);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      finishSmoothed(frameVeil);
      glBindFramebuffer(GL_FRAMEBUFFER, sceneInto);
    }
    if (list.hasCamera) {
      scenePass(list, sceneInto, offscreen ? sw : w, offscreen ? sh : h);
    }
    if (helperReached) {
      helperReached->store(list.items.size());
    }
    if (smoothed && !rehearsal) {
      if (interfaceInScene) {
        overlayPass(list, true);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      finishSmoothed(frameVeil);
    }
    if (offscreen) {
      GLuint source = sceneTarget.fbo;
      // OpenGL ES blits a multisampled picture only into a single-sampled one of its own size,
      // never straight into the window.
      if (sceneTarget.layout.samples > 1 && (sw != w || sh != h || es) && ensure(resolveTarget, sw, sh, {})) {
        blit(sceneTarget.fbo, sw, sh, resolveTarget.fbo, sw, sh);
        source = resolveTarget.fbo;
      }
      blit(source, sw, sh, 0, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, w, h);
    }
    if (!rehearsal) {
      if (!interfaceInScene) {
        overlayPass(list, sceneInto == 0);
      }
      paintKeptBackdrop(w, h);
    } else if (frameShadows) {
      shadowPass(list);
    }
    glBindVertexArray(0);
    if (counting) {
      finishCounts();
    }
  }
};

GlRenderBackend::GlRenderBackend() : m_impl(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(std::string& error, ContextCheck contextCurrent,
                                                         const std::filesystem::path& programDir) {
  std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
  Impl& m = *b->m_impl;
  m.contextCurrent = contextCurrent;
  GLint binaryFormats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats);
  if (!programDir.empty() && binaryFormats > 0) {
    m.binaryStore = std::make_unique<ProgramBinaryStore>(programDir);
    const auto text = [](GLenum name) {
      const auto* t = reinterpret_cast<const char*>(glGetString(name));
      return std::string(t != nullptr ? t : "?");
    };
    m.binaries = {m.binaryStore.get(), text(GL_VENDOR) + '\n' + text(GL_RENDERER) + '\n' + text(GL_VERSION)};
    m.programDir = programDir;
  }
  struct Source {
    Program* program;
    std::string vs;
    std::string fs;
  };
  for (Source& s : std::array<Source, 9>{Source{&m.lit, litVertexSource(kLitVertexBody), litFragmentSource(kLitBody)},
                                          Source{&m.vertexLit, litVertexSource(kVertexLitBody), kVertexColorShader},
                                          Source{&m.plainVertexLit, litVertexSource(kVertexLitBody), kPlainVertexColorShader},
                                          Source{&m.unlit, vertexSource(kVertexBody), kUnlitShader},
                                          Source{&m.gradient, vertexSource(kVertexBody), kGradientShader},
                                          Source{&m.backdrop, kBackdropVertexShader, kBackdropShader},
                                          Source{&m.copy, kCopyVertexShader, kCopyShader},
                                          Source{&m.smooth, kCopyVertexShader, kSmoothShader},
                                          Source{&m.depth, kDepthVertexShader, kDepthFragmentShader}}) {
    s.program->vertexSource = std::move(s.vs);
    s.program->fragmentSource = std::move(s.fs);
  }
  // What every frame draws at every level (the backdrop, the interface) is built now, so a
  // driver that cannot build it is refused here; the rest on first use, the level's lit program
  // in the first frame. Medium and high never draw with the vertex-lit program: building it
  // ahead cost a start with empty caches a compile on the frame's thread and another on the
  // first frame's helper.
  for (Program* p : {&m.unlit, &m.backdrop}) {
    p->id = link(p->vertexSource.c_str(), p->fragmentSource.c_str(), error, m.binaries);
    if (p->id == 0) {
      return nullptr;
    }
    p->locate();
  }
  m.compiledAtStart = m.binaries.compiled > 0;
  glGetIntegerv(GL_MAX_SAMPLES, &m.maxSamples);
  m.es = isEsContext();
  // The window's own framebuffer: a window opened for a level that smooths every scene in a
  // pass of its own may have no depth buffer.
  GLint depthKind = GL_NONE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthKind);
  m.windowDepth = depthKind != GL_NONE;
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &m.white);
  glBindTexture(GL_TEXTURE_2D, m.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenSamplers(1, &m.behindSampler);
  glSamplerParameteri(m.behindSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(m.behindSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(m.behindSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(m.behindSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenSamplers(1, &m.texelSampler);
  glSamplerParameteri(m.texelSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(m.texelSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(m.texelSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(m.texelSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenVertexArrays(1, &m.streamVao);
  glBindVertexArray(m.streamVao);
  glGenBuffers(1, &m.streamVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.streamVbo);
  glGenBuffers(1, &m.streamIbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.streamIbo);
  vertexLayout();
  glBindVertexArray(0);
  return b;
}

void GlRenderBackend::draw(const DrawList& list) { m_impl->draw(list); }

void GlRenderBackend::useHelper(Helper helper) { m_impl->helper = std::move(helper); }

void GlRenderBackend::drawPlainAtStart() { m_impl->plainStart = true; }

bool GlRenderBackend::compiledAtStart() const { return m_impl->compiledAtStart; }

void GlRenderBackend::reportFrame(FrameProfile& profile) const {
  const Impl::Uploads& u = m_impl->uploads;
  profile.addCount("mesh_uploads", u.meshes);
  profile.addCount("texture_uploads", u.textures);
  profile.addCount("texture_texels", u.textureTexels);
  profile.addCount("programs_built", u.programs);
  profile.addCount("backdrop_paints", u.backdropPaints);
}

std::string GlRenderBackend::describe() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
}

bool GlRenderBackend::isSoftware() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string r = renderer != nullptr ? renderer : "";
  return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
         r.find("Software") != std::string::npos;
}

bool GlRenderBackend::setPixelCounting(bool on) {
  m_impl->counting = on && kCountQuery != 0;
  m_impl->counts.clear();
  m_impl->pendingCounts.clear();
  m_impl->queriesUsed = 0;
  return m_impl->counting == on;
}

const std::vector<GlRenderBackend::PixelCount>& GlRenderBackend::pixelCounts() const { return m_impl->lastCounts; }

std::size_t GlRenderBackend::cachedMeshes() const { return m_impl->meshes.size(); }
std::size_t GlRenderBackend::cachedTextures() const { return m_impl->textures.size(); }

}  // namespace engine
