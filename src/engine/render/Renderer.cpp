// Shared materials and per-renderer instances.
#include "engine/render/Renderer.h"

namespace engine {

// m_ownsInstance is left at its default of false, so the copy points at the same Material and its
// first material() call clones it. An original that owned an instance still does, so its later
// edits show on the copy until then.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      useLightProbes(other.useLightProbes),
      useReflectionProbes(other.useReflectionProbes),
      sortingOrder(other.sortingOrder),
      isDetail(other.isDetail),
      m_material(other.m_material) {}

void Renderer::setSharedMaterial(MaterialPtr material) {
  m_material = std::move(material);
  m_ownsInstance = false;
}

Material& Renderer::material() {
  // A repeated call returns the same instance; setSharedMaterial() clears the flag, so the next
  // call clones again.
  if (!m_ownsInstance) {
    if (m_material) {
      auto instance = std::make_shared<Material>(*m_material);
      instance->setName(m_material->name() + " (Instance)");
      m_material = std::move(instance);
    } else {
      m_material = std::make_shared<Material>("Default (Instance)");
    }
    m_ownsInstance = true;
  }
  return *m_material;
}

}  // namespace engine
