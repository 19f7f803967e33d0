// The sound backend without a device: nothing is heard, but each voice plays for as long as its
// clip would at its pitch, so that callers see the same playing state as with a device.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "headless"; }
  Voice createVoice() override;
  void destroyVoice(Voice v) override;
  void play(Voice v, const AudioClipPtr& clip, const VoiceSettings& s, double startTime, double now) override;
  void stop(Voice v) override;
  void apply(Voice v, const VoiceSettings& s, double now) override;
  bool isPlaying(Voice v, double now) const override;
  void setMasterGain(float /*gain*/) override {}  // nothing is heard

 private:
  struct State {
    bool used = false;
    bool playing = false;
    double length = 0.0;    ///< Clip seconds at pitch 1.
    VoiceSettings settings;
    double position = 0.0;  ///< Clip seconds heard up to `since`.
    double since = 0.0;     ///< Audio-clock seconds.
  };
  State* find(Voice v);
  const State* find(Voice v) const;

  std::vector<State> m_voices;  ///< Voice v lives at index v - 1; freed slots are reused.
};

}  // namespace engine
