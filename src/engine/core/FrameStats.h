// Frame-rate figures of a windowed run, for measuring the renderer: when the first frame was shown
// after the process started, the spread of frame times, and the process's peak memory.
#pragma once

#include "engine/core/Trace.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  FrameStats();

  /// Call right after each frame is shown (after the swap).
  void frameShown();

  std::size_t frames() const { return m_shown.size(); }
  /// Seconds from the process's start to the first frame shown; negative before it.
  double firstFrameSeconds() const { return m_firstFrame; }
  /// The frame-time percentile `p` (0..100) of the frames after the first, milliseconds.
  double frameMillis(double p) const;
  /// Peak resident memory of the process so far, megabytes.
  static double peakResidentMegabytes();
  /// Processor seconds the process has used so far, all threads (the software renderer's too):
  /// unlike frame times, it does not grow when other programs share the cores.
  static double processorSeconds();
  /// Seconds since this process started, as the kernel counts it (10 ms steps).
  static double secondsSinceProcessStart();

  /// Every figure as one JSON object.
  Json summary() const;
  /// Writes summary() to `path`; false with `error` when it cannot.
  bool write(const std::filesystem::path& path, std::string& error) const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point m_created;
  double m_createdSinceStart = 0.0;  ///< Process age when this object was made.
  double m_firstFrame = -1.0;
  double m_cpuAtFirstFrame = 0.0;
  std::vector<Clock::time_point> m_shown;
};

}  // namespace engine
