// How a surface is drawn: a shader kind, named colour and number properties, one texture slot and
// the blending state. Renderers share a material or own an instance of it (Renderer.h).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The few shaders the renderer has; each reads the properties listed.
enum class Shader {
  Lit,       ///< Glossy solid surface: "_Color" x texture x vertex colour, "_Glossiness" 0..1.
  Unlit,     ///< Flat colour: "_Color" x texture x vertex colour; sprites, particles, trails, decals.
  Gradient,  ///< Two-colour backdrop: "_Color0" at the top blending to "_Color1" at the bottom.
};

enum class BlendMode {
  Opaque,    ///< Writes depth; drawn front to back before anything blended.
  Alpha,     ///< Source alpha over what is behind; drawn back to front after the opaque pass.
  Additive,  ///< Adds colour x alpha; glows, fire.
};

class Material {
 public:
  /// Render queues: lower draws first. Opaque geometry, then blended, then overlays.
  static constexpr int kQueueBackground = 1000;
  static constexpr int kQueueGeometry = 2000;
  static constexpr int kQueueTransparent = 3000;

  explicit Material(std::string name = "Material", Shader shader = Shader::Lit,
                    BlendMode blend = BlendMode::Opaque);

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  Shader shader = Shader::Lit;
  BlendMode blend = BlendMode::Opaque;
  /// Whether the surface writes the depth buffer (blended surfaces usually do not).
  bool depthWrite = true;
  /// Whether the surface hides what lies behind it in depth (off for overlays on top of all).
  bool depthTest = true;
  /// Whether faces seen from behind are skipped (off for flat cards seen from both sides).
  bool cullBackFaces = true;
  /// Pulls the surface towards the camera in depth, so a mark on a face never flickers through it:
  /// each triangle by kOffsetSlopes times its steepest change of window depth per pixel and
  /// kOffsetUnits of the depth buffer's smallest step.
  bool depthOffset = false;
  static constexpr float kOffsetSlopes = 1.0f;
  static constexpr float kOffsetUnits = 2.0f;
  /// Order among surfaces: see kQueue*. Within a queue opaque surfaces go front to back and
  /// blended ones back to front.
  int renderQueue = kQueueGeometry;
  /// The texture slot ("_MainTex"); nullptr draws plain colour.
  TexturePtr mainTexture;

  /// The main colour, "_Color".
  Color color() const { return getColor("_Color"); }
  void setColor(const Color& c) { setColor("_Color", c); }

  bool hasColor(std::string_view property) const;
  /// The colour property, or white when it has never been set.
  Color getColor(std::string_view property) const;
  void setColor(std::string_view property, const Color& c);

  bool hasFloat(std::string_view property) const;
  /// The number property, or `fallback` when it has never been set.
  float getFloat(std::string_view property, float fallback = 0.0f) const;
  void setFloat(std::string_view property, float value);

  /// Every colour property, in the order they were first set.
  const std::vector<std::pair<std::string, Color>>& colors() const { return m_colors; }

  /// Grows by one at every change, so a backend can tell what it uploaded is out of date.
  std::uint64_t revision() const { return m_revision; }

 private:
  std::string m_name;
  std::vector<std::pair<std::string, Color>> m_colors;
  std::vector<std::pair<std::string, float>> m_floats;
  std::uint64_t m_revision = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A new material; a shorthand for the scene author.
inline MaterialPtr makeMaterial(std::string name, Shader shader = Shader::Lit, BlendMode blend = BlendMode::Opaque) {
  return std::make_shared<Material>(std::move(name), shader, blend);
}

}  // namespace engine
