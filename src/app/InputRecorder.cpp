// The recording's writer.
#include "app/InputRecorder.h"

#include "engine/core/Printable.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace app {
namespace {

// Turns a windowed run into lines of text: a settings header, then for each simulated frame its
// events followed by its duration. The small helpers format single values; open(), device() and
// frame() build blocks of lines and hand each to put(), which alone writes and flushes. open() has
// to succeed first, since put() does nothing without a file, and the first write error stops all
// later output.
const char* adsName(AdsMode a) { return a == AdsMode::None ? "none" : a == AdsMode::Scripted ? "scripted" : "desktop"; }

/// A key's or button's name as one word: '%' and spaces percent-encoded ("keypad%20enter").
std::string word(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // '%' is encoded too, so a name that itself holds "%20" becomes "%2520" and cannot be mistaken
    // for an encoded space.
    out += c == '%' ? std::string("%25") : c == ' ' ? std::string("%20") : std::string(1, c);
  }
  return out;
}

std::string event(const engine::InputEvent& e) {
  using T = engine::InputEvent::Type;
  switch (e.type) {
    case T::KeyDown: return "key " + word(e.name) + " down\n";
    case T::KeyUp: return "key " + word(e.name) + " up\n";
    case T::PadDown: return "pad " + word(e.name) + " down\n";
    case T::PadUp: return "pad " + word(e.name) + " up\n";
    case T::FocusLost: return "focus lost\n";
    case T::FocusGained: return "focus gained\n";
    // Hexadecimal floats keep the exact value, where rounded decimals could shift it: 0.5 is
    // written as 0x1p-1.
    case T::PointerDown: return fmt::format("down {:a} {:a}\n", e.position.x, e.position.y);
    case T::PointerUp: return fmt::format("up {:a} {:a}\n", e.position.x, e.position.y);
    case T::PointerMove: return fmt::format("move {:a} {:a}\n", e.position.x, e.position.y);
  }
  return {};
}

}  // namespace

bool InputRecorder::open(const std::string& path, std::uint64_t seed, AdsMode ads, bool autoplay, std::string& error) {
  m_path = path;
  m_file = std::fopen(path.c_str(), "wb");
  if (m_file == nullptr) {
    error = engine::printable(path, 200) + ": cannot write the recording (" + std::strerror(errno) + ")";
    return false;
  }
  put(fmt::format("tumbleorb-recording {} {}\nseed {}\nads {}\nautoplay {}\n", Recording::kFormat, TUMBLE_VERSION,
                  seed, adsName(ads), autoplay ? 1 : 0));
  // put() has already flushed the header, so a write error shows here, not at the first frame.
  if (failed()) {
    error = m_error;
    return false;
  }
  return true;
}

InputRecorder::~InputRecorder() {
  if (m_file != nullptr) {
    std::fclose(m_file);
  }
}

void InputRecorder::device(const std::string& model, const std::string& name, int quality) {
  // Line breaks would end the texts early; a device name never needs one.
  auto oneLine = [](std::string s) {
    for (char& c : s) {
      c = c == '\n' || c == '\r' ? ' ' : c;
    }
    return s;
  };
  put("device-model " + oneLine(model) + "\ndevice-name " + oneLine(name) + "\nquality " + std::to_string(quality) +
      "\n");
}

void InputRecorder::frame(const RecordedFrame& f) {
  std::string text;
  // The size is written only when it changes, so a reader has to carry the last one forward.
  if (f.width != m_width || f.height != m_height) {
    m_width = f.width;
    m_height = f.height;
    text += fmt::format("size {} {}\n", f.width, f.height);
  }
  for (const engine::InputEvent& e : f.events) {
    text += event(e);
  }
  text += fmt::format("frame {:a}\n", f.duration);
  put(text);
}

void InputRecorder::put(const std::string& text) {
  if (m_file == nullptr || failed()) {
    return;
  }
  // Cleared so that a stale code from an earlier call is not reported; if it stays 0, the message
  // says "write failed".
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() || std::fflush(m_file) != 0) {
    m_error = engine::printable(m_path, 200) + ": cannot write the recording (" +
              (errno != 0 ? std::strerror(errno) : "write failed") + ")";
  }
}

}  // namespace app
