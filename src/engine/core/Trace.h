// The run's trace: one JSON object per event, handed to the writer the program attached.
#pragma once

#include "engine/core/Json.h"

#include <functional>
#include <string_view>

namespace engine {


class Trace {
 public:
  using Sink = std::function<void(std::string_view ev, const Json& fields)>;

  void setSink(Sink sink) { m_sink = std::move(sink); }
  bool enabled() const { return static_cast<bool>(m_sink); }
  /// Writes one event; `fields` is an object whose keys follow "t", "f" and "ev" in the line.
  void write(std::string_view ev, const Json& fields) const {
    if (m_sink) {
      m_sink(ev, fields);
    }
  }

 private:
  Sink m_sink;
};

}  // namespace engine
