// Scene objects: hierarchy, active flag and transform.
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <cassert>

namespace engine {

// Holds one node of the scene tree: its place among its siblings, its active state and its
// transform. Changes of the flag, the parent or the component list lead to refreshActive() or
// attach(), which have the scene run the lifecycle callbacks. Transform setters only store local
// values and mark the subtree dirty; the world getters go through refreshWorld(), which recomputes
// from the parent down when needed. Callbacks can change the object while it is being walked, so
// state is read again after them.
SceneObject::SceneObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return m_scene->engine(); }

// Defined here because the header's templates need it while Component is only forward declared
// there.
bool SceneObject::c_destroyed(const Component& c) { return c.destroyed(); }

void SceneObject::setLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "collision layers are 0..31");
  m_layer = layer;
}

void SceneObject::setActive(bool active) {
  // A destroyed object still records the flag but runs no callbacks.
  if (m_activeSelf == active || m_destroyed) {
    m_activeSelf = active;
    return;
  }
  m_activeSelf = active;
  const bool parentActive = m_parent == nullptr ? true : m_parent->m_activeInHierarchy;
  // The template root is never active, so nothing under it runs.
  refreshActive(parentActive && this != &m_scene->templates());
}

// Stops when the result is unchanged, since the children depend on nothing else here. Setting the
// flag under an inactive parent therefore does nothing yet; it counts when that parent becomes
// active.
void SceneObject::refreshActive(bool parentActive) {
  const bool now = parentActive && m_activeSelf;
  if (now == m_activeInHierarchy) {
    return;
  }
  m_activeInHierarchy = now;
  if (now) {
    // Walked by index with the size read each time, because awake() or onEnable() may add
    // components and reallocate the vector.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
      Component& c = *m_components[i];
      if (c.m_destroyed) {
        continue;
      }
      if (!c.m_awoken) {
        m_scene->awakeComponent(c);
      }
      // Asked again because a callback may have deactivated this object in the meantime.
      if (c.m_enabled && m_activeInHierarchy) {
        m_scene->enableComponent(c);
      }
    }
  } else {
    for (auto& c : m_components) {
      if (!c->m_destroyed) {
        m_scene->disableComponent(*c);
      }
    }
  }
  for (std::size_t i = 0; i < m_children.size(); ++i) {
    // Passes the current flag rather than `now`, so children follow a change made by a callback
    // above.
    m_children[i]->refreshActive(m_activeInHierarchy);
  }
  if (!now) {
    m_scene->onDeactivated(*this);
  }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  assert(parent != this && "an object cannot be its own parent");
  assert((parent == nullptr || !parent->isChildOf(*this)) && "setParent would make a cycle");
  if (m_destroyed || (parent != nullptr && parent->m_destroyed)) {
    return;
  }
  // Read before detaching, while the world values still come from the old parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  auto self = m_scene->detach(*this);
  m_scene->attachAsChild(std::move(self), parent);
  markDirty();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    // Undoes the parent's scale per axis: a world scale of (4, 4, 4) under a parent scaled (2, 1,
    // 0) gives a local (2, 4, 4), where the zero axis keeps the world value to avoid a division by
    // zero.
    const Vec3 ps = parent == nullptr ? Vec3{1.0f} : parent->lossyScale();
    setLocalScale(Vec3{ps.x != 0.0f ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0.0f ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0.0f ? worldScale.z / ps.z : worldScale.z});
  }
  const bool parentActive = parent == nullptr ? true : parent->m_activeInHierarchy;
  // Comes last, so that callbacks see the object at its final place.
  refreshActive(parentActive);
}

// Takes the first match at each level and does not go back to try a sibling of the same name. An
// empty path gives this object itself.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& ch : at->m_children) {
      if (ch->m_name == head) {
        next = ch.get();
        break;
      }
    }
    if (next == nullptr) {
      return nullptr;
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);  // NOLINT: the tree is not const, only this lookup
}

std::size_t SceneObject::siblingIndex() const {
  const auto& list = m_parent != nullptr ? m_parent->m_children : m_scene->m_roots;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) {
      return i;
    }
  }
  return 0;
}

