// The physics world on Bullet: bodies for colliders and rigid bodies, the fixed step, contact
// reports and ray casts.
//
// [SECTION] Conversions and small Bullet helpers
// [SECTION] Actors: one Bullet body per collider or rigid body
// [SECTION] Shapes
// [SECTION] World membership and filtering
// [SECTION] Components' calls
// [SECTION] The step: feed, simulate, write back
// [SECTION] Contact reports
// [SECTION] Ray casts
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// =============================================================================================
// [SECTION] Conversions and small Bullet helpers
// =============================================================================================

namespace {

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform toBt(const Vec3& p, const Quat& q) {
  const Quat n = glm::normalize(q);
  return btTransform(btQuaternion(n.x, n.y, n.z, n.w), toBt(p));
}
Quat toQuat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

/// Collision margin of convex hulls, metres. Bullet grows a hull by its margin; a small one keeps
/// thin obstacles as thin as they look.
constexpr float kHullMargin = 0.005f;
/// Box margins are inside the box (the outline stays), rounding its corners by at most this much.
constexpr float kMaxBoxMargin = 0.04f;
/// The smallest extent a shape may have, metres; degenerate sizes and scales are raised to it.
constexpr float kMinExtent = 1e-4f;
/// A dynamic body moving further than this fraction of its smallest extent in one step is swept
/// along the step, so that it reports what it passed through.
constexpr float kSweepFraction = 0.25f;
/// Bullet's continuous collision radius and threshold, as fractions of the smallest extent.
constexpr float kCcdRadiusFraction = 0.5f;
constexpr float kCcdThresholdFraction = 0.1f;

float minComponent(const Vec3& v) { return std::min({v.x, v.y, v.z}); }

/// Feeds a kinematic body the pose it should have after the coming step.
class KinematicMotion : public btMotionState {
 public:
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = target; }
  void setWorldTransform(const btTransform& /*pose*/) override {}
};

}  // namespace

// =============================================================================================
// [SECTION] Actors: one Bullet body per collider or rigid body
// =============================================================================================

/// The world's record of one body. A Rigidbody's actor takes its shape from the first collider on
/// its object (`collider`, may be null: it moves and touches nothing); every other collider has
/// an actor of its own that follows its object's pose.
struct PhysicsWorld::Actor {
  enum class Mode { Static, Kinematic, Dynamic };

  std::uint64_t serial = 0;  ///< The collider's creation order (or the Rigidbody's without one).
  SceneObject* object = nullptr;
  Rigidbody* rigidbody = nullptr;
  Collider* collider = nullptr;
  Mode mode = Mode::Static;

  std::unique_ptr<btCollisionShape> childShape;  ///< Inside `shape` when the collider is off-centre.
  std::unique_ptr<btCollisionShape> shape;
  bool shapeless = true;  ///< No usable shape: never touches anything.
  Collider::Shape::Kind kind = Collider::Shape::Kind::Box;
  float minExtent = 1.0f;  ///< Smallest extent of the scaled shape, metres.
  std::unique_ptr<KinematicMotion> motion;
  std::unique_ptr<btRigidBody> body;

  bool inWorld = false;   ///< Simulated: its object active, its Rigidbody (if any) enabled.
  /// In Bullet's world, which only bodies with contacts need. A dynamic body without contacts (a
  /// smashed piece) flies on its own, out of the broadphase.
  bool inBullet = false;
  bool contacts = false;  ///< Takes part in contacts and queries: collider live, shape usable.
  bool trigger = false;
  int layer = 0;

  // The pose last exchanged with the object; a difference means the transform was moved.
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};

  std::optional<Vec3> movePosition;  ///< Rigidbody::movePosition() for the coming step.
  std::optional<Quat> moveRotation;

  btTransform before = btTransform::getIdentity();  ///< Pose at the start of the step.
  btVector3 velocityBefore{0.0f, 0.0f, 0.0f};     ///< Dynamic: velocity at the start of the step.
};

namespace {

using Actor = PhysicsWorld::Actor;

/// Rejects pairs the world does not want before Bullet builds a contact for them.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : m_world(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const PhysicsWorld& m_world;
};

/// The optimised hull points of each mesh that mesh colliders use, computed once per mesh: a
/// column of copied obstacles shares a handful of meshes, and a hull takes far longer to compute
/// than to copy. Entries whose mesh is gone are recomputed if the address comes back, and pruned.
class HullCache {
 public:
  const btAlignedObjectArray<btVector3>& points(const MeshPtr& mesh) {
    auto it = m_entries.find(mesh.get());
    if (it != m_entries.end() && it->second.mesh.lock() == mesh) {
      return it->second.points;
    }
    if (m_entries.size() >= kPruneAt) {
      std::erase_if(m_entries, [](const auto& e) { return e.second.mesh.expired(); });
    }
    btConvexHullShape hull;
    for (const Vec3& p : mesh->positions) {
      hull.addPoint(btVector3(p.x, p.y, p.z), false);
    }
    hull.recalcLocalAabb();
    hull.optimizeConvexHull();
    Entry& e = m_entries[mesh.get()];
    e.mesh = mesh;
    e.points.clear();
    for (int i = 0; i < hull.getNumPoints(); ++i) {
      e.points.push_back(hull.getUnscaledPoints()[i]);
    }
    return e.points;
  }

 private:
  static constexpr std::size_t kPruneAt = 64;
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    btAlignedObjectArray<btVector3> points;
  };
  std::unordered_map<const Mesh*, Entry> m_entries;
};

/// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4 MB
/// written at start; a scene keeps far fewer pairs touching at once, and any beyond the pools
/// are allocated one by one as Bullet does when a pool runs out.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsWorld& physics)
      : owner(physics), config(poolSizes()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), filter(physics) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders get their bounds refreshed when they move, not every step.
    world.setForceUpdateAllAabbs(false);
    // Broadphase bounds reach one step ahead along each body's motion, so a turning column's parts
    // stay inside theirs for several steps instead of being re-sorted (and re-paired) every step.
    broadphase.m_prediction = 1.0f;
    // Every overlap is resolved by split impulses, which move bodies apart without leaving them
    // a velocity: a body driven into a wall stops on it instead of drifting off again.
    world.getSolverInfo().m_splitImpulse = 1;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  }

  const PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;

  std::vector<std::unique_ptr<Actor>> actors;  ///< Sorted by serial: creation order.
  std::unordered_map<const Collider*, Actor*> byCollider;
  std::unordered_map<const Rigidbody*, Actor*> byRigidbody;
  auto& actorsOf(const Collider*) { return byCollider; }
  auto& actorsOf(const Rigidbody*) { return byRigidbody; }
  /// Pairs of serials (lower first) touching at the end of the last step, sorted.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching;
  std::uint64_t nextSerial = 1;
  HullCache hulls;

  void removeFromWorld(Actor& a);
  void addToWorld(Actor& a);
  static bool wantsWorld(const Actor& a);
  void refresh(Actor& a);
  void rebuildObject(SceneObject& o, Log& log);
  /// A collider or a rigid body joining, leaving, or starting or stopping taking part.
  template <class C>
  void added(C& c);
  template <class C>
  void removed(C& c);
  template <class C>
  void liveChanged(C& c);
  void dropActor(Actor* a);
  void feed(Actor& a);
  void syncShape(Actor& a);
  void feedPose(Actor& a);
  void restFarKinematics();
  void placeRestingWithin(const btVector3& min, const btVector3& max);
  void placeAtObject(Actor& a);
  static bool resting(const Actor& a);
  static void writeBack(Actor& a);
  static void placeObject(Actor& a, const Vec3& position, const Quat& rotation);
  static void flyFree(Actor& a, const Vec3& gravity, float dt);

  static Actor* actorOf(const btCollisionObject* o) {
    return o == nullptr ? nullptr : static_cast<Actor*>(o->getUserPointer());
  }
  static Actor* actorOf(const btBroadphaseProxy* p) {
    return p == nullptr ? nullptr : actorOf(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
};

namespace {

/// Whether two actors may touch: both take part, one of them is dynamic, they are on different
/// objects, and the layer matrix lets their layers meet.
bool meets(const PhysicsWorld& world, const Actor& a, const Actor& b) {
  if (&a == &b || !a.contacts || !b.contacts || a.object == b.object) {
    return false;
  }
  if (a.mode != Actor::Mode::Dynamic && b.mode != Actor::Mode::Dynamic) {
    return false;
  }
  return world.layersCollide(a.layer, b.layer);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Actor* a = PhysicsWorld::Impl::actorOf(p0);
  const Actor* b = PhysicsWorld::Impl::actorOf(p1);
  return a != nullptr && b != nullptr && meets(m_world, *a, *b);
}

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>(*this)) {
  m_layerMasks.fill(kAllLayers);
  m_impl->world.setGravity(toBt(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first (the scene goes before the systems); cut any that remain loose.
  for (auto& a : m_impl->actors) {
    if (a->inBullet) {
      m_impl->world.removeRigidBody(a->body.get());
    }
    if (a->collider != nullptr) {
      a->collider->m_physics.m_registered = false;
    }
    if (a->rigidbody != nullptr) {
      a->rigidbody->m_physics.m_registered = false;
    }
  }
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
  m_gravity = gravity;
  m_impl->world.setGravity(toBt(gravity));
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && "collision layers are 0..31");
  return (m_layerMasks[static_cast<std::size_t>(a)] & layerBit(b)) != 0;
}

std::size_t PhysicsWorld::bodyCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_impl->actors.begin(), m_impl->actors.end(), [](const auto& a) { return a->inWorld; }));
}

// =============================================================================================
// [SECTION] Shapes
// =============================================================================================

