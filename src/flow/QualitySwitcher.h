// The first-start frame-rate test: on the first start of an installation it samples the frame
// rate for a few seconds and lowers the rendering quality by one level when too many samples are
// slow. At every start it also sets the stored score to 0, so no score survives a restart.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>

class QualitySwitcher : public engine::ComponentOf<QualitySwitcher> {
 public:
  /// The stored parameter that marks the quality probe as done (1) on this device.
  static constexpr std::string_view kProbedKey = "quality_test";

  /// Seconds from the switcher's start to the first sample.
  float m_delayTime = 4.0f;
  /// Length of the sampling window, seconds from the first sample.
  float m_analyzeTime = 12.0f;
  /// A sample below this many frames per second is slow.
  int m_minFPS = 28;
  /// Slow samples (not necessarily in a row) that lower the quality level.
  int m_numMinimals = 10;
  /// Slow samples so far.
  int m_counterMins = 0;
  /// Time since start of the first sample, seconds.
  float m_startTime = 0.0f;

  /// Seconds between samples.
  static constexpr float kSampleInterval = 0.3f;

  /// The current frame rate: the integer part of 1 / the frame time.
  int CalcFPS() const;
  /// One sample; scheduled by name ("proc") on the switcher itself.
  void proc();

 protected:
  /// Clears the stored score as the switcher is made, before any component's start: the display
  /// reads the score in its own start and must see the cleared one.
  void awake() override;
  void start() override;

 private:
  void debugOut(const std::string& line) const;
};