void SceneObject::setSiblingIndex(std::size_t index) {
  auto& list = m_parent != nullptr ? m_parent->m_children : m_scene->m_roots;
  const std::size_t from = siblingIndex();
  if (list.empty() || from >= list.size()) {
    return;
  }
  // The index is the final position, as the object is taken out before it is put back: moving A to
  // 2 in A, B, C, D gives B, C, A, D. Larger values mean the last place.
  index = std::min(index, list.size() - 1);
  auto self = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// An object does not count as its own child, which is why setParent() checks for that case
// separately.
bool SceneObject::isChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = m_parent; p != nullptr; p = p->m_parent) {
    if (p == &ancestor) {
      return true;
    }
  }
  return false;
}

Mat4 SceneObject::localMatrix() const {
  // translate * rotate * scale, composed directly: the rotation's columns scaled, then the offset.
  Mat4 m = glm::toMat4(m_localRotation);
  m[0] *= m_localScale.x;
  m[1] *= m_localScale.y;
  m[2] *= m_localScale.z;
  m[3] = Vec4{m_localPosition, 1.0f};
  return m;
}

void SceneObject::markDirty() const {
  if (m_worldDirty) {
    return;  // its descendants are dirty already
  }
  m_worldDirty = true;
  m_inverseValid = false;
  for (const auto& ch : m_children) {
    ch->markDirty();
  }
}

void SceneObject::refreshWorld() const {
  if (!m_worldDirty) {
    return;
  }
  if (m_parent == nullptr) {
    m_world = localMatrix();
    m_worldRotation = m_localRotation;
    m_worldScale = m_localScale;
  } else {
    // The parent goes first, both for its values and to keep the rule markDirty() relies on: a
    // clean object under a dirty parent would be missed by later marking and keep a stale
    // placement.
    m_parent->refreshWorld();
    m_world = m_parent->m_world * localMatrix();
    // Rotation and scale are carried separately, since they are not simply readable from the
    // combined matrix.
    m_worldRotation = m_parent->m_worldRotation * m_localRotation;
    m_worldScale = m_parent->m_worldScale * m_localScale;
  }
  m_worldDirty = false;
  m_inverseValid = false;
}

Mat4 SceneObject::localToWorld() const {
  refreshWorld();
  return m_world;
}

Mat4 SceneObject::worldToLocal() const {
  refreshWorld();
  // Inverted on the first request after a change, so objects that only need their world matrix
  // never pay for it.
  if (!m_inverseValid) {
    m_worldInverse = glm::inverse(m_world);
    m_inverseValid = true;
  }
  return m_worldInverse;
}

Vec3 SceneObject::position() const {
  refreshWorld();
  return Vec3{m_world[3]};
}

void SceneObject::setPosition(const Vec3& world) {
  setLocalPosition(m_parent == nullptr ? world : m_parent->inverseTransformPoint(world));
}

Quat SceneObject::rotation() const {
  refreshWorld();
  return m_worldRotation;
}

void SceneObject::setRotation(const Quat& world) {
  // Takes the parent's rotation off from the left: with the parent turned 90 degrees about an
  // axis, a world turn of 120 about that axis becomes a local 30.
  setLocalRotation(m_parent == nullptr ? world : glm::inverse(m_parent->rotation()) * world);
}

Vec3 SceneObject::lossyScale() const {
  refreshWorld();
  return m_worldScale;
}

Vec3 SceneObject::transformPoint(const Vec3& local) const {
  return Vec3{localToWorld() * Vec4{local, 1.0f}};
}

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
  return Vec3{worldToLocal() * Vec4{world, 1.0f}};
}

// Uses the rotation alone, so position and scale do not affect the result and the length is kept.
Vec3 SceneObject::transformDirection(const Vec3& local) const { return rotation() * local; }

void SceneObject::attach(std::unique_ptr<Component> c) {
  assert(!m_destroyed && "addComponent on a destroyed object");
  Component& ref = *c;
  ref.m_object = this;
  m_components.push_back(std::move(c));
  // Registered even on an inactive object, whose components are awakened later by refreshActive().
  m_scene->registerComponent(ref);
  if (m_activeInHierarchy) {
    m_scene->awakeComponent(ref);
    // awake() may have disabled or destroyed the component or deactivated the object, so all three
    // are checked again. The reference still holds, as destroyed components are kept until the end
    // of the frame.
    if (ref.m_enabled && m_activeInHierarchy && !ref.m_destroyed) {
      m_scene->enableComponent(ref);
    }
  }
}

}  // namespace engine
