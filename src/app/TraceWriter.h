// Writes the trace as JSON Lines: every line an object with "t", "f", "ev" and the event's fields.
// Each line reaches the file as it is written, so a run killed at any moment leaves whole lines.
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
  /// A line could not be written (a full disk, a closed pipe); `error()` says why. Nothing more
  /// is written after the first failure.
  bool failed() const { return !m_error.empty(); }
  const std::string& error() const { return m_error; }

 private:
  std::FILE* m_file = nullptr;
  bool m_ownsFile = false;
  bool m_writing = false;  ///< Guards against a line that logs while it is written.
  std::string m_target;    ///< The file's name, for the error.
  std::string m_error;
};

}  // namespace app
