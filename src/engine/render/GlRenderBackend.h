// The OpenGL 3.3 core backend: draws a frame's draw list into the current context, with edge
// smoothing in one pass over the finished scene (or through a multisampled framebuffer), a shadow
// map for the first shadow-casting light, and small shader programs (lighting per pixel and per
// vertex, flat colour, the backdrop, a picture copy, edge smoothing, shadow depth), each built on
// first use apart from those every level needs.
// Meshes and textures are uploaded once and dropped when nothing holds them any more.
#pragma once

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlRenderBackend : public RenderBackend {
 public:
  /// Whether the context the backend draws into is still current. The backend knows nothing of
  /// the window that made it, so whoever owns the window answers.
  using ContextCheck = bool (*)();
  /// Needs a current OpenGL 3.3 core context; answers nullptr with `error` when the shaders do
  /// not build. When `contextCurrent` says the context is gone at destruction, the device objects
  /// went with it and are not released; without it they are released as if it were current.
  /// With a `programDir`, linked programs are kept there as the driver's binaries and loaded
  /// from there at later starts (when the driver hands binaries out), instead of compiled.
  static std::unique_ptr<GlRenderBackend> create(std::string& error, ContextCheck contextCurrent,
                                                 const std::filesystem::path& programDir = {});
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  /// A second context of the same kind, current on no thread, for the first frame after a
  /// start that compiled its programs (the driver's cache is then most likely empty too): a
  /// thread of the backend's own draws a copy of that frame in it, covering no pixel, from the
  /// end backwards, so that the driver builds the code of its draws on two processors at once
  /// and finds each one in its cache when this thread's frame meets it. `bind` makes it current
  /// on the calling thread, `unbind` lets it go there; `done` is called here once it is over.
  struct Helper {
    std::function<bool()> bind;
    std::function<void()> unbind;
    std::function<void()> done;
  };
  void useHelper(Helper helper);
  /// Draws the first frame plainly, and with a helper every frame until the helper has drawn the
  /// frame as the level draws it: light per vertex, no shadow map, the scene not smoothed. Those
  /// frames meet a few small programs where the level's frame meets its costliest ones (a
  /// software renderer builds machine code for each program and state it meets, and with an
  /// empty cache it compiles them); the frames after are the level's.
  void drawPlainAtStart();
  /// Whether create() compiled a program from its sources that it could have kept from an
  /// earlier start: a first start, or a new driver.
  bool compiledAtStart() const;

  void draw(const DrawList& list) override;
  std::string describe() const override;
  /// The last frame's uploads: meshes, textures and their texels, programs built, backdrop
  /// paints (shaded rather than copied).
  void reportFrame(FrameProfile& profile) const override;
  /// Whether the device draws on the processor (Mesa's llvmpipe or softpipe): every pixel is
  /// costly there, so the program starts it at the lowest quality level.
  bool isSoftware() const;

  /// The drawing a frame's pixels pass through.
  enum class Pass { Shadow, Backdrop, Scene, Interface, Resolve };
  /// What one draw of a frame cost in pixels, as the driver counts samples (for the resolve of a
  /// smoothed scene, the pixels it writes).
  struct PixelCount {
    Pass pass = Pass::Scene;
    const Renderer* source = nullptr;  ///< The draw item's renderer; null for a pass's own draws.
    std::uint64_t shaded = 0;      ///< Samples that passed the depth test.
    std::uint64_t rasterised = 0;  ///< Samples covered, whether they passed or not.
  };
  /// Counts every draw's pixels from the next frame on (a query around each draw, read back at
  /// the frame's end: it slows the frame, and is for measuring). False where the driver has no
  /// counting queries.
  bool setPixelCounting(bool on);
  /// The last frame drawn with counting on, draw by draw in drawing order.
  const std::vector<PixelCount>& pixelCounts() const;

  /// Meshes and textures held on the device, for diagnostics.
  std::size_t cachedMeshes() const;
  std::size_t cachedTextures() const;

 private:
  GlRenderBackend();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
