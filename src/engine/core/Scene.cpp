// The scene: object ownership, template copies, destruction, and the lifecycle calls.
#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Keeps the object tree and a flat registry of its components, and steps both through creation,
// activation, updates and destruction. Creating and copying attach the object first and then call
// refreshActive(), which calls back into awakeComponent() and enableComponent(); enabling queues a
// component for runStarts(), which both update phases run before walking the active list.
// Destruction runs its callbacks at once but only moves the memory to the graveyards. endFrame()
// closes the frame: it purges raw pointers to destroyed components, then frees that memory.
Scene::Scene(Engine& engine) : m_engine(engine) {
  auto t = makeObject("Templates");
  t->m_activeSelf = false;
  m_templates = t.get();
  attachAsChild(std::move(t), nullptr);
}

Scene::~Scene() {
  // Tear down the roots last to first, so components see an orderly onDisable/onDestroy.
  while (!m_roots.empty()) {
    // destroyTree() takes the root out of m_roots through detach(), which is what lets this loop
    // end.
    SceneObject& last = *m_roots.back();
    destroyTree(last);
  }
  m_graveyard.clear();
  m_componentGraveyard.clear();
}

std::unique_ptr<SceneObject> Scene::makeObject(std::string name) {
  ++m_objectCount;
  // The constructor is private and open to Scene as a friend, which std::make_unique could not
  // use.
  return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
  auto o = makeObject(std::move(name));
  SceneObject& ref = *o;
  attachAsChild(std::move(o), parent);
  // A new object starts with m_activeInHierarchy false, so under an active parent this call is a
  // real change and switches it on.
  ref.refreshActive(parent == nullptr || parent->m_activeInHierarchy);
  return ref;
}

// Copies parents before children, so `created` lists an object's components ahead of those of its
// descendants; instantiate() registers them in that order.
std::unique_ptr<SceneObject> Scene::copyTree(const SceneObject& original, CloneMap& map,
                                             std::vector<Component*>& created) {
  auto copy = makeObject(original.m_name);
  copy->m_tag = original.m_tag;
  copy->m_layer = original.m_layer;
  copy->m_activeSelf = original.m_activeSelf;
  copy->m_localPosition = original.m_localPosition;
  copy->m_localRotation = original.m_localRotation;
  copy->m_localScale = original.m_localScale;
  map.add(&original, copy.get());
  for (const auto& c : original.m_components) {
    if (c->m_destroyed) {
      continue;
    }
    auto cc = c->clone();
    // Set directly rather than through attach(), which would register and perhaps awaken the
    // component while its references still point at the original.
    cc->m_object = copy.get();
    map.add(c.get(), cc.get());
    created.push_back(cc.get());
    copy->m_components.push_back(std::move(cc));
  }
  for (const auto& ch : original.m_children) {
    if (ch->m_destroyed) {
      continue;
    }
    auto cch = copyTree(*ch, map, created);
    cch->m_parent = copy.get();
    copy->m_children.push_back(std::move(cch));
  }
  return copy;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
  // A template whose own flag is true is inactive only because of the root above it, so its copy
  // comes alive under an active parent.
  return instantiate(original, parent, original.m_activeSelf);
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent, bool activeSelf) {
  assert(!original.m_destroyed && "instantiate of a destroyed object");
  CloneMap map;
  std::vector<Component*> created;
  auto copy = copyTree(original, map, created);
  copy->m_activeSelf = activeSelf;
  // Waits for the whole tree to be copied, since a component may refer to an object that comes
  // later in the hierarchy.
  for (Component* c : created) {
    c->remapReferences(map);
  }
  SceneObject& ref = *copy;
  attachAsChild(std::move(copy), parent);
  // Registered before activation, so that callbacks run by refreshActive() already find the whole
  // copy in the registry.
  for (Component* c : created) {
    registerComponent(*c);
  }
  ref.refreshActive(parent == nullptr || parent->m_activeInHierarchy);
  return ref;
}

void Scene::destroy(SceneObject& object, float delaySeconds) {
  if (object.m_destroyed) {
    return;
  }
  assert(&object != m_templates && "the template root is never destroyed");
  if (delaySeconds > 0.0f) {
    // The handle reads null if the object is destroyed earlier by other means, and endFrame() then
    // skips the entry. A delay of 2.5 asked for at time 10 is due at 12.5.
    m_delayed.push_back({Handle<SceneObject>(&object),
                         m_engine.time().timeAsDouble() + static_cast<double>(delaySeconds)});
    return;
  }
  destroyTree(object);
}

