// How loud a sound is to a listener: K-weighted loudness (the broadcast loudness weighting, a
// high-shelf for the head and a low cut) of its loudest short window, optionally through a
// high-pass that stands in for a small speaker.
#pragma once

#include <span>

namespace engine {

class LoudnessMeter {
 public:
  /// Seconds of the window whose loudness counts: short enough to catch a one-shot's body.
  static constexpr double kWindow = 0.1;
  /// Where a phone's or a laptop's speaker stops reproducing bass, Hz.
  static constexpr double kSmallSpeakerHz = 400.0;
  /// Loudness of silence, in LUFS; quieter readings are reported as this.
  static constexpr double kSilence = -120.0;

  /// Loudness in LUFS of the loudest `window` seconds of `samples` (interleaved, `channels`
  /// channels at `rate` Hz; the channels' powers add, as the meter's stereo sum does). A sound
  /// shorter than the window counts as padded with silence. With `highPassHz` > 0 the sound first
  /// passes a fourth-order Butterworth high-pass at that frequency.
  static double loudest(std::span<const float> samples, int channels, int rate, double highPassHz = 0.0,
                        double window = kWindow);
  /// Decibels lost on a small speaker: the loudness of the loudest window without, less with the
  /// kSmallSpeakerHz high-pass.
  static double smallSpeakerLoss(std::span<const float> samples, int channels, int rate);
};

}  // namespace engine
