// One obstacle figure of the column: a ring of parts copied from the first, coloured and walled by
// the level builder, bumped when the ball meets a wall part and smashed when the ball breaks through.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/render/MeshFactory.h"

#include <memory>
#include <vector>

class EnemyCollision;

class Enemy : public engine::ComponentOf<Enemy> {
 public:
  /// Local position of the shadow copy under the figure, and its flattening.
  static constexpr float kShadowDrop = -0.29f;
  static constexpr float kShadowFlatten = 0.001f;
  /// Speed of a smashed part, world units per second along each of x, y and z.
  static constexpr float kFlySpeed = 8.0f;
  /// Seconds a smashed part flies before it is destroyed, and the figure lingers after a smash.
  static constexpr float kPartLifetime = 3.0f;
  static constexpr float kFigureLifetime = 1.0f;

  Enemy();
  /// A copy keeps the authored settings and shares the template's shadow-mesh memo; it builds its
  /// own ring when it is created.
  Enemy(const Enemy& other);

  /// Parts in the ring, 1..10; set on each shape template.
  int m_numParts = 1;
  /// The ring's parts in ring order; part p sits p * 360 / m_numParts degrees from the first.
  std::vector<EnemyCollision*> m_parts;
  /// Colour of breakable parts, and of wall parts.
  engine::Color m_c1 = engine::Color::white();
  engine::Color m_c2 = engine::Color::white();
  /// Material of the shadow copy; set on each shape template.
  engine::MaterialPtr ShadownMat;
  /// The part's outer rim, which is all of a part the shadow copy can show past the figure
  /// (set on each shape template; null: the copy is drawn whole). The copy keeps the whole ring
  /// as its mesh and is drawn as the merged rims, the same picture for a fraction of the pixels.
  engine::MeshPtr m_shadowPartMesh;

  bool IsDeath() const { return _mDeath; }
  /// Ring creation: the first child is the authored part; the rest are copies turned about the
  /// figure's vertical axis. Runs once, when the figure is created or, for a figure copied while
  /// hidden, when an operation first needs its parts.
  void BuildRing();
  /// The flattened shadow copy made by MergeMesh(), or nullptr.
  engine::SceneObject* shadow() const { return m_shadow.get(); }

  /// Builds the shadow copy: every part's mesh merged into one, squashed flat just below the
  /// figure, as a child of `parentModuleComponent`.
  void MergeMesh(engine::SceneObject* parentModuleComponent);
  /// No wall parts: every part in `c1`.
  void SetWallColor(const engine::Color& c1, const engine::Color& c2);
  /// Part p becomes a wall part in m_c2 where mask[p] is 1, else takes m_c1.
  void SetWallLay(const std::vector<int>& mask);
  void SetWallLay(const std::vector<int>& mask, const engine::Color& c1, const engine::Color& c2);
  /// The smash: the parts fly apart and vanish, the figure goes, the game counts it. Neither
  /// argument is read.
  virtual void EnemyTriggerEnter(EnemyCollision* part, const engine::Vec3& point);
  /// The bump: a short squash with the wall-hit sound, unless one is already running.
  virtual void SetParticaleScale();

 protected:
  void awake() override { BuildRing(); }

 private:
  /// The merged part meshes of one ring layout. Every figure copied from one template has the same
  /// parts in the same places, so the template's copies share one memo and merge only once.
  struct ShadowMemo {
    std::vector<engine::MeshInstance> inputs;
    engine::MeshPtr mesh;
    engine::MeshPtr rim;  ///< The same placements of the parts' rims; null without a rim mesh.
  };

  bool _mDeath = false;
  bool m_ringBuilt = false;
  engine::Handle<engine::SceneObject> m_shadow;
  std::shared_ptr<ShadowMemo> m_shadowMemo;
};
