// The base of every component that draws: its material (shared, or an instance of its own) and the
// switches that say how it takes part in lighting and shadows.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

/// Material sharing: a renderer starts with a shared material, which any number of renderers may
/// point at; a change to it shows on all of them. material() gives this renderer an instance of
/// its own on first use (a copy of the shared one), so a colour set there shows only here. A copy
/// of the object (a template copy) shares the original's current material until it asks for its
/// own instance.
class Renderer : public Component {
 public:
  Renderer() = default;

  const MaterialPtr& sharedMaterial() const { return m_material; }
  /// Points this renderer at `material`; an instance it owned is dropped.
  void setSharedMaterial(MaterialPtr material);
  /// This renderer's own material instance, made from the shared one on first use (a plain new
  /// material when none was set).
  Material& material();
  /// The material as drawn: the instance when there is one, else the shared one (may be null).
  const Material* drawnMaterial() const { return m_material.get(); }
  bool hasOwnMaterial() const { return m_ownsInstance; }

  /// Casts into the shadow map (when the quality level has shadows).
  bool castShadows = true;
  /// Is darkened by the shadows others cast on it.
  bool receiveShadows = true;
  /// Takes the scene's ambient light from the sky/ground probes; off gives flat ambient.
  bool useLightProbes = true;
  /// Takes the environment's reflection highlight on glossy surfaces.
  bool useReflectionProbes = true;
  /// Among blended surfaces of one render queue, higher draws later (on top).
  int sortingOrder = 0;
  /// A finishing touch the play does not need (a soft shadow copy, say): quality levels without
  /// details leave it out.
  bool isDetail = false;

 protected:
  /// A copy shares the material it was copied with and owns no instance.
  Renderer(const Renderer& other);

 private:
  MaterialPtr m_material;
  bool m_ownsInstance = false;
};

}  // namespace engine
