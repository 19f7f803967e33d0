// Playing state without a device.
#include "engine/audio/HeadlessAudioBackend.h"

namespace engine {

// Keeps each voice as a slot with a clip position and the clock time it was valid at, so playing
// state is computed on request, with no timer. play() and apply() store that pair; isPlaying()
// only extends it to `now`. Handles are slot index plus one, and find() answers null for 0,
// out-of-range and freed ones.
AudioBackend::Voice HeadlessAudioBackend::createVoice() {
  for (std::size_t i = 0; i < m_voices.size(); ++i) {
    if (!m_voices[i].used) {
      m_voices[i] = State{};
      m_voices[i].used = true;
      return static_cast<Voice>(i + 1);
    }
  }
  m_voices.push_back(State{});
  m_voices.back().used = true;
  return static_cast<Voice>(m_voices.size());
}

HeadlessAudioBackend::State* HeadlessAudioBackend::find(Voice v) {
  if (v == 0 || v > m_voices.size() || !m_voices[v - 1].used) {
    return nullptr;
  }
  return &m_voices[v - 1];
}

const HeadlessAudioBackend::State* HeadlessAudioBackend::find(Voice v) const {
  return const_cast<HeadlessAudioBackend*>(this)->find(v);
}

void HeadlessAudioBackend::destroyVoice(Voice v) {
  if (State* s = find(v)) {
    *s = State{};
  }
}

void HeadlessAudioBackend::play(Voice v, const AudioClipPtr& clip, const VoiceSettings& settings, double startTime,
                                double now) {
  State* s = find(v);
  if (s == nullptr) {
    return;
  }
  s->playing = clip != nullptr;
  s->length = clip ? clip->length() : 0.0;
  s->settings = settings;
  // A late start begins inside the clip: 0.5 s late at pitch 2 gives position 1.0.
  s->position = (now - startTime) * static_cast<double>(settings.pitch);
  s->since = now;
}

void HeadlessAudioBackend::stop(Voice v) {
  if (State* s = find(v)) {
    s->playing = false;
  }
}

void HeadlessAudioBackend::apply(Voice v, const VoiceSettings& settings, double now) {
  State* s = find(v);
  if (s == nullptr) {
    return;
  }
  // What was heard so far ran at the old pitch.
  s->position += (now - s->since) * static_cast<double>(s->settings.pitch);
  // Moves together with the position; otherwise isPlaying() would count the same stretch twice.
  s->since = now;
  s->settings = settings;
}

bool HeadlessAudioBackend::isPlaying(Voice v, double now) const {
  const State* s = find(v);
  if (s == nullptr || !s->playing) {
    return false;
  }
  // A loop has no end, so only an empty clip reads as not playing.
  if (s->settings.loop) {
    return s->length > 0.0;
  }
  const double heard = s->position + (now - s->since) * static_cast<double>(s->settings.pitch);
  return heard < s->length;
}

}  // namespace engine
