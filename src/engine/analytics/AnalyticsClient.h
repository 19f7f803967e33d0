// The analytics service client: started once with the app's key and channel, then events by name
// (alone, with a text label or with text parameters) and finished-level reports.
//
// Every call writes an `analytics` trace line {"call": "start"|"event"|"finishLevel", "name",
// "label" or "params"} and, when the engine has a data dir, appends the same object with a leading
// "ts" (ISO-8601 local time, to the millisecond) to analytics.jsonl there. The app key and channel
// are never written anywhere.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Json.h"

#include <filesystem>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

namespace engine {

class AnalyticsClient : public EngineSystem {
 public:
  /// Text parameters in the order they were added.
  using Params = std::vector<std::pair<std::string, std::string>>;

  /// The file the events go to, in the data dir.
  static constexpr const char* kFileName = "analytics.jsonl";

  /// The engine's client, added on first use.
  static AnalyticsClient& of(Engine& engine);

  explicit AnalyticsClient(Engine& engine);

  /// Starts the client. `appKey`: 24 lower-case hexadecimal characters; anything else is logged
  /// (without the key) and the client still records locally.
  void start(std::string_view appKey, std::string_view channel);
  void event(std::string_view name);
  void event(std::string_view name, std::string_view label);
  void event(std::string_view name, const Params& params);
  void finishLevel(std::string_view levelName);

  bool started() const { return m_started; }

 private:
  void record(Json fields);

  Engine& m_engine;
  std::filesystem::path m_file;  ///< Empty without a data dir.
  bool m_started = false;
  bool m_warned = false;  ///< A failed write is said once.
};

}  // namespace engine
