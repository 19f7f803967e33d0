// The OpenGL 3.3 core backend: draws a frame's draw list into the current context, with edge
// smoothing through a multisampled framebuffer, a shadow map for the first shadow-casting light,
// and small shader programs (lighting per pixel and per vertex, flat colour, the backdrop, a
// picture copy, shadow depth), each built on first use apart from those every level needs.
// Meshes and textures are uploaded once and dropped when nothing holds them any more.
#pragma once

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class GlRenderBackend : public RenderBackend {
 public:
  /// Needs a current OpenGL 3.3 core context; answers nullptr with `error` when the shaders do
  /// not build.
  static std::unique_ptr<GlRenderBackend> create(std::string& error);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  void draw(const DrawList& list) override;
  std::string describe() const override;
  /// Whether the device draws on the processor (Mesa's llvmpipe or softpipe): every pixel is
  /// costly there, so the program starts it at the lowest quality level.
  bool isSoftware() const;

  /// Meshes and textures held on the device, for diagnostics.
  std::size_t cachedMeshes() const;
  std::size_t cachedTextures() const;

 private:
  GlRenderBackend();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
