// A particle emitter and its simulation: bursts and a steady rate of small camera-facing cards that
// move, fall, shrink and fade over their lifetime. It runs the same with or without a window, so a
// headless run can observe that a puff was played and has finished.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class ParticleSystem : public ComponentOf<ParticleSystem, Renderer> {
 public:
  /// A value drawn uniformly from min..max, both included, for each particle.
  struct Range {
    float min = 1.0f;
    float max = 1.0f;
  };
  /// `count` particles at `time` seconds into each cycle of the system.
  struct Burst {
    float time = 0.0f;
    int count = 10;
  };
  /// Where particles start and which way they fly: from the object's origin outwards; the
  /// hemisphere and cone open along the object's local +y.
  enum class Shape { Point, Sphere, Hemisphere, Cone };
  /// Local: particles move with the object. World: they stay where they were emitted.
  enum class Space { Local, World };
  /// What happens to the object once the system has played and its last particle has died.
  enum class StopAction { None, Disable, Destroy };

  struct Particle {
    Vec3 position{0.0f};  ///< In the simulation space.
    Vec3 velocity{0.0f};  ///< Units per second, in the simulation space.
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;    ///< Start size (world units across).
    Color color = Color::white();
    float rotation = 0.0f;  ///< Radians, about the view axis.
    float spin = 0.0f;      ///< Radians per second.

    /// 0 at birth, 1 at death.
    float progress() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
  };

  ParticleSystem() = default;

  // -- Authored settings
  /// Seconds of one cycle; emission stops after it unless looping.
  float duration = 1.0f;
  bool looping = false;
  /// Starts playing when the component is created.
  bool playOnAwake = true;
  Range startLifetime{1.0f, 1.0f};
  Range startSpeed{1.0f, 1.0f};
  Range startSize{0.1f, 0.1f};
  /// Multiplies the material's colour; each particle's alpha then fades towards endAlpha.
  Color startColor = Color::white();
  /// Spread of the start spin, radians per second either way.
  float startSpin = 0.0f;
  /// Multiples of the world's gravity (9.81 units/s^2 down).
  float gravityModifier = 0.0f;
  /// Fraction of speed lost per second.
  float drag = 0.0f;
  /// Particles per second while emitting.
  float rateOverTime = 0.0f;
  std::vector<Burst> bursts;
  /// Live particles at most; further emission is dropped.
  int maxParticles = 200;
  Shape shape = Shape::Sphere;
  /// Radius of the emitting sphere, hemisphere or cone base, world units.
  float shapeRadius = 0.1f;
  /// Half-angle of the cone, degrees.
  float shapeAngle = 25.0f;
  Space simulationSpace = Space::Local;
  /// Size and alpha multipliers reached at the end of a particle's life.
  float endSize = 1.0f;
  float endAlpha = 0.0f;
  StopAction stopAction = StopAction::None;
  /// Scales every emission by the quality level's particle share.
  bool followQuality = true;

  // -- Control
  /// Starts a new cycle from time 0 (clearing nothing already in flight).
  void play();
  /// Stops emitting; particles in flight live out their lives, or vanish at once with clear.
  /// The stop action runs once the last one has died.
  void stop(bool clearParticles = false);
  /// Removes every live particle.
  void clear() { m_particles.clear(); }
  /// Emits `count` particles now, playing or not (not scaled by quality).
  void emit(int count);

  /// From play() until stop(), or for a non-looping system until its cycle is over and its last
  /// particle has died.
  bool isPlaying() const { return m_playing; }
  bool isEmitting() const { return m_emitting; }
  /// Playing, or particles still in flight.
  bool isAlive() const { return m_playing || !m_particles.empty(); }
  /// Seconds into the current cycle.
  float time() const { return m_time; }
  std::size_t particleCount() const { return m_particles.size(); }
  const std::vector<Particle>& particles() const { return m_particles; }
  /// How many times play() has started the system.
  int playCount() const { return m_playCount; }

  /// Advances emission and every particle by `dt` seconds; the component's update calls it.
  void simulate(float dt);

 protected:
  void awake() override;
  void update() override;

 private:
  void spawn(int count);
  float draw(const Range& r);
  float draw(float lo, float hi);
  float qualityShare() const;
  /// A number that tells this system apart from every other in the scene, for seeding.
  std::uint32_t placeInScene() const;
  void finished();

  std::vector<Particle> m_particles;
  std::minstd_rand m_rng{1u};
  float m_time = 0.0f;
  float m_rateCarry = 0.0f;
  std::size_t m_nextBurst = 0;
  int m_playCount = 0;
  bool m_playing = false;
  bool m_emitting = false;
  bool m_awaitingEnd = false;  ///< Played, and the stop action has not run yet.
};

}  // namespace engine
