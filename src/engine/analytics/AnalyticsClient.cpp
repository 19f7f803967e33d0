// Analytics events into the trace and the data dir's analytics.jsonl.
#include "engine/analytics/AnalyticsClient.h"

#include "engine/core/Engine.h"
#include "engine/store/StoreServices.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {
namespace {

/// "2026-12-22T19:56:00.123": ISO-8601 local time without an offset.
std::string isoLocal(LocalTime t) {
  using namespace std::chrono;
  // floor() rounds to the earlier day even for times before 1970, so the time of day left over is
  // never negative.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> tod{floor<milliseconds>(t - day)};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                static_cast<int>(tod.seconds().count()), static_cast<int>(tod.subseconds().count()));
  return buf;
}

// Exactly 24 characters, digits or lowercase a to f; an uppercase letter fails the test.
bool isAppKey(std::string_view key) {
  return key.size() == 24 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

AnalyticsClient& AnalyticsClient::of(Engine& engine) {
  if (AnalyticsClient* existing = engine.system<AnalyticsClient>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<AnalyticsClient>(engine));
}

AnalyticsClient::AnalyticsClient(Engine& engine) : m_engine(engine) {
  // Without a data directory m_file stays empty, which record() takes as trace only.
  if (!engine.config().dataDir.empty()) {
    m_file = engine.config().dataDir / kFileName;
  }
}

void AnalyticsClient::start(std::string_view appKey, std::string_view channel) {
  // A bad key or an empty channel is only logged; the start is still recorded.
  if (!isAppKey(appKey)) {
    m_engine.log().info("analytics: no valid app key is set; events are recorded locally only");
  }
  if (channel.empty()) {
    m_engine.log().info("analytics: no channel id is set");
  }
  m_started = true;
  record(Json{{"call", "start"}});
}

void AnalyticsClient::event(std::string_view name) { record(Json{{"call", "event"}, {"name", name}}); }

void AnalyticsClient::event(std::string_view name, std::string_view label) {
  record(Json{{"call", "event"}, {"name", name}, {"label", label}});
}

void AnalyticsClient::event(std::string_view name, const Params& params) {
  Json p = Json::object();
  for (const auto& [k, v] : params) {
    p[k] = v;
  }
  record(Json{{"call", "event"}, {"name", name}, {"params", std::move(p)}});
}

void AnalyticsClient::finishLevel(std::string_view levelName) {
  record(Json{{"call", "finishLevel"}, {"name", levelName}});
}

void AnalyticsClient::record(Json fields) {
  // The trace gets the fields without a time; "ts" is added only to the line for the file.
  m_engine.trace().write("analytics", fields);
  if (m_file.empty()) {
    return;
  }
  Json line{{"ts", isoLocal(StoreServices::of(m_engine).clock().now())}};
  line.update(fields);
  // Opened in append mode for each event, so earlier lines are kept and the file is closed again
  // on return.
  std::ofstream out(m_file, std::ios::app);
  out << line.dump() << '\n';
  // Pushes the buffered line out now, so that a failed write shows in the stream state tested
  // next. Otherwise it would surface only when the stream closes, after the test.
  out.flush();
  // Warns once per client; later events still try to write, so the file can pick up again.
  if (!out && !m_warned) {
    m_warned = true;
    m_engine.log().warn("analytics: cannot write {}; events are not kept", m_file.string());
  }
}

}  // namespace engine
