// The effect queue of one scene object: runs its effects every frame, one after another or side by
// side as each effect's `next` flag says, and owns them until they end.
//
// Queue run, every frame: from the front, start the effect if it has not started and update it;
// an effect that has reached its length is removed and the walk goes on with the one that took its
// place, in the same frame; a running effect whose `next` is false holds back everything behind it;
// one whose `next` is true lets the walk go on to the next effect.
#pragma once

#include "effects/Effect.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

class ParticleController : public engine::ComponentOf<ParticleController> {
 public:
  ParticleController() = default;
  /// A copy of the component starts with an empty queue: effects belong to one object.
  ParticleController(const ParticleController& other) : ComponentOf(other) {}

  /// Appends `fx`, aims it at this component's object (replacing any target set before) and
  /// answers it so that the caller can go on configuring it.
  template <class T>
  T* AddEffect(std::unique_ptr<T> fx) {
    T* raw = fx.get();
    append(std::move(fx));
    return raw;
  }
  /// The last effect in the queue, or nullptr when it is empty.
  Effect* BackEffect() const { return listEffects.empty() ? nullptr : listEffects.back().get(); }
  /// Empties the queue at once; the removed effects get no further frame, so their objects stay
  /// where the last frame left them.
  void ClearEffects();
  bool HasEffects() const { return !listEffects.empty(); }
  std::size_t EffectCount() const { return listEffects.size(); }

 protected:
  void update() override;

 private:
  void append(std::unique_ptr<Effect> fx);

  std::vector<std::unique_ptr<Effect>> listEffects;
  /// Effects cleared while the queue runs (an effect's update may reach game code that clears
  /// the queue); they are freed once the run is over.
  std::vector<std::unique_ptr<Effect>> m_retired;
  bool m_running = false;
};
