// A sound clip: mono PCM samples at a sample rate, as sound sources play it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;  ///< Samples per second.
  /// Mono samples, -1 to 1; values beyond are clipped when the clip reaches the device.
  std::vector<float> samples;

  /// Seconds at pitch 1.
  double length() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / static_cast<double>(sampleRate) : 0.0;
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
