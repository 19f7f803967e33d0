// The ball's body: the chosen skin, the level's ball colour on trail and puffs, the puffs, fire
// mode's looks and contact flag, and breaking apart when the ball dies.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

/// Sits on the ball's object next to PlayerMover. Whole from Init() until Death(), broken (the
/// copy of m_prefBallParts under the ball) from Death() until the next Init().
class PlayerController : public engine::ComponentOf<PlayerController> {
 public:
  /// The stored parameter holding the index of the ball skin the player wears.
  static constexpr std::string_view kSelectBallKey = "SelectBall";

  // -- Set by the scene author.
  /// The broken ball: a template whose direct children are the pieces, each with a mesh renderer
  /// and a rigid body.
  engine::SceneObject* m_prefBallParts = nullptr;
  /// The visible whole ball; SetBall() points it at the chosen skin.
  engine::SceneObject* m_coreSphere = nullptr;
  /// Template of the puff thrown at each touch-down and at death (a template object's system).
  engine::ParticleSystem* m_particles = nullptr;
  /// Looping fire particles of fire mode, and the burst when it starts (children of the ball).
  engine::ParticleSystem* m_partsFire = nullptr;
  engine::ParticleSystem* m_partsFireStart = nullptr;
  /// The ball's trail object (a child of the ball); hidden in fire mode.
  engine::SceneObject* m_trail = nullptr;
  /// The skins by ball id; children of the ball.
  std::vector<engine::SceneObject*> Balls;

  /// Makes the ball whole again with the stored skin; DestroyCount back to 0.
  virtual void Init();
  /// Shows skin `id` (an index of Balls) and stores the choice under "SelectBall".
  virtual void SetBall(int id);
  /// The level's ball colour: puffs from now on, and the trail's start colour at alpha 0.8.
  virtual void SetBallColor(const engine::Color& c);
  engine::Color GetBallColor() const { return m_color; }
  /// One puff just under the ball.
  virtual void PlayParticles();
  /// Breaks the ball: two puffs, then the pieces pop up and away towards -z.
  virtual void Death();
  /// Fire mode on or off for the ball's looks and contacts.
  virtual void SetSuperStatus(bool isSuper);

  virtual bool IsSuperTime() const { return _mSuperTime; }
  /// From the ball's death until the next Init().
  bool IsPlayerDeath() const { return static_cast<bool>(m_ballParts); }
  /// Figures smashed since the finger last went down.
  int DestroyCount() const { return m_destroyCount; }
  void setDestroyCount(int count) { m_destroyCount = count; }
  /// The id last given to SetBall().
  int SelectedBall() const { return m_selectedBall; }
  /// The broken copy while the ball is dead, else nullptr.
  engine::SceneObject* BallParts() const { return m_ballParts.get(); }

  void remapReferences(const engine::CloneMap& map) override;

 private:
  engine::Handle<engine::SceneObject> m_ballParts;
  engine::Color m_color = engine::Color::white();
  bool _mSuperTime = false;
  int m_destroyCount = 0;
  int m_selectedBall = 0;
};
