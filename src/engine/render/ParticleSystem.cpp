// Particle emission and simulation.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::awake() {
  if (playOnAwake) {
    play();
  }
}

void ParticleSystem::update() {
  if (isAlive() || m_awaitingEnd) {
    simulate(engine().time().deltaTime());
  }
}

void ParticleSystem::play() {
  // Each play draws from its own sequence, seeded by when and where it starts and by which system
  // it is, so particles never disturb the game's random draws, a run stays reproducible, and
  // systems started together at one spot (a burst of several colours) scatter apart instead of
  // each drawing the same pieces over the others.
  const Vec3 p = object().position();
  const auto mix = static_cast<std::uint32_t>(
      std::llround(engine().time().timeAsDouble() * 1000.0) * 2654435761LL +
      std::llround(static_cast<double>(p.x + p.y * 31.0f + p.z * 977.0f) * 100.0) +
      static_cast<long long>(placeInScene()) * 40503LL);
  m_rng.seed(mix == 0u ? 1u : mix);
  std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  m_time = 0.0f;
  m_rateCarry = 0.0f;
  m_nextBurst = 0;
  m_playing = true;
  m_emitting = true;
  m_awaitingEnd = true;
  ++m_playCount;
}

std::uint32_t ParticleSystem::placeInScene() const {
  // Which of the object's particle systems this is, then the sibling index of each object up to
  // its root: the same for the same scene in every run, and different for any two systems.
  std::uint32_t h = 2166136261u;
  const auto add = [&h](std::size_t v) { h = (h ^ static_cast<std::uint32_t>(v)) * 16777619u; };
  const auto own = object().getComponents<ParticleSystem>();
  add(static_cast<std::size_t>(std::find(own.begin(), own.end(), this) - own.begin()));
  for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) {
    add(o->siblingIndex());
  }
  return h;
}

void ParticleSystem::stop(bool clearParticles) {
  m_emitting = false;
  m_playing = false;
  if (clearParticles) {
    m_particles.clear();
  }
}

void ParticleSystem::emit(int count) { spawn(count); }

float ParticleSystem::draw(float lo, float hi) {
  using Gen = decltype(m_rng);
  return Random::closed(m_rng() - Gen::min(), Gen::max() - Gen::min(), std::min(lo, hi), std::max(lo, hi));
}

float ParticleSystem::draw(const Range& r) { return draw(r.min, r.max); }

float ParticleSystem::qualityShare() const {
  if (!followQuality || object().destroyed()) {
    return 1.0f;
  }
  return std::clamp(engine().graphics().quality().particleShare, 0.0f, 1.0f);
}

void ParticleSystem::spawn(int count) {
  const int room = maxParticles - static_cast<int>(m_particles.size());
  count = std::min(count, room);
  const bool world = simulationSpace == Space::World;
  for (int i = 0; i < count; ++i) {
    // A direction in the shape, then a start point along it.
    Vec3 dir{0.0f, 1.0f, 0.0f};
    Vec3 start{0.0f};
    switch (shape) {
      case Shape::Point:
      case Shape::Sphere:
      case Shape::Hemisphere: {
        const float z = draw(shape == Shape::Hemisphere ? 0.0f : -1.0f, 1.0f);
        const float a = draw(0.0f, 2.0f * kPi);
        const float rxy = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {rxy * std::cos(a), z, rxy * std::sin(a)};
        start = shape == Shape::Point ? Vec3{0.0f} : dir * (shapeRadius * std::cbrt(draw(0.0f, 1.0f)));
        break;
      }
      case Shape::Cone: {
        const float a = draw(0.0f, 2.0f * kPi);
        const float r = shapeRadius * std::sqrt(draw(0.0f, 1.0f));
        const float tilt = std::tan(shapeAngle * kDegToRad) * (shapeRadius > 0.0f ? r / shapeRadius : draw(0.0f, 1.0f));
        start = {r * std::cos(a), 0.0f, r * std::sin(a)};
        dir = glm::normalize(Vec3{std::cos(a) * tilt, 1.0f, std::sin(a) * tilt});
        break;
      }
    }
    Particle p;
    p.lifetime = std::max(draw(startLifetime), 0.001f);
    p.size = draw(startSize);
    p.color = startColor;
    p.rotation = draw(0.0f, 2.0f * kPi);
    p.spin = draw(-startSpin, startSpin);
    const float speed = draw(startSpeed);
    if (world) {
      p.position = object().transformPoint(start);
      p.velocity = glm::normalize(object().transformDirection(dir)) * speed;
    } else {
      p.position = start;
      p.velocity = dir * speed;
    }
    m_particles.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0.0f) {
    dt = 0.0f;
  }
  if (m_emitting) {
    const float share = qualityShare();
    const auto scaled = [share](int n) { return n <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(static_cast<float>(n) * share))); };
    float remaining = dt;
    // Walk the cycle in pieces so bursts fire in order even across a loop's wrap.
    while (m_emitting) {
      const float cycleLeft = std::max(duration - m_time, 0.0f);
      const float step = std::min(remaining, cycleLeft);
      const float until = m_time + step;
      while (m_nextBurst < bursts.size() && bursts[m_nextBurst].time <= until) {
        spawn(scaled(bursts[m_nextBurst].count));
        ++m_nextBurst;
      }
      m_rateCarry += rateOverTime * share * step;
      const int n = static_cast<int>(m_rateCarry);
      m_rateCarry -= static_cast<float>(n);
      spawn(n);
      m_time = until;
      remaining -= step;
      if (m_time >= duration) {
        if (looping) {
          m_time = 0.0f;
          m_nextBurst = 0;
          if (remaining <= 0.0f || duration <= 0.0f) {
            break;
          }
          continue;
        }
        m_emitting = false;
      }
      break;
    }
  }

  const Vec3 gravity = simulationSpace == Space::World
                           ? Vec3{0.0f, -kGravity * gravityModifier, 0.0f}
                           : object().worldToLocal() * Vec4{0.0f, -kGravity * gravityModifier, 0.0f, 0.0f};
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (m_awaitingEnd && !m_emitting && m_particles.empty()) {
    m_playing = false;
    m_awaitingEnd = false;
    finished();
  }
}

void ParticleSystem::finished() {
  switch (stopAction) {
    case StopAction::None:
      break;
    case StopAction::Disable:
      object().setActive(false);
      break;
    case StopAction::Destroy:
      scene().destroy(object());
      break;
  }
}

}  // namespace engine
