// The effect queue's run.
#include "effects/ParticleController.h"

#include <cassert>
#include <iterator>

void ParticleController::append(std::unique_ptr<Effect> fx) {
  assert(fx && "AddEffect() needs an effect");
  fx->SetTargetObj(&object());
  listEffects.push_back(std::move(fx));
}

void ParticleController::ClearEffects() {
  if (m_running) {
    for (auto& fx : listEffects) {
      m_retired.push_back(std::move(fx));
    }
  }
  listEffects.clear();
}

void ParticleController::update() {
  m_running = true;
  std::size_t i = 0;
  while (i < listEffects.size()) {
    Effect* e = listEffects[i].get();
    if (!e->isStarted()) {
      e->Start();
    }
    e->Update();
    if (i >= listEffects.size() || listEffects[i].get() != e) {
      break;  // the update cleared the queue
    }
    if (e->IsEnd()) {
      listEffects.erase(listEffects.begin() + static_cast<std::ptrdiff_t>(i));
      continue;  // the effect that took its place runs in this same frame
    }
    if (!e->IsNext()) {
      break;
    }
    ++i;
  }
  m_running = false;
  m_retired.clear();
}
