// The audio system: backend choice, delayed starts.
#include "engine/audio/AudioSystem.h"

#include "engine/core/Engine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(const Time& time, std::unique_ptr<AudioBackend> backend)
    : m_time(time), m_backend(std::move(backend)) {}

AudioSystem& AudioSystem::of(Engine& engine) {
  if (AudioSystem* existing = engine.system<AudioSystem>()) {
    return *existing;
  }
  std::unique_ptr<AudioBackend> backend;
  if (!engine.headless()) {
    backend = OpenALAudioBackend::openDevice(engine.log());
    if (!backend) {
      engine.log().info("audio: no sound device; the game goes on silently");
    }
  }
  if (!backend) {
    backend = std::make_unique<HeadlessAudioBackend>();
  }
  return engine.addSystem(std::make_unique<AudioSystem>(engine.time(), std::move(backend)));
}

double AudioSystem::now() const { return m_time.realtime(); }

void AudioSystem::dropPending(Voice v) {
  std::erase_if(m_pending, [v](const Pending& p) { return p.voice == v; });
}

void AudioSystem::destroyVoice(Voice v) {
  dropPending(v);
  m_backend->destroyVoice(v);
}

void AudioSystem::play(Voice v, const AudioClipPtr& clip, const VoiceSettings& s, double delay) {
  dropPending(v);
  if (delay > 0.0) {
    m_backend->stop(v);
    m_pending.push_back({v, clip, s, now() + delay});
    return;
  }
  m_backend->play(v, clip, s, now(), now());
}

void AudioSystem::stop(Voice v) {
  dropPending(v);
  m_backend->stop(v);
}

void AudioSystem::apply(Voice v, const VoiceSettings& s) {
  for (Pending& p : m_pending) {
    if (p.voice == v) {
      p.settings = s;
    }
  }
  m_backend->apply(v, s, now());
}

bool AudioSystem::isPlaying(Voice v) const {
  if (v == 0) {
    return false;
  }
  const bool waiting = std::any_of(m_pending.begin(), m_pending.end(), [v](const Pending& p) { return p.voice == v; });
  return waiting || m_backend->isPlaying(v, now());
}

void AudioSystem::lateFrame(Engine& /*engine*/) {
  const double t = now();
  // Due starts leave the list before they play, in the order they were asked for.
  for (std::size_t i = 0; i < m_pending.size();) {
    if (m_pending[i].due <= t) {
      const Pending p = m_pending[i];
      m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
      m_backend->play(p.voice, p.clip, p.settings, p.due, t);
    } else {
      ++i;
    }
  }
}

}  // namespace engine