void Scene::destroy(Component& component) {
  if (component.m_destroyed) {
    return;
  }
  destroyComponentNow(component);
  SceneObject& o = *component.m_object;
  // Looked up only after the callbacks have run, because they may add components and so move the
  // vector's elements.
  auto it = std::find_if(o.m_components.begin(), o.m_components.end(),
                         [&](const auto& p) { return p.get() == &component; });
  if (it != o.m_components.end()) {
    m_componentGraveyard.push_back(std::move(*it));
    o.m_components.erase(it);
  }
}

void Scene::destroyComponentNow(Component& c) {
  disableComponent(c);
  // A component that was never active has had no awake(), so it gets no onDestroy() either.
  if (c.m_awoken) {
    c.onDestroy();
  }
  c.m_destroyed = true;
  c.m_alive.reset();
  m_typedDestroyed = true;
  if (c.m_registryIndex < m_components.size() && m_components[c.m_registryIndex] == &c) {
    // The slot is emptied rather than erased, so the other components keep their m_registryIndex
    // and a running forEachActive() loop keeps its place.
    m_components[c.m_registryIndex] = nullptr;
    ++m_deadComponents;
  }
}

void Scene::destroyTree(SceneObject& o) {
  if (o.m_destroyed) {
    return;
  }
  // First the whole subtree leaves the active hierarchy (onDisable, parents first) ...
  if (o.m_activeInHierarchy) {
    o.refreshActive(false);
  }
  // ... then it is destroyed children first, each object's components in order.
  struct Local {
    static void destroyDepthFirst(Scene& s, SceneObject& obj) {
      // Set before any onDestroy() runs, so a callback that destroys this object again returns at
      // once.
      obj.m_destroyed = true;
      for (std::size_t i = 0; i < obj.m_children.size(); ++i) {
        destroyDepthFirst(s, *obj.m_children[i]);
      }
      for (std::size_t i = 0; i < obj.m_components.size(); ++i) {
        Component& c = *obj.m_components[i];
        if (!c.m_destroyed) {
          s.destroyComponentNow(c);
        }
      }
      obj.m_alive.reset();
      --s.m_objectCount;
    }
  };
  Local::destroyDepthFirst(*this, o);
  // Descendants stay owned by their parents, so this one entry keeps the whole subtree's memory
  // until endFrame().
  m_graveyard.push_back(detach(o));
}

// Hands ownership to the caller and leaves the active flags alone; setParent() works them out
// again after attaching.
std::unique_ptr<SceneObject> Scene::detach(SceneObject& o) {
  auto& list = o.m_parent != nullptr ? o.m_parent->m_children : m_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
  assert(it != list.end() && "object missing from its parent's children");
  auto owned = std::move(*it);
  list.erase(it);
  o.m_parent = nullptr;
  o.markDirty();
  return owned;
}

void Scene::attachAsChild(std::unique_ptr<SceneObject> o, SceneObject* parent) {
  o->m_parent = parent;
  o->markDirty();
  (parent != nullptr ? parent->m_children : m_roots).push_back(std::move(o));
}

void Scene::registerComponent(Component& c) {
  c.m_registryIndex = m_components.size();
  m_components.push_back(&c);
  // Appending to the lists already made keeps them in creation order without another scan of the
  // registry.
  for (auto& [type, list] : m_typed) {
    if (list.matches(c)) {
      list.members.push_back(&c);
    }
  }
}

// Scans the registry only on the first ask for a type; registerComponent() and endFrame() keep the
// list current after that. The reference survives a callback asking for a further type, since
// std::unordered_map does not move its elements when it grows.
const std::vector<Component*>& Scene::componentsOf(std::type_index type, bool (*matches)(const Component&)) {
  auto [it, made] = m_typed.try_emplace(type);
  if (made) {
    it->second.matches = matches;
    for (Component* c : m_components) {
      if (c != nullptr && matches(*c)) {
        it->second.members.push_back(c);
      }
    }
  }
  return it->second.members;
}

void Scene::awakeComponent(Component& c) {
  if (c.m_awoken || c.m_destroyed) {
    return;
  }
  // Set before the call, so an awake() that switches its own object off and on is not run twice.
  c.m_awoken = true;
  c.awake();
}

