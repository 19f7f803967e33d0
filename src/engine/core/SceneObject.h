// A scene object: name, tag, collision layer, active flag, parent and ordered children, a transform,
// and the components it carries. Objects are made, copied and destroyed through Scene.
//
// Active flag: an object is active in the hierarchy when it and every ancestor are active. Setting
// the flag calls onEnable()/onDisable() on the components whose state changes, parents before
// children. Destroying an object takes effect at once (it leaves its parent, its components get
// onDisable() and onDestroy(), handles read null); its memory is released at the end of the frame,
// so raw pointers held during the current call stay valid.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Engine;
class Scene;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  // -- Identity
  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  const std::string& tag() const { return m_tag; }
  void setTag(std::string tag) { m_tag = std::move(tag); }
  /// Collision layer, 0..31; the physics' layer matrix decides which layers meet.
  int layer() const { return m_layer; }
  void setLayer(int layer);

  // -- Active flag
  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void setActive(bool active);
  bool destroyed() const { return m_destroyed; }

  // -- Hierarchy
  SceneObject* parent() const { return m_parent; }
  /// Moves this object under `parent` (nullptr: a root), last among its children. With
  /// keepWorld the world position, rotation and scale stay as they were.
  void setParent(SceneObject* parent, bool keepWorld = true);
  std::size_t childCount() const { return m_children.size(); }
  SceneObject* child(std::size_t index) const { return m_children.at(index).get(); }
  /// The first direct child called `name`, or a path of such names ("Holder/Core"); nullptr if none.
  SceneObject* find(std::string_view path) const;
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  bool isChildOf(const SceneObject& ancestor) const;

  // -- Transform (local values are relative to the parent)
  const Vec3& localPosition() const { return m_localPosition; }
  void setLocalPosition(const Vec3& p) {
    m_localPosition = p;
    markDirty();
  }
  const Quat& localRotation() const { return m_localRotation; }
  void setLocalRotation(const Quat& q) {
    m_localRotation = q;
    markDirty();
  }
  Vec3 localEulerAngles() const { return toEulerDegrees(m_localRotation); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerDegrees(degrees)); }
  const Vec3& localScale() const { return m_localScale; }
  void setLocalScale(const Vec3& s) {
    m_localScale = s;
    markDirty();
  }

  Vec3 position() const;
  void setPosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);
  /// World scale as the product of the local scales up the chain (exact for unrotated chains).
  Vec3 lossyScale() const;
  Mat4 localMatrix() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const;
  void translate(const Vec3& delta) { setLocalPosition(m_localPosition + delta); }
  /// Rotates by Euler degrees about the object's local axes.
  void rotate(const Vec3& degrees) { setLocalRotation(m_localRotation * eulerDegrees(degrees)); }

  // -- Components
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c_destroyed(*c)) {
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c_destroyed(*c)) {
        out.push_back(t);
      }
    }
    return out;
  }
  /// Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy) {
      return nullptr;
    }
    if (T* t = getComponent<T>()) {
      return t;
    }
    for (const auto& ch : m_children) {
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) {
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  Scene& scene() const { return *m_scene; }
  Engine& engine() const;
  const AliveToken& aliveToken() const { return m_alive; }

 private:
  friend class Scene;
  SceneObject(Scene& scene, std::string name);

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) {
      return;
    }
    for (T* t : getComponents<T>()) {
      out.push_back(t);
    }
    for (const auto& ch : m_children) {
      ch->collectInChildren<T>(out, includeInactive);
    }
  }
  static bool c_destroyed(const Component& c);
  void attach(std::unique_ptr<Component> c);
  /// Recomputes activeInHierarchy below a change and runs the enable/disable callbacks.
  void refreshActive(bool parentActive);

  Scene* m_scene = nullptr;
  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_destroyed = false;
  SceneObject* m_parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  Vec3 m_localPosition{0.0f};
  Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 m_localScale{1.0f};

  // World placement, computed on demand and kept until this object or an ancestor moves.
  // Invariant: a clean object has clean ancestors, so marking stops at an already dirty one.
  void markDirty() const;
  void refreshWorld() const;
  mutable Mat4 m_world{1.0f};
  mutable Mat4 m_worldInverse{1.0f};
  mutable Quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 m_worldScale{1.0f};
  mutable bool m_worldDirty = true;
  mutable bool m_inverseValid = false;
  AliveToken m_alive = std::make_shared<const char>('o');
};

}  // namespace engine
