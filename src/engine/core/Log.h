// The engine log: leveled lines sent to every attached sink (standard error, the trace, a file).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

std::string_view toString(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// Adds a sink; every later line reaches it. Returns an id for removeSink().
  int addSink(Sink sink);
  void removeSink(int id);

  /// Lines below this level are dropped before they reach any sink.
  void setMinLevel(LogLevel level) { m_minLevel = level; }

  void write(LogLevel level, std::string_view text);

  template <class... Args>
  void debug(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  void info(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  void warn(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  void error(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

 private:
  struct Entry {
    int id = 0;
    Sink sink;
  };
  std::vector<Entry> m_sinks;
  int m_nextId = 1;
  LogLevel m_minLevel = LogLevel::Debug;
};

}  // namespace engine
