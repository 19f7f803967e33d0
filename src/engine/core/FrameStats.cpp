// Frame timing, process age and peak memory from the kernel.
#include "engine/core/FrameStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

// Stamps each shown frame on a steady clock and derives the figures from those stamps on request.
// The constructor pairs a clock reading with the process's age, so frameShown can date the first
// frame from process start by adding the time elapsed since. The spread of frame times comes from
// the gaps between stamps, and write saves the whole summary as one line of JSON.
FrameStats::FrameStats() : m_created(Clock::now()), m_createdSinceStart(secondsSinceProcessStart()) {}

double FrameStats::secondsSinceProcessStart() {
  // Field 22 of /proc/self/stat is the start time in clock ticks after boot; /proc/uptime gives now.
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // The program name stands in parentheses and may itself hold spaces or ')', so fields are
  // counted only after the last ')'.
  const auto close = line.rfind(')');
  if (close == std::string::npos) {
    return 0.0;
  }
  // Skipping the ')' and the space after it lands on field 3, where the loop starts counting.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  double startTicks = 0.0;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) {
      startTicks = std::stod(field);
    }
  }
  std::ifstream uptimeFile("/proc/uptime");
  double uptime = 0.0;
  uptimeFile >> uptime;
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  // With 100 ticks a second, 5000 start ticks and an uptime of 62.5 s give 12.5 s.
  return ticks > 0.0 ? std::max(0.0, uptime - startTicks / ticks) : 0.0;
}

double FrameStats::peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double FrameStats::processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void FrameStats::frameShown() {
  const Clock::time_point now = Clock::now();
  if (m_shown.empty()) {
    m_firstFrame = m_createdSinceStart + std::chrono::duration<double>(now - m_created).count();
    // Leaves start-up work out of the cost per frame, which summary() spreads over the frames
    // after this one.
    m_cpuAtFirstFrame = processorSeconds();
  }
  m_shown.push_back(now);
}

double FrameStats::frameMillis(double p) const {
  if (m_shown.size() < 2) {
    return 0.0;
  }
  std::vector<double> ms;
  ms.reserve(m_shown.size() - 1);
  for (std::size_t i = 1; i < m_shown.size(); ++i) {
    ms.push_back(std::chrono::duration<double, std::milli>(m_shown[i] - m_shown[i - 1]).count());
  }
  std::sort(ms.begin(), ms.end());
  // Nearest rank: with 5 gaps, p = 50 gives index 2, the middle one, and p = 99 gives 3.96,
  // rounded to 4, the longest.
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(ms.size() - 1);
  return ms[static_cast<std::size_t>(std::lround(rank))];
}

Json FrameStats::summary() const {
  const double median = frameMillis(50.0);
  return Json{{"frames", frames()},
              {"first_frame_s", m_firstFrame},
              {"median_ms", median},
              {"median_fps", median > 0.0 ? 1000.0 / median : 0.0},
              {"p99_ms", frameMillis(99.0)},
              {"cpu_ms_per_frame", frames() > 1 ? (processorSeconds() - m_cpuAtFirstFrame) * 1000.0 /
                                                      static_cast<double>(frames() - 1)
                                                : 0.0},
              {"peak_rss_mb", peakResidentMegabytes()}};
}

bool FrameStats::write(const std::filesystem::path& path, std::string& error) const {
  std::ofstream out(path, std::ios::trunc);
  out << summary().dump() << '\n';
  if (!out) {
    error = "cannot write the frame figures to " + path.string();
    return false;
  }
  return true;
}

}  // namespace engine