namespace {

/// The scale Bullet applies to a shape: absolute, never zero; a sphere stays round.
btVector3 shapeScaling(Collider::Shape::Kind kind, const Vec3& scale) {
  Vec3 s = glm::max(glm::abs(scale), Vec3{kMinExtent});
  if (kind == Collider::Shape::Kind::Sphere) {
    s = Vec3{std::max({s.x, s.y, s.z})};
  }
  return toBt(s);
}

void applyScale(Actor& a, const Vec3& scale) {
  a.scale = scale;
  if (a.shapeless) {
    return;
  }
  a.shape->setLocalScaling(shapeScaling(a.kind, scale));
  btVector3 lo;
  btVector3 hi;
  a.shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  a.minExtent = std::max(kMinExtent, std::min({extent.x(), extent.y(), extent.z()}));
}

/// Builds the actor's Bullet shape from its collider, at the object's current scale.
void buildShape(Actor& a, HullCache& hulls, Log& log) {
  a.childShape.reset();
  a.shape.reset();
  a.shapeless = true;
  if (a.collider != nullptr) {
    const Collider::Shape s = a.collider->shape();
    a.kind = s.kind;
    std::unique_ptr<btCollisionShape> core;
    switch (s.kind) {
      case Collider::Shape::Kind::Box: {
        const Vec3 half = glm::max(glm::abs(s.halfExtents), Vec3{kMinExtent});
        auto box = std::make_unique<btBoxShape>(toBt(half));
        box->setMargin(std::min(kMaxBoxMargin, 0.2f * minComponent(half)));
        core = std::move(box);
        break;
      }
      case Collider::Shape::Kind::Sphere:
        core = std::make_unique<btSphereShape>(std::max(std::abs(s.radius), kMinExtent));
        break;
      case Collider::Shape::Kind::ConvexHull: {
        if (!s.mesh || s.mesh->positions.size() < 4) {
          log.warn("physics: mesh collider on '{}' has no mesh of at least 4 points; it touches nothing",
                   a.object->name());
          break;
        }
        const btAlignedObjectArray<btVector3>& points = hulls.points(s.mesh);
        auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), points.size(), static_cast<int>(sizeof(btVector3)));
        hull->setMargin(kHullMargin);
        core = std::move(hull);
        break;
      }
    }
    if (core && s.kind != Collider::Shape::Kind::ConvexHull && s.center != Vec3{0.0f}) {
      auto compound = std::make_unique<btCompoundShape>(false, 1);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(s.center)), core.get());
      a.childShape = std::move(core);
      a.shape = std::move(compound);
      a.shapeless = false;
    } else if (core) {
      a.shape = std::move(core);
      a.shapeless = false;
    }
  }
  if (a.shapeless) {
    a.shape = std::make_unique<btEmptyShape>();
  }
  applyScale(a, a.object->lossyScale());
}

}  // namespace

// =============================================================================================
// [SECTION] World membership and filtering
// =============================================================================================