void Scene::enableComponent(Component& c) {
  if (c.m_enabledCalled || !c.isActiveAndEnabled()) {
    return;
  }
  c.m_enabledCalled = true;
  m_activeDirty = true;
  // m_startPending keeps a component that is disabled and enabled again before its start() from
  // being queued twice.
  if (!c.m_started && !c.m_startPending) {
    c.m_startPending = true;
    m_startQueue.push_back(&c);
  }
  c.onEnable();
}

void Scene::disableComponent(Component& c) {
  if (!c.m_enabledCalled) {
    return;
  }
  c.m_enabledCalled = false;
  m_activeDirty = true;
  c.onDisable();
}

void Scene::onDeactivated(SceneObject&) { m_engine.scheduler().dropInactive(); }

void Scene::runStarts() {
  std::vector<Component*> queue;
  queue.swap(m_startQueue);
  // A component's start() may create others; they join m_startQueue for the next phase.
  for (Component* c : queue) {
    if (c->m_destroyed) {
      continue;  // freed only at the end of the frame, so the pointer is still valid
    }
    // Cleared even when the component is inactive now, so that its next enableComponent() can
    // queue it again.
    c->m_startPending = false;
    if (c->isActiveAndEnabled() && !c->m_started) {
      c->m_started = true;
      c->start();
    }
  }
}

// The result is a shared vector that the next rebuild clears in place, so callers that run
// callbacks walk a copy.
const std::vector<Component*>& Scene::activeComponents() {
  if (m_activeDirty) {
    m_active.clear();
    for (Component* c : m_components) {
      if (c != nullptr && c->m_enabledCalled) {
        m_active.push_back(c);
      }
    }
    m_activeDirty = false;
  }
  return m_active;
}

void Scene::runFixedUpdate() {
  runStarts();
  // A copy: a component's call may enable others (they wait for the next phase) or destroy
  // some (their memory lasts until the end of the frame, and the check below skips them).
  const std::vector<Component*> active = activeComponents();
  for (Component* c : active) {
    if (c->m_started && c->isActiveAndEnabled()) {
      c->fixedUpdate();
    }
  }
}

void Scene::runUpdate() {
  runStarts();
  const std::vector<Component*> active = activeComponents();
  for (Component* c : active) {
    // A component enabled by another's start() is already in the list but has m_started false, so
    // it is passed over until the next phase starts it.
    if (c->m_started && c->isActiveAndEnabled()) {
      c->update();
    }
  }
}

void Scene::endFrame(double now) {
  if (!m_delayed.empty()) {
    std::vector<DelayedDestroy> due;
    std::vector<DelayedDestroy> keep;
    // Split before anything is destroyed, because callbacks run by destroyTree() may add new
    // entries to m_delayed. The small tolerance lets an entry due at 12.5 go when rounding has
    // left `now` a hair below that.
    for (auto& d : m_delayed) {
      (d.due <= now + 1e-9 ? due : keep).push_back(std::move(d));
    }
    m_delayed = std::move(keep);
    // Earlier due times go first, and equal ones keep the order in which they were asked for.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    for (auto& d : due) {
      if (SceneObject* o = d.object.get()) {
        destroyTree(*o);
      }
    }
  }
  // The queue and the typed lists hold raw pointers, so destroyed components must leave them
  // before the graveyards are cleared below.
  std::erase_if(m_startQueue, [](const Component* c) { return c->m_destroyed; });
  if (m_typedDestroyed) {
    for (auto& [type, list] : m_typed) {
      std::erase_if(list.members, [](const Component* c) { return c->m_destroyed; });
    }
    m_typedDestroyed = false;
  }
  m_graveyard.clear();
  m_componentGraveyard.clear();
  // Compacts only when more than 64 slots are empty and they make up over half of the registry: 65
  // of 129 qualifies, 65 of 130 does not.
  if (m_deadComponents > 64 && m_deadComponents * 2 > m_components.size()) {
    std::erase(m_components, nullptr);
    m_activeDirty = true;
    for (std::size_t i = 0; i < m_components.size(); ++i) {
      // destroyComponentNow() finds a component's slot by this index, so it must follow the move.
      m_components[i]->m_registryIndex = i;
    }
    m_deadComponents = 0;
  }
}

// Only the first root with a matching name is searched; if the rest of the path is not below it, a
// later root of the same name is not tried. Active flags play no part.
SceneObject* Scene::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : m_roots) {
    if (r->m_name == head) {
      return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

}  // namespace engine
