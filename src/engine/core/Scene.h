// The one scene: owns every scene object, copies templates, destroys objects now or later, and
// drives the components' lifecycle in their creation order (see Component.h).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

/// Maps originals to copies during a template copy, for Component::remapReferences().
class CloneMap {
 public:
  void add(const SceneObject* from, SceneObject* to) { m_objects[from] = to; }
  void add(const Component* from, Component* to) { m_components[from] = to; }

  /// The copy of `o` when it lies inside the copied hierarchy, else `o` itself.
  SceneObject* map(SceneObject* o) const {
    auto it = m_objects.find(o);
    return it == m_objects.end() ? o : it->second;
  }
  template <class T>
  T* map(T* c) const {
    if constexpr (std::is_base_of_v<SceneObject, T>) {
      return map(static_cast<SceneObject*>(c));
    } else {
      auto it = m_components.find(c);
      return it == m_components.end() ? c : static_cast<T*>(it->second);
    }
  }
  template <class T>
  Handle<T> map(const Handle<T>& h) const {
    return Handle<T>(map(h.get()));
  }

 private:
  std::unordered_map<const SceneObject*, SceneObject*> m_objects;
  std::unordered_map<const Component*, Component*> m_components;
};

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return m_engine; }

  /// A new, active, empty object under `parent` (a root when nullptr).
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  /// The inactive root under which authored templates live; nothing under it ever runs.
  SceneObject& templates() { return *m_templates; }
  /// A deep copy of `original` (children, components, flags, local transform) under `parent`.
  /// References between parts of the copy point into the copy (CloneMap). The copy's components
  /// are created (awake) at once when the copy is active in the hierarchy.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  /// As instantiate(), with the copy's own active flag set to `activeSelf` before anything in it is
  /// created: an inactive copy creates its components (awake) at its first activation, so a copy
  /// that starts hidden costs no physics or other set-up until it is shown.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent, bool activeSelf);
  /// Destroys `object` and its subtree now (delaySeconds <= 0) or after that many seconds of game
  /// time. Destroying twice, or an object already gone, is harmless.
  void destroy(SceneObject& object, float delaySeconds = 0.0f);
  /// Destroys one component now.
  void destroy(Component& component);

  std::size_t rootCount() const { return m_roots.size(); }
  SceneObject* root(std::size_t i) const { return m_roots.at(i).get(); }
  /// The first root object called `path`'s first name, then down the path ("Canvas/HUD").
  SceneObject* find(std::string_view path) const;
  /// Number of live scene objects (templates included), for tests and diagnostics.
  std::size_t objectCount() const { return m_objectCount; }

  // -- Called by Engine, in the order of the loop.
  void runFixedUpdate();
  void runUpdate();
  /// Runs delayed destroys that are due and frees what was destroyed during the frame.
  void endFrame(double now);
  /// Calls fn on every live, active and enabled component in creation order.
  template <class Fn>
  void forEachActive(Fn&& fn) {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
      Component* c = m_components[i];
      if (c != nullptr && c->isActiveAndEnabled()) {
        fn(*c);
      }
    }
  }
  /// Calls fn on every live, active and enabled component of type T (or one derived from it), in
  /// creation order. From the first call for a type on, the scene keeps that type's components in
  /// a list of their own as they are added and destroyed, so a walk costs only those.
  template <class T, class Fn>
  void forEachActiveOf(Fn&& fn) {
    const std::vector<Component*>& members = componentsOf(typeid(T), &isA<T>);
    for (std::size_t i = 0; i < members.size(); ++i) {
      Component* c = members[i];
      if (!c->m_destroyed && c->isActiveAndEnabled()) {
        fn(static_cast<T&>(*c));
      }
    }
  }

 private:
  friend class SceneObject;
  friend class Component;

  std::unique_ptr<SceneObject> makeObject(std::string name);
  std::unique_ptr<SceneObject> copyTree(const SceneObject& original, CloneMap& map,
                                        std::vector<Component*>& created);
  void registerComponent(Component& c);
  template <class T>
  static bool isA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
  /// The components that `matches` picks, kept as `type`'s list (made on the first ask).
  const std::vector<Component*>& componentsOf(std::type_index type, bool (*matches)(const Component&));
  void awakeComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void destroyTree(SceneObject& o);
  void destroyComponentNow(Component& c);
  void runStarts();
  std::unique_ptr<SceneObject> detach(SceneObject& o);
  void attachAsChild(std::unique_ptr<SceneObject> o, SceneObject* parent);
  void onDeactivated(SceneObject& o);

  Engine& m_engine;
  std::vector<std::unique_ptr<SceneObject>> m_roots;
  SceneObject* m_templates = nullptr;
  std::vector<Component*> m_components;  ///< Creation order; nullptr where destroyed.
  /// The components of each type walked with forEachActiveOf, in creation order. A destroyed
  /// one leaves at the end of the frame, before its memory goes.
  struct TypedList {
    bool (*matches)(const Component&) = nullptr;
    std::vector<Component*> members;
  };
  std::unordered_map<std::type_index, TypedList> m_typed;
  bool m_typedDestroyed = false;
  /// The enabled components on active objects, in creation order: what the update phases walk,
  /// so hidden parts of the scene cost nothing per frame. Rebuilt at the start of a phase when
  /// a component was enabled, disabled, added or destroyed since.
  std::vector<Component*> m_active;
  bool m_activeDirty = true;
  const std::vector<Component*>& activeComponents();
  std::vector<Component*> m_startQueue;
  std::vector<std::unique_ptr<SceneObject>> m_graveyard;
  std::vector<std::unique_ptr<Component>> m_componentGraveyard;
  struct DelayedDestroy {
    Handle<SceneObject> object;
    double due = 0.0;
  };
  std::vector<DelayedDestroy> m_delayed;
  std::size_t m_objectCount = 0;
  std::size_t m_deadComponents = 0;
};

}  // namespace engine