namespace {

/// Mass, inertia, gravity, damping, axis locks and continuous collision from the Rigidbody.
void applyDynamics(Actor& a, const Vec3& gravity) {
  btRigidBody& body = *a.body;
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
  const Rigidbody* rb = a.rigidbody;
  if (rb == nullptr) {
    a.mode = Actor::Mode::Static;
    body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  } else if (rb->followsTransform()) {
    a.mode = Actor::Mode::Kinematic;
    body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    a.mode = Actor::Mode::Dynamic;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (a.shapeless) {
      const float i = 0.1f * rb->mass();  // a solid ball of radius 0.5
      inertia = btVector3(i, i, i);
    } else {
      a.shape->calculateLocalInertia(rb->mass(), inertia);
    }
    body.setMassProps(rb->mass(), inertia);
  }
  body.setCollisionFlags(flags);
  body.setMotionState(a.mode == Actor::Mode::Kinematic ? a.motion.get() : nullptr);
  body.updateInertiaTensor();
  body.forceActivationState(DISABLE_DEACTIVATION);

  if (a.mode != Actor::Mode::Dynamic) {
    body.setLinearFactor(btVector3(1.0f, 1.0f, 1.0f));
    body.setAngularFactor(btVector3(1.0f, 1.0f, 1.0f));
    body.setCcdMotionThreshold(0.0f);
    return;
  }
  using C = RigidbodyConstraints;
  const C c = rb->constraints();
  auto free = [c](C flag) { return hasAll(c, flag) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
  body.setAngularFactor(btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
  body.setDamping(rb->linearDamping(), rb->angularDamping());
  if (rb->useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(toBt(gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  // Continuous collision keeps a fast solid body from passing through solid ones.
  const bool ccd = a.contacts && !a.trigger;
  body.setCcdMotionThreshold(ccd ? kCcdThresholdFraction * a.minExtent : 0.0f);
  body.setCcdSweptSphereRadius(ccd ? kCcdRadiusFraction * a.minExtent : 0.0f);
}

}  // namespace

/// Takes the actor out of the simulation, keeping a dynamic body's velocity on its Rigidbody.
void PhysicsWorld::Impl::removeFromWorld(Actor& a) {
  if (!a.inWorld) {
    return;
  }
  if (a.mode == Actor::Mode::Dynamic && a.rigidbody != nullptr) {
    a.rigidbody->m_velocity = toVec(a.body->getLinearVelocity());
    a.rigidbody->m_angularVelocity = toVec(a.body->getAngularVelocity());
  }
  if (a.inBullet) {
    world.removeRigidBody(a.body.get());
  }
  a.inWorld = false;
  a.inBullet = false;
  std::erase_if(touching, [&](const auto& p) { return p.first == a.serial || p.second == a.serial; });
}

/// Puts the actor into the simulation at its object's pose, a dynamic body with its Rigidbody's
/// velocity.
void PhysicsWorld::Impl::addToWorld(Actor& a) {
  a.position = a.object->position();
  a.rotation = a.object->rotation();
  const btTransform pose = toBt(a.position, a.rotation);
  a.body->setWorldTransform(pose);
  a.body->setInterpolationWorldTransform(pose);
  a.motion->target = pose;
  a.movePosition.reset();
  a.moveRotation.reset();
  btVector3 v(0.0f, 0.0f, 0.0f);
  btVector3 w(0.0f, 0.0f, 0.0f);
  if (a.mode == Actor::Mode::Dynamic) {
    // Masked again: the constraints may have changed while the body was out.
    const Rigidbody& rb = *a.rigidbody;
    v = toBt(rb.maskLinear(rb.m_velocity));
    w = toBt(rb.clampAngular(rb.maskAngular(rb.m_angularVelocity)));
  }
  a.body->setLinearVelocity(v);
  a.body->setAngularVelocity(w);
  a.body->setInterpolationLinearVelocity(v);
  a.body->setInterpolationAngularVelocity(w);
  a.body->clearForces();
  a.inWorld = true;
  a.inBullet = a.contacts;
  if (a.inBullet) {
    world.addRigidBody(a.body.get());
  }
}

bool PhysicsWorld::Impl::wantsWorld(const Actor& a) {
  return a.rigidbody != nullptr ? a.rigidbody->m_physics.live() : (a.collider != nullptr && a.collider->m_physics.live());
}

/// Brings the actor's flags and world membership in line with its components. Re-adding is how a
/// change reaches Bullet's pairs: a filter change alone would keep pairs already made.
void PhysicsWorld::Impl::refresh(Actor& a) {
  removeFromWorld(a);
  a.layer = a.object->layer();
  a.contacts = a.collider != nullptr && a.collider->m_physics.live() && !a.shapeless;
  a.trigger = a.collider != nullptr && a.collider->m_trigger;
  if (a.collider != nullptr) {
    a.body->setFriction(a.collider->m_friction);
    a.body->setRestitution(a.collider->m_bounciness);
  }
  int flags = a.body->getCollisionFlags();
  flags = a.trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                    : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
  a.body->setCollisionFlags(flags);
  applyDynamics(a, owner.gravity());
  if (wantsWorld(a)) {
    addToWorld(a);
  }
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && "collision layers are 0..31");
  const auto ia = static_cast<std::size_t>(a);
  const auto ib = static_cast<std::size_t>(b);
  m_layerMasks[ia] = collide ? (m_layerMasks[ia] | layerBit(b)) : (m_layerMasks[ia] & ~layerBit(b));
  m_layerMasks[ib] = collide ? (m_layerMasks[ib] | layerBit(a)) : (m_layerMasks[ib] & ~layerBit(a));
  for (auto& actor : m_impl->actors) {
    if (actor->inWorld && (actor->layer == a || actor->layer == b)) {
      m_impl->refresh(*actor);
    }
  }
}

// =============================================================================================
// [SECTION] Components' calls
// =============================================================================================

/// Removes and frees an actor and its index entries.
void PhysicsWorld::Impl::dropActor(Actor* a) {
  removeFromWorld(*a);
  if (a->collider != nullptr) {
    byCollider.erase(a->collider);
  }
  if (a->rigidbody != nullptr) {
    byRigidbody.erase(a->rigidbody);
  }
  auto it = std::lower_bound(actors.begin(), actors.end(), a->serial,
                             [](const auto& p, std::uint64_t s) { return p->serial < s; });
  assert(it != actors.end() && it->get() == a && "actor missing from the world's list");
  actors.erase(it);
}

/// Rebuilds the actors of one object from its registered Rigidbody and colliders: the Rigidbody's
/// actor takes the first collider, every further collider gets its own. A dynamic body keeps its
/// velocity across the rebuild.
void PhysicsWorld::Impl::rebuildObject(SceneObject& o, Log& log) {
  std::vector<Rigidbody*> bodies;
  for (Rigidbody* rb : o.getComponents<Rigidbody>()) {
    if (auto it = byRigidbody.find(rb); it != byRigidbody.end()) {
      dropActor(it->second);
    }
    if (rb->m_physics.joined() != nullptr) {
      bodies.push_back(rb);
    }
  }
  std::vector<Collider*> colliders;
  for (Collider* c : o.getComponents<Collider>()) {
    if (auto it = byCollider.find(c); it != byCollider.end()) {
      dropActor(it->second);
    }
    if (c->m_physics.joined() != nullptr) {
      colliders.push_back(c);
    }
  }
  auto make = [&](Rigidbody* rb, Collider* c) {
    auto a = std::make_unique<Actor>();
    a->serial = c != nullptr ? c->m_physics.serial() : rb->m_physics.serial();
    a->object = &o;
    a->rigidbody = rb;
    a->collider = c;
    a->motion = std::make_unique<KinematicMotion>();
    buildShape(*a, hulls, log);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, a->shape.get());
    a->body = std::make_unique<btRigidBody>(info);
    a->body->setUserPointer(a.get());
    Actor* raw = a.get();
    auto at = std::lower_bound(actors.begin(), actors.end(), raw->serial,
                               [](const auto& p, std::uint64_t s) { return p->serial < s; });
    actors.insert(at, std::move(a));
    if (c != nullptr) {
      byCollider[c] = raw;
    }
    if (rb != nullptr) {
      byRigidbody[rb] = raw;
    }
    refresh(*raw);
  };
  std::size_t firstLoose = 0;
  if (!bodies.empty()) {
    if (bodies.size() > 1) {
      log.warn("physics: '{}' has {} rigid bodies; only the first is simulated", o.name(), bodies.size());
    }
    make(bodies.front(), colliders.empty() ? nullptr : colliders.front());
    firstLoose = colliders.empty() ? 0 : 1;
  }
  for (std::size_t i = firstLoose; i < colliders.size(); ++i) {
    make(nullptr, colliders[i]);
  }
}

template <class C>
void PhysicsWorld::Impl::added(C& c) {
  c.m_physics.m_serial = nextSerial++;
  rebuildObject(c.object(), c.engine().log());
}

template <class C>
void PhysicsWorld::Impl::removed(C& c) {
  auto& index = actorsOf(&c);
  if (c.object().destroyed()) {
    // The whole object goes: drop what this component made, without rebuilding the rest.
    if (auto it = index.find(&c); it != index.end()) {
      dropActor(it->second);
    }
    return;
  }
  rebuildObject(c.object(), c.engine().log());
}

template <class C>
void PhysicsWorld::Impl::liveChanged(C& c) {
  auto& index = actorsOf(&c);
  if (auto it = index.find(&c); it != index.end()) {
    refresh(*it->second);
  }
}

void PhysicsWorld::add(Collider& c) { m_impl->added(c); }
void PhysicsWorld::remove(Collider& c) { m_impl->removed(c); }
void PhysicsWorld::liveChanged(Collider& c) { m_impl->liveChanged(c); }
void PhysicsWorld::add(Rigidbody& rb) { m_impl->added(rb); }
void PhysicsWorld::remove(Rigidbody& rb) { m_impl->removed(rb); }
void PhysicsWorld::liveChanged(Rigidbody& rb) { m_impl->liveChanged(rb); }

void PhysicsWorld::colliderFilterChanged(Collider& c) { liveChanged(c); }

void PhysicsWorld::colliderShapeChanged(Collider& c) {
  m_impl->rebuildObject(c.object(), c.engine().log());
}

void PhysicsWorld::colliderMaterialChanged(Collider& c) {
  if (auto it = m_impl->byCollider.find(&c); it != m_impl->byCollider.end()) {
    it->second->body->setFriction(c.m_friction);
    it->second->body->setRestitution(c.m_bounciness);
  }
}

void PhysicsWorld::rigidbodySettingsChanged(Rigidbody& rb) {
  auto it = m_impl->byRigidbody.find(&rb);
  if (it == m_impl->byRigidbody.end()) {
    return;
  }
  m_impl->refresh(*it->second);  // keeps a dynamic body's velocity, under the new constraints
}

bool PhysicsWorld::simulates(const Rigidbody& rb) const {
  auto it = m_impl->byRigidbody.find(&rb);
  return it != m_impl->byRigidbody.end() && it->second->inWorld;
}

Vec3 PhysicsWorld::velocity(const Rigidbody& rb) const {
  return toVec(m_impl->byRigidbody.at(&rb)->body->getLinearVelocity());
}

void PhysicsWorld::setVelocity(Rigidbody& rb, const Vec3& v) {
  Actor& a = *m_impl->byRigidbody.at(&rb);
  if (a.mode == Actor::Mode::Dynamic) {
    a.body->setLinearVelocity(toBt(v));
  }
}

Vec3 PhysicsWorld::angularVelocity(const Rigidbody& rb) const {
  return toVec(m_impl->byRigidbody.at(&rb)->body->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(Rigidbody& rb, const Vec3& w) {
  Actor& a = *m_impl->byRigidbody.at(&rb);
  if (a.mode == Actor::Mode::Dynamic) {
    a.body->setAngularVelocity(toBt(w));
  }
}

void PhysicsWorld::teleported(Rigidbody& rb) {
  Actor& a = *m_impl->byRigidbody.at(&rb);
  a.position = a.object->position();
  a.rotation = a.object->rotation();
  a.movePosition.reset();
  a.moveRotation.reset();
  m_impl->placeAtObject(a);
}

void PhysicsWorld::requestMove(Rigidbody& rb, const Vec3* position, const Quat* rotation) {
  Actor& a = *m_impl->byRigidbody.at(&rb);
  if (position != nullptr) {
    a.movePosition = *position;
  }
  if (rotation != nullptr) {
    a.moveRotation = *rotation;
  }
}

// =============================================================================================
// [SECTION] The step: feed, simulate, write back
// =============================================================================================

/// Before the step: the body takes its object's pose where the object was moved from outside (or
/// a move was asked for), and a changed layer or scale reaches Bullet.
void PhysicsWorld::Impl::feed(Actor& a) {
  syncShape(a);
  feedPose(a);
}

/// A changed layer or scale reaches Bullet.
void PhysicsWorld::Impl::syncShape(Actor& a) {
  if (a.object->layer() != a.layer) {
    refresh(a);
  }
  if (const Vec3 s = a.object->lossyScale(); s != a.scale) {
    applyScale(a, s);
    if (a.mode == Actor::Mode::Dynamic) {
      applyDynamics(a, owner.gravity());
    }
    if (a.inBullet) {
      world.updateSingleAabb(a.body.get());
    }
  }
}

/// The body takes its object's pose where the object was moved from outside (or a move was asked).
void PhysicsWorld::Impl::feedPose(Actor& a) {
  Vec3 p = a.object->position();
  Quat q = a.object->rotation();
  switch (a.mode) {
    case Actor::Mode::Static:
      if (p != a.position || q != a.rotation) {
        a.position = p;
        a.rotation = q;
        a.body->setWorldTransform(toBt(p, q));
        if (a.inBullet) {
          world.updateSingleAabb(a.body.get());
        }
      }
      break;
    case Actor::Mode::Kinematic:
      p = a.movePosition.value_or(p);
      q = a.moveRotation.value_or(q);
      a.motion->target = toBt(p, q);
      break;
    case Actor::Mode::Dynamic: {
      const bool moved = p != a.position || q != a.rotation;
      if (moved || a.movePosition || a.moveRotation) {
        // The object follows after the step, when the pose is written back.
        const btTransform pose = toBt(a.movePosition.value_or(p), a.moveRotation.value_or(q));
        a.body->setWorldTransform(pose);
        a.body->setInterpolationWorldTransform(pose);
        a.movePosition.reset();
        a.moveRotation.reset();
      }
      a.before = a.body->getWorldTransform();
      a.velocityBefore = a.body->getLinearVelocity();
      break;
    }
  }
}

/// After the step: a dynamic body's pose goes back to its object, a kinematic move's target too.
void PhysicsWorld::Impl::writeBack(Actor& a) {
  if (a.mode == Actor::Mode::Kinematic) {
    if (a.movePosition || a.moveRotation) {
      const btTransform& t = a.motion->target;
      placeObject(a, toVec(t.getOrigin()), toQuat(t.getRotation()));
      a.movePosition.reset();
      a.moveRotation.reset();
    }
    return;
  }
  if (a.mode != Actor::Mode::Dynamic) {
    return;
  }
  Rigidbody& rb = *a.rigidbody;
  btRigidBody& body = *a.body;
  // Bullet scales impulses by the axis factors; velocities set directly or by rounding are
  // masked here so that frozen axes stay still, and fast spins are clamped.
  body.setLinearVelocity(toBt(rb.maskLinear(toVec(body.getLinearVelocity()))));
  body.setAngularVelocity(toBt(rb.clampAngular(rb.maskAngular(toVec(body.getAngularVelocity())))));
  const btTransform& t = body.getWorldTransform();
  placeObject(a, toVec(t.getOrigin()), toQuat(t.getRotation()));
}

/// Puts the actor's object at a world pose and remembers the pose as the object now reports it
/// (rounded through its parent's transform), so that the next step sees no outside move.
void PhysicsWorld::Impl::placeObject(Actor& a, const Vec3& position, const Quat& rotation) {
  SceneObject& o = *a.object;
  const SceneObject* parent = o.parent();
  if (parent == nullptr) {
    o.setLocalPosition(position);
    o.setLocalRotation(rotation);
    a.position = position;
    a.rotation = rotation;
    return;
  }
  // The same arithmetic as SceneObject::setPosition()/position(), with the parent's transform
  // computed once.
  const Mat4 toWorld = parent->localToWorld();
  const Quat parentRotation = parent->rotation();
  const Vec3 local{glm::inverse(toWorld) * Vec4{position, 1.0f}};
  o.setLocalPosition(local);
  o.setLocalRotation(glm::inverse(parentRotation) * rotation);
  a.position = Vec3{toWorld * Vec4{local, 1.0f}};
  a.rotation = parentRotation * o.localRotation();
}

/// Moves a dynamic body that has no contacts as Bullet would move a free one: gravity, then
/// damping, then the pose along the new velocities.
void PhysicsWorld::Impl::flyFree(Actor& a, const Vec3& gravity, float dt) {
  const Rigidbody& rb = *a.rigidbody;
  btRigidBody& body = *a.body;
  btVector3 v = body.getLinearVelocity();
  if (rb.useGravity()) {
    v += toBt(gravity) * dt * body.getLinearFactor();
  }
  if (rb.linearDamping() > 0.0f) {
    v *= std::pow(1.0f - rb.linearDamping(), dt);
  }
  btVector3 w = body.getAngularVelocity();
  if (rb.angularDamping() > 0.0f) {
    w *= std::pow(1.0f - rb.angularDamping(), dt);
  }
  body.setLinearVelocity(v);
  body.setAngularVelocity(w);
  btTransform next;
  btTransformUtil::integrateTransform(body.getWorldTransform(), v, w, dt, next);
  body.setWorldTransform(next);
  body.setInterpolationWorldTransform(next);
}

namespace {
/// Height, metres, within which a kinematic body stays awake around a dynamic body in contact range;
/// more than either can travel before the next check (one step). Across, the band has no practical
/// limit, since a resting part's last bounds may lie anywhere on its orbit round a spinning holder.
constexpr float kWakeHeight = 3.0f;
constexpr float kWakeAcross = 1000.0f;
constexpr float kRayBandSpare = 0.5f;
}  // namespace

bool PhysicsWorld::Impl::resting(const Actor& a) {
  return a.mode == Actor::Mode::Kinematic && a.inBullet && a.body->getActivationState() == ISLAND_SLEEPING;
}

/// A tall column spins hundreds of kinematic parts, yet only those near a dynamic body (the ball,
/// its pieces) can touch anything. The others rest: not fed, their bounds not refreshed, skipped by
/// Bullet's kinematic update. They wake, taking their object's pose at once, as soon as a dynamic
/// body comes within kWakeHeight of their last bounds. A ray cast first brings the resting parts in
/// its band up to their objects' poses, so queries see them where they are.
void PhysicsWorld::Impl::restFarKinematics() {
  std::vector<std::pair<btVector3, btVector3>> zones;
  for (const auto& a : actors) {
    if (a->inWorld && a->inBullet && a->mode == Actor::Mode::Dynamic && a->contacts) {
      const btBroadphaseProxy* proxy = a->body->getBroadphaseHandle();
      if (proxy != nullptr) {
        const btVector3 m(kWakeAcross, kWakeHeight, kWakeAcross);
        zones.emplace_back(proxy->m_aabbMin - m, proxy->m_aabbMax + m);
      }
    }
  }
  for (const auto& a : actors) {
    if (!a->inWorld || !a->inBullet || a->mode != Actor::Mode::Kinematic) {
      continue;
    }
    const btBroadphaseProxy* proxy = a->body->getBroadphaseHandle();
    bool near = proxy == nullptr;
    for (std::size_t z = 0; z < zones.size() && !near; ++z) {
      near = TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, zones[z].first, zones[z].second);
    }
    const int wanted = near ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    if (a->body->getActivationState() != wanted) {
      a->body->forceActivationState(wanted);
      if (near) {
        placeAtObject(*a);  // back from rest: the coming step starts at the object's pose, no jump
      }
    }
  }
}

/// The body at its object's pose now, as the start of the coming step; its bounds follow.
void PhysicsWorld::Impl::placeAtObject(Actor& a) {
  const btTransform pose = toBt(a.object->position(), a.object->rotation());
  a.body->setWorldTransform(pose);
  a.body->setInterpolationWorldTransform(pose);
  a.motion->target = pose;
  if (a.inBullet) {
    world.updateSingleAabb(a.body.get());
  }
}

void PhysicsWorld::Impl::placeRestingWithin(const btVector3& min, const btVector3& max) {
  // A resting part keeps its height (it only turns about its holder), so the band is the ray's own
  // height range, with a little to spare for a bump's scale.
  const btVector3 m(kWakeAcross, kRayBandSpare, kWakeAcross);
  const btVector3 lo = min - m;
  const btVector3 hi = max + m;
  for (const auto& a : actors) {
    if (!a->inWorld || !resting(*a)) {
      continue;
    }
    const btBroadphaseProxy* proxy = a->body->getBroadphaseHandle();
    if (proxy != nullptr && TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi)) {
      syncShape(*a);  // a layer change may put it back in the world awake: place it all the same
      placeAtObject(*a);
    }
  }
}

void PhysicsWorld::fixedStep(Engine& /*engine*/, float dt) {
  Impl& impl = *m_impl;
  impl.restFarKinematics();
  // Feeding may re-add an actor (a layer change) but never adds or removes one from the list.
  for (std::size_t i = 0; i < impl.actors.size(); ++i) {
    if (impl.actors[i]->inWorld && !Impl::resting(*impl.actors[i])) {
      impl.feed(*impl.actors[i]);
    }
  }
  impl.world.stepSimulation(dt, 0);
  for (auto& a : impl.actors) {
    if (a->inWorld && !a->inBullet && a->mode == Actor::Mode::Dynamic) {
      Impl::flyFree(*a, m_gravity, dt);
    }
    if (a->inWorld) {
      Impl::writeBack(*a);
    }
  }
  reportContacts();
}

// =============================================================================================
// [SECTION] Contact reports
// =============================================================================================

namespace {

/// One pair touching at the end of a step, ordered so that `a` has the lower serial.
struct Touch {
  Actor* a = nullptr;
  Actor* b = nullptr;
  btVector3 point{0.0f, 0.0f, 0.0f};
  btVector3 normal{0.0f, 1.0f, 0.0f};  ///< From b towards a.
};

void addTouch(std::vector<Touch>& out, Actor* a, Actor* b, const btVector3& point, btVector3 normal) {
  if (a->serial > b->serial) {
    std::swap(a, b);
    normal = -normal;
  }
  out.push_back({a, b, point, normal});
}

/// Collects every hit of a convex shape swept along one step, not only the closest.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const PhysicsWorld& world, const Actor& self) : m_world(world), m_self(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Actor* other = PhysicsWorld::Impl::actorOf(proxy);
    return other != nullptr && meets(m_world, m_self, *other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Actor* other = PhysicsWorld::Impl::actorOf(r.m_hitCollisionObject);
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({other, r.m_hitPointLocal, n});
    return m_closestHitFraction;  // unchanged (1): later hits along the sweep are wanted too
  }

  struct Hit {
    Actor* other;
    btVector3 point;
    btVector3 normal;  ///< On the other body, facing the swept one.
  };
  std::vector<Hit> hits;

 private:
  const PhysicsWorld& m_world;
  const Actor& m_self;
};

/// Sweeps a fast dynamic body from its pose before the step to its pose after, adding what it
/// met: a body can cross a thin trigger within one step without ending a step inside it.
void sweep(const PhysicsWorld& world, const btCollisionWorld& cw, Actor& a, std::vector<Touch>& out) {
  const btTransform& after = a.body->getWorldTransform();
  const btScalar travelled = (after.getOrigin() - a.before.getOrigin()).length();
  if (travelled <= kSweepFraction * a.minExtent) {
    return;
  }
  const btConvexShape* cast = nullptr;
  btTransform local = btTransform::getIdentity();
  if (a.shape->isConvex()) {
    cast = static_cast<const btConvexShape*>(a.shape.get());
  } else if (a.shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(a.shape.get());
    cast = static_cast<const btConvexShape*>(compound->getChildShape(0));
    local = compound->getChildTransform(0);
  }
  if (cast == nullptr) {
    return;
  }
  SweepCollector collector(world, a);
  cw.convexSweepTest(cast, a.before * local, after * local, collector);
  for (const auto& h : collector.hits) {
    addTouch(out, &a, h.other, h.point, h.normal);
  }
}

/// Velocity of a body at the start of the step (dynamic) or over it (kinematic), world space.
Vec3 stepVelocity(const Actor& a) {
  switch (a.mode) {
    case Actor::Mode::Dynamic:
      return toVec(a.velocityBefore);
    case Actor::Mode::Kinematic:
      return toVec(a.body->getLinearVelocity());
    case Actor::Mode::Static:
      break;
  }
  return Vec3{0.0f};
}

/// A contact that began in this step, held by handles: an earlier report's handler may destroy
/// either side.
struct Report {
  Handle<Collider> a;
  Handle<Collider> b;
  bool trigger = false;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};  ///< From b towards a.
  Vec3 velocityA{0.0f};
  Vec3 velocityB{0.0f};
};

}  // namespace

void PhysicsWorld::reportContacts() {
  Impl& impl = *m_impl;
  std::vector<Touch> touches;

  // Pairs Bullet keeps contact points for: touching when a point is inside (triggers, resting
  // contacts) or the solver had to push them apart (a solid contact closed within the step).
  // Sweeps add what fast bodies crossed during the step.
  const int manifolds = impl.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(i);
    Actor* a = Impl::actorOf(m->getBody0());
    Actor* b = Impl::actorOf(m->getBody1());
    if (a == nullptr || b == nullptr || !meets(*this, *a, *b)) {
      continue;
    }
    const btManifoldPoint* best = nullptr;
    bool inside = false;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (best == nullptr || pt.getDistance() < best->getDistance()) {
        best = &pt;
      }
      inside = inside || pt.getDistance() < 0.0f || pt.getAppliedImpulse() > 0.0f;
    }
    // A touch begins inside; once begun it lasts while Bullet keeps any point for the pair, so a
    // body resting on another does not flicker in and out of contact.
    const auto key = a->serial < b->serial ? std::pair{a->serial, b->serial} : std::pair{b->serial, a->serial};
    const bool under = best != nullptr && std::binary_search(impl.touching.begin(), impl.touching.end(), key);
    if (inside || under) {
      addTouch(touches, a, b, (best->getPositionWorldOnA() + best->getPositionWorldOnB()) * 0.5f,
               best->m_normalWorldOnB);
    }
  }
  for (auto& a : impl.actors) {
    if (a->inWorld && a->contacts && a->mode == Actor::Mode::Dynamic && !a->shapeless) {
      sweep(*this, impl.world, *a, touches);
    }
  }

  // Stable order: by the two serials; a pair found twice keeps its first finding.
  std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return x.a->serial != y.a->serial ? x.a->serial < y.a->serial : x.b->serial < y.b->serial;
  });
  touches.erase(std::unique(touches.begin(), touches.end(),
                            [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                touches.end());

  std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
  now.reserve(touches.size());
  std::vector<Report> reports;
  for (const Touch& t : touches) {
    const std::pair<std::uint64_t, std::uint64_t> key{t.a->serial, t.b->serial};
    now.push_back(key);
    if (std::binary_search(impl.touching.begin(), impl.touching.end(), key)) {
      continue;  // under way since an earlier step
    }
    reports.push_back({Handle<Collider>(t.a->collider), Handle<Collider>(t.b->collider),
                       t.a->trigger || t.b->trigger, toVec(t.point), toVec(t.normal), stepVelocity(*t.a),
                       stepVelocity(*t.b)});
  }
  impl.touching = std::move(now);  // before the handlers, which may end pairs (and drop them)

  auto deliver = [](SceneObject& o, const auto& call) {
    std::vector<Handle<Component>> receivers;
    receivers.reserve(o.components().size());
    for (const auto& c : o.components()) {
      receivers.emplace_back(c.get());
    }
    for (const auto& h : receivers) {
      if (Component* c = h.get(); c != nullptr && c->isActiveAndEnabled()) {
        call(*c);
      }
    }
  };
  for (const Report& r : reports) {
    Collider* ca = r.a.get();
    Collider* cb = r.b.get();
    // A collider that an earlier handler disabled, deactivated or destroyed reports no more.
    if (ca == nullptr || cb == nullptr || !ca->isActiveAndEnabled() || !cb->isActiveAndEnabled()) {
      continue;
    }
    if (r.trigger) {
      deliver(ca->object(), [cb](Component& c) { c.onTriggerEnter(*cb); });
      if (Collider* a = r.a.get(); a != nullptr && !cb->destroyed()) {
        deliver(cb->object(), [a](Component& c) { c.onTriggerEnter(*a); });
      }
      continue;
    }
    Collision forA;
    forA.other = &cb->object();
    forA.collider = ca;
    forA.otherCollider = cb;
    forA.point = r.point;
    forA.normal = r.normal;
    forA.relativeVelocity = r.velocityB - r.velocityA;
    deliver(ca->object(), [&forA](Component& c) { c.onCollisionEnter(forA); });
    if (r.b.get() != nullptr) {
      Collision forB;
      forB.other = &ca->object();
      forB.collider = cb;
      forB.otherCollider = ca;
      forB.point = r.point;
      forB.normal = -r.normal;
      forB.relativeVelocity = r.velocityA - r.velocityB;
      deliver(cb->object(), [&forB](Component& c) { c.onCollisionEnter(forB); });
    }
  }
}

// =============================================================================================
// [SECTION] Ray casts
// =============================================================================================

namespace {

/// The closest hit among colliders on the mask's layers, triggers as the world says.
class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), m_mask(mask), m_triggers(triggers) {
    // Every group bit: Bullet's own test would otherwise skip bodies whose mask lacks bit 1.
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Actor* a = PhysicsWorld::Impl::actorOf(proxy);
    return a != nullptr && a->contacts && (m_mask & PhysicsWorld::layerBit(a->layer)) != 0 &&
           (m_triggers || !a->trigger);
  }

 private:
  std::uint32_t m_mask;
  bool m_triggers;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask) const {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(len) || !std::isfinite(maxDistance)) {
    return std::nullopt;
  }
  const Vec3 dir = direction / len;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * maxDistance);
  btVector3 lo = from;
  btVector3 hi = from;
  lo.setMin(to);
  hi.setMax(to);
  m_impl->placeRestingWithin(lo, hi);
  RayCallback cb(from, to, layerMask, m_queriesHitTriggers);
  m_impl->world.rayTest(from, to, cb);
  if (!cb.hasHit()) {
    return std::nullopt;
  }
  const Actor* a = Impl::actorOf(cb.m_collisionObject);
  RaycastHit hit;
  hit.collider = a->collider;
  hit.object = a->object;
  hit.point = toVec(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return hit;
}

}  // namespace engine
