// Where each frame's time goes, for finding the slow frames of a windowed run: named spans of
// milliseconds and named counts, gathered during one frame and handed out as one JSON object at
// its end. Off unless a run asks for it (`--frame-log`), and then only a clock read per span.
#pragma once

#include "engine/core/Json.h"

#include <chrono>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FrameProfile {
 public:
  using Clock = std::chrono::steady_clock;

  /// Times the span from its making to its end into `name` (names are string literals: kept as
  /// views). Does nothing while the profile is off.
  class Span {
   public:
    Span(FrameProfile& profile, std::string_view name);
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    FrameProfile* m_profile = nullptr;  ///< nullptr while the profile is off.
    std::string_view m_name;
    Clock::time_point m_start;
  };

  void setEnabled(bool on) { m_enabled = on; }
  bool enabled() const { return m_enabled; }

  /// Adds `ms` milliseconds to the span `name` of this frame.
  void addMillis(std::string_view name, double ms);
  /// Adds `n` to the count `name` of this frame (parts flying, textures uploaded, ...).
  void addCount(std::string_view name, double n = 1.0);

  /// The frame's spans and counts, {"ms":{name:ms,...},"n":{name:count,...}}, in the order
  /// first met; the profile starts the next frame empty.
  Json takeFrame();

 private:
  bool m_enabled = false;
  std::vector<std::pair<std::string_view, double>> m_millis;
  std::vector<std::pair<std::string_view, double>> m_counts;
};

}  // namespace engine
