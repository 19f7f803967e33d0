// Fades one impact mark out over 254 frames and then removes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
}

/// Sits on the mark template, so on every mark. Its "PROC_PLANE" child's own material instance
/// takes the fading colour.
class DecalControl : public engine::ComponentOf<DecalControl> {
 public:
  /// Remaining opacity in steps of 1/255.
  int Alpha() const { return aph; }
  bool IsFading() const { return IsFade; }

 protected:
  void start() override;
  void update() override;

 private:
  int aph = 255;
  engine::Color _color = engine::Color::white();
  engine::Material* _material = nullptr;
  bool IsFade = false;
};
