// The trace file and the line format.
#include "app/TraceWriter.h"

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace app {

// Turns engine events and log messages into single-line JSON objects and pushes each one out at
// once. A target is opened first, then attach() routes the engine's two streams into write(). The
// first failed write is remembered and silences all later ones, and the destructor closes only a
// file opened here, never standard output.
bool TraceWriter::open(const std::string& target, std::string& error) {
  if (target == "-") {
    m_target = "standard output";
    m_file = stdout;
    return true;
  }
  m_target = target;
  m_file = std::fopen(target.c_str(), "wb");
  if (m_file == nullptr) {
    error = engine::printable(target, 200) + ": cannot write the trace (" + std::strerror(errno) + ")";
    return false;
  }
  m_ownsFile = true;
  return true;
}

TraceWriter::~TraceWriter() {
  if (m_file != nullptr) {
    std::fflush(m_file);
    if (m_ownsFile) {
      std::fclose(m_file);
    }
  }
}

void TraceWriter::attach(engine::Engine& engine) {
  // Both sinks capture this writer and the engine by reference, so the two must outlive any event
  // or log message sent through them.
  engine.trace().setSink([this, &engine](std::string_view ev, const engine::Json& fields) { write(engine, ev, fields); });
  engine.log().addSink([this, &engine](engine::LogLevel level, std::string_view text) {
    write(engine, "log", engine::Json{{"level", engine::toString(level)}, {"text", text}});
  });
}

void TraceWriter::write(const engine::Engine& engine, std::string_view ev, const engine::Json& fields) {
  if (m_file == nullptr || m_writing || failed()) {
    return;
  }
  m_writing = true;
  // Microseconds are plenty and keep sums of 1/60 s readable (60.0, not 59.999999999997875).
  const double t = std::round(engine.time().timeAsDouble() * 1e6) / 1e6;
  engine::Json line{{"t", t}, {"f", engine.time().frameCount()}, {"ev", ev}};
  // Event fields are copied after the standard ones, so a field named "t", "f" or "ev" replaces
  // the standard value.
  for (const auto& [key, value] : fields.items()) {
    line[key] = value;
  }
  // Invalid UTF-8 is replaced rather than thrown on; an exception here would leave m_writing set
  // and block every later line.
  const std::string text = line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n";
  // One line, then out of the process: a kill can cut the run short but never a line.
  errno = 0;
  // fwrite may only fill the buffer, so a full disk can first show at the flush.
  if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() || std::fflush(m_file) != 0) {
    m_error = engine::printable(m_target, 200) + ": cannot write the trace (" +
              (errno != 0 ? std::strerror(errno) : "write failed") + ")";
  }
  m_writing = false;
}

}  // namespace app
