// Material properties by name.
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps a material's colours and numbers in two vectors of name and value pairs, searched from the
// front by exact name. Setters overwrite the entry they find or append a new one, so names stay
// unique and in first-set order; getters add nothing for an absent name.
template <class T>
auto findProperty(std::vector<std::pair<std::string, T>>& v, std::string_view name) {
  return std::find_if(v.begin(), v.end(), [name](const auto& p) { return p.first == name; });
}
template <class T>
auto findProperty(const std::vector<std::pair<std::string, T>>& v, std::string_view name) {
  return std::find_if(v.begin(), v.end(), [name](const auto& p) { return p.first == name; });
}
}  // namespace

Material::Material(std::string name, Shader shaderKind, BlendMode blendMode)
    : shader(shaderKind), blend(blendMode), m_name(std::move(name)) {
  if (blend != BlendMode::Opaque) {
    depthWrite = false;
    renderQueue = kQueueTransparent;
  }
  // Comes after the blend step so that its queue wins: a Gradient with Alpha blending ends at
  // 1000, not 3000.
  if (shader == Shader::Gradient) {
    renderQueue = kQueueBackground;
    depthWrite = false;
    depthTest = false;
  }
}

bool Material::hasColor(std::string_view property) const {
  return findProperty(m_colors, property) != m_colors.end();
}

Color Material::getColor(std::string_view property) const {
  auto it = findProperty(m_colors, property);
  return it == m_colors.end() ? Color::white() : it->second;
}

void Material::setColor(std::string_view property, const Color& c) {
  // Rises even when the same colour is set again.
  ++m_revision;
  auto it = findProperty(m_colors, property);
  if (it == m_colors.end()) {
    // Appending can reallocate, so references to entries got through colors() must not be held
    // across it.
    m_colors.emplace_back(std::string(property), c);
  } else {
    it->second = c;
  }
}

bool Material::hasFloat(std::string_view property) const {
  return findProperty(m_floats, property) != m_floats.end();
}

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = findProperty(m_floats, property);
  // A stored 0 comes back as 0; the fallback is for absent names.
  return it == m_floats.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view property, float value) {
  ++m_revision;
  auto it = findProperty(m_floats, property);
  if (it == m_floats.end()) {
    m_floats.emplace_back(std::string(property), value);
  } else {
    it->second = value;
  }
}

}  // namespace engine
