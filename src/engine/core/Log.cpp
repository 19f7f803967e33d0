// The engine log's fan-out to its sinks.
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

int Log::addSink(Sink sink) {
  const int id = m_nextId++;
  m_sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::removeSink(int id) {
  std::erase_if(m_sinks, [id](const Entry& e) { return e.id == id; });
}

void Log::write(LogLevel level, std::string_view text) {
  if (level < m_minLevel) {
    return;
  }
  // A sink may log in turn; iterate over a copy so adding sinks from a sink is safe.
  const auto sinks = m_sinks;
  for (const auto& e : sinks) {
    e.sink(level, text);
  }
}

}  // namespace engine
