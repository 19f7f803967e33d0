// Sound sources over the engine's audio system.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

// Plays a component's clip through the audio system and keeps the id of the last play in m_voice.
// playDelayed() replaces that id; the setters, stop() and isPlaying() act on it. They test it
// before using m_audio, which audio() sets on the way to the first play, so a non-zero id means
// the pointer is set. A copy starts with neither.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other),
      m_clip(other.m_clip),
      m_clipSource(other.m_clipSource),
      m_settings(other.m_settings),
      m_maxVoices(other.m_maxVoices) {}

const AudioClipPtr& AudioSource::clip() const {
  if (m_clipSource) {
    m_clip = m_clipSource();
    // Dropped once used, or each later call would ask the source again.
    m_clipSource = nullptr;
  }
  return m_clip;
}

AudioSource::~AudioSource() { stop(); }

AudioSystem& AudioSource::audio() {
  if (m_audio == nullptr) {
    m_audio = &AudioSystem::of(engine());
  }
  return *m_audio;
}

void AudioSource::setVolume(float volume) {
  m_settings.volume = std::clamp(volume, 0.0f, 1.0f);
  if (m_voice != 0) {
    m_audio->apply(m_voice, m_settings);
  }
}

void AudioSource::setPitch(float pitch) {
  m_settings.pitch = std::max(0.0f, pitch);
  if (m_voice != 0) {
    m_audio->apply(m_voice, m_settings);
  }
}

void AudioSource::setLoop(bool loop) {
  m_settings.loop = loop;
  if (m_voice != 0) {
    m_audio->apply(m_voice, m_settings);
  }
}

void AudioSource::play() { playDelayed(0.0f); }

void AudioSource::playDelayed(float seconds) {
  if (destroyed()) {
    return;
  }
  AudioSystem& a = audio();
  // The old sound fades on its own voice while the new one starts; an id of 0 or of an ended play
  // is ignored.
  a.stop(m_voice);
  m_voice = a.play(clip(), m_settings, static_cast<double>(seconds), m_maxVoices);
}

void AudioSource::stop() {
  if (m_voice != 0) {
    m_audio->stop(m_voice);
    m_voice = 0;
  }
}

bool AudioSource::isPlaying() const { return m_voice != 0 && m_audio->isPlaying(m_voice); }

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace engine
