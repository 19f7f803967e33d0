// Per-frame spans and counts.
#include "engine/core/FrameProfile.h"

namespace engine {
namespace {

// Gathers named milliseconds and counts over one frame and hands them out as JSON. A Span's
// destructor feeds addMillis, which like addCount sums values of the same name, so spans of 2 ms
// and 3 ms under one name give 5. Each takeFrame empties both lists for the next frame.
void addTo(std::vector<std::pair<std::string_view, double>>& entries, std::string_view name, double value) {
  for (auto& [key, sum] : entries) {
    if (key == name) {
      sum += value;
      return;
    }
  }
  entries.emplace_back(name, value);
}

Json objectOf(std::vector<std::pair<std::string_view, double>>& entries) {
  Json out = Json::object();
  for (const auto& [key, value] : entries) {
    out[std::string(key)] = value;
  }
  entries.clear();
  return out;
}

}  // namespace

// The enabled flag is read once here, so a span begun while the profile is off records nothing,
// even if it is turned on meanwhile.
FrameProfile::Span::Span(FrameProfile& profile, std::string_view name)
    : m_profile(profile.enabled() ? &profile : nullptr), m_name(name) {
  if (m_profile != nullptr) {
    m_start = Clock::now();
  }
}

FrameProfile::Span::~Span() {
  if (m_profile != nullptr) {
    m_profile->addMillis(m_name, std::chrono::duration<double, std::milli>(Clock::now() - m_start).count());
  }
}

void FrameProfile::addMillis(std::string_view name, double ms) {
  if (m_enabled) {
    addTo(m_millis, name, ms);
  }
}

void FrameProfile::addCount(std::string_view name, double n) {
  if (m_enabled) {
    addTo(m_counts, name, n);
  }
}

Json FrameProfile::takeFrame() { return Json{{"ms", objectOf(m_millis)}, {"n", objectOf(m_counts)}}; }

}  // namespace engine
