// A headless sound backend that counts the voices it holds, now and at most, so that tests can see
// how many sources a run of sounds takes from a device.
#pragma once

#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>

class CountingAudioBackend final : public engine::AudioBackend {
 public:
  /// Voices held now, and the most held at once.
  struct Counts {
    int held = 0;
    int most = 0;
  };

  explicit CountingAudioBackend(Counts& counts) : m_counts(counts) {}

  std::string_view name() const override { return "counting"; }
  Voice createVoice() override {
    const Voice v = m_inner.createVoice();
    m_counts.held += 1;
    m_counts.most = std::max(m_counts.most, m_counts.held);
    return v;
  }
  void destroyVoice(Voice v) override {
    m_inner.destroyVoice(v);
    m_counts.held -= 1;
  }
  void play(Voice v, const engine::AudioClipPtr& clip, const engine::VoiceSettings& s, double startTime,
            double now) override {
    m_inner.play(v, clip, s, startTime, now);
  }
  void stop(Voice v) override { m_inner.stop(v); }
  void apply(Voice v, const engine::VoiceSettings& s, double now) override { m_inner.apply(v, s, now); }
  bool isPlaying(Voice v, double now) const override { return m_inner.isPlaying(v, now); }
  void setMasterGain(float gain) override { m_inner.setMasterGain(gain); }

 private:
  engine::HeadlessAudioBackend m_inner;
  Counts& m_counts;
};
