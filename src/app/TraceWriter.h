// Writes the trace as JSON Lines: every line an object with "t", "f", "ev" and the event's fields.
#pragma once

#include "engine/core/Json.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

class TraceWriter {
 public:
  /// Opens `target` ("-" for standard output); false (and `error`) when the file cannot be made.
  bool open(const std::string& target, std::string& error);
  ~TraceWriter();

  /// Routes the engine's trace and log lines here.
  void attach(engine::Engine& engine);
  void write(const engine::Engine& engine, std::string_view ev, const engine::Json& fields);
  bool isOpen() const { return m_file != nullptr; }

 private:
  std::FILE* m_file = nullptr;
  bool m_ownsFile = false;
  bool m_writing = false;  ///< Guards against a line that logs while it is written.
};

}  // namespace app
