// A box-shaped collider, centred on the object (or on `center`), axes along the object's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3{0.0f}) : m_size(size), m_center(center) {}

  /// Full edge lengths in the object's own units (before its scale), each > 0.
  const Vec3& size() const { return m_size; }
  void setSize(const Vec3& size);
  const Vec3& center() const { return m_center; }
  void setCenter(const Vec3& center);

  Shape shape() const override;

 private:
  Vec3 m_size{1.0f};
  Vec3 m_center{0.0f};
};

}  // namespace engine
