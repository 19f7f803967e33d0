// Frame timing: the frame's time since start, frame time, the fixed step and the target frame rate.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Length of one fixed physics step, seconds.
  static constexpr double kFixedStep = 0.02;
  /// Longest frame the simulation accepts, seconds; a longer stall is simulated as this much, so
  /// a hitch never turns into a burst of fixed steps.
  static constexpr double kMaxFrame = 0.1;

  /// Game seconds since start at the current frame (scaled by timeScale), the same value
  /// throughout one frame, fixed steps included.
  float time() const { return static_cast<float>(m_time); }
  double timeAsDouble() const { return m_time; }
  /// Game seconds the current frame advanced by.
  float deltaTime() const { return static_cast<float>(m_delta); }
  float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
  /// Seconds of real time since start; runs on while the game time is scaled or paused. In the
  /// headless run it equals the unscaled sum of frame times.
  double realtime() const { return m_realtime; }
  std::uint64_t frameCount() const { return m_frame; }

  float timeScale() const { return static_cast<float>(m_timeScale); }
  void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0 : static_cast<double>(scale); }

  /// Frames per second the run loop aims for; 0 or less means as fast as possible.
  int targetFrameRate() const { return m_targetFrameRate; }
  void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }

  /// Starts a frame that lasted `realSeconds`; returns the number of fixed steps it owes.
  int beginFrame(double realSeconds);

 private:
  double m_time = 0.0;
  double m_delta = 0.0;
  double m_realtime = 0.0;
  double m_fixedTime = 0.0;
  double m_timeScale = 1.0;
  std::uint64_t m_frame = 0;
  int m_targetFrameRate = -1;
};

}  // namespace engine
