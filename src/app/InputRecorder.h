// Writes a recording (app/Recording.h) as a windowed run goes: the settings first, then each
// frame's window input and duration as the frame is simulated, flushed frame by frame so that a
// run that ends badly still leaves every frame before the end.
#pragma once

#include "app/Recording.h"

#include <cstdio>
#include <string>

namespace app {

class InputRecorder {
 public:
  /// Opens `path` and writes the settings; false (and `error`) when it cannot be written.
  bool open(const std::string& path, std::uint64_t seed, AdsMode ads, bool autoplay, std::string& error);
  ~InputRecorder();
  InputRecorder() = default;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  bool isOpen() const { return m_file != nullptr; }
  /// Writes the device the window runs on and the quality it starts at, before the first frame.
  void device(const std::string& model, const std::string& name, int quality);
  /// Writes one simulated frame.
  void frame(const RecordedFrame& f);
  /// A write failed; `error()` says why. Nothing more is written after it.
  bool failed() const { return !m_error.empty(); }
  const std::string& error() const { return m_error; }

 private:
  void put(const std::string& text);

  std::FILE* m_file = nullptr;
  std::string m_path;
  std::string m_error;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace app
