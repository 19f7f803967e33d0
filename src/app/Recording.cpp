// Reading a recording back, line by line, refusing anything that is not one.
#include "app/Recording.h"

#include "engine/core/Printable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    out.push_back(w);
  }
  return out;
}

/// A whole word as a double (decimal or hexadecimal floating point).
bool toDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool toInt(const std::string& s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end == s.c_str() + s.size() && errno == 0 && out >= lo && out <= hi;
}

/// A name written as one word (InputRecorder): %20 and %25 back to a space and '%'.
bool unword(const std::string& w, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] != '%') {
      out += w[i];
    } else if (w.compare(i, 3, "%20") == 0) {
      out += ' ', i += 2;
    } else if (w.compare(i, 3, "%25") == 0) {
      out += '%', i += 2;
    } else {
      return false;
    }
  }
  return !out.empty() && out.size() <= 64;
}

}  // namespace

std::optional<Recording> Recording::parse(const std::string& text, const std::string& name, std::string& error) {
  Recording r;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  RecordedFrame pending;
  auto fail = [&](const std::string& what) {
    error = engine::printable(name, 200) + ":" + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::vector<std::string> w = words(raw);
    if (lineNo == 1) {
      if (w.size() < 2 || w[0] != "tumbleorb-recording" || w[1] != std::to_string(kFormat)) {
        return fail("not a tumbleorb recording (of format " + std::to_string(kFormat) + ")");
      }
      continue;
    }
    if (w.empty()) {
      continue;
    }
    const std::string& k = w[0];
    // The device's texts are the rest of their line, spaces and all.
    if (k == "device-model" || k == "device-name") {
      const std::string rest = raw.size() > k.size() + 1 ? raw.substr(k.size() + 1) : std::string();
      (k == "device-model" ? r.deviceModel : r.deviceName) = rest;
      continue;
    }
    if (k == "seed" && w.size() == 2) {
      char* end = nullptr;
      r.seed = std::strtoull(w[1].c_str(), &end, 10);
      if (end != w[1].c_str() + w[1].size()) {
        return fail("bad seed");
      }
    } else if (k == "ads" && w.size() == 2 && (w[1] == "none" || w[1] == "desktop" || w[1] == "scripted")) {
      r.ads = w[1] == "none" ? AdsMode::None : w[1] == "scripted" ? AdsMode::Scripted : AdsMode::Desktop;
    } else if (k == "autoplay" && w.size() == 2 && (w[1] == "0" || w[1] == "1")) {
      r.autoplay = w[1] == "1";
    } else if (k == "quality" && w.size() == 2) {
      long long q = 0;
      if (!toInt(w[1], 0, 16, q)) {
        return fail("bad quality");
      }
      r.quality = static_cast<int>(q);
    } else if (k == "size" && w.size() == 3) {
      long long width = 0;
      long long height = 0;
      if (!toInt(w[1], 1, 1 << 16, width) || !toInt(w[2], 1, 1 << 16, height)) {
        return fail("bad size");
      }
      pending.width = static_cast<int>(width);
      pending.height = static_cast<int>(height);
    } else if ((k == "down" || k == "up" || k == "move") && w.size() == 3) {
      double x = 0.0;
      double y = 0.0;
      if (!toDouble(w[1], x) || !toDouble(w[2], y)) {
        return fail("bad position");
      }
      using T = engine::InputEvent::Type;
      engine::InputEvent e;
      e.type = k == "down" ? T::PointerDown : k == "up" ? T::PointerUp : T::PointerMove;
      e.position = {static_cast<float>(x), static_cast<float>(y)};
      pending.events.push_back(std::move(e));
    } else if ((k == "key" || k == "pad") && w.size() == 3 && (w[2] == "down" || w[2] == "up")) {
      std::string button;
      if (!unword(w[1], button)) {
        return fail("bad " + k + " name");
      }
      using T = engine::InputEvent::Type;
      engine::InputEvent e;
      e.type = k == "key" ? (w[2] == "down" ? T::KeyDown : T::KeyUp) : (w[2] == "down" ? T::PadDown : T::PadUp);
      e.name = std::move(button);
      pending.events.push_back(std::move(e));
    } else if (k == "focus" && w.size() == 2 && (w[1] == "lost" || w[1] == "gained")) {
      engine::InputEvent e;
      e.type = w[1] == "lost" ? engine::InputEvent::Type::FocusLost : engine::InputEvent::Type::FocusGained;
      pending.events.push_back(std::move(e));
    } else if (k == "frame" && w.size() == 2) {
      if (!toDouble(w[1], pending.duration) || pending.duration < 0.0) {
        return fail("bad frame duration");
      }
      r.frames.push_back(pending);
      pending.events.clear();
    } else {
      return fail("unknown line '" + engine::printable(raw, 40) + "'");
    }
  }
  if (lineNo == 0) {
    return fail("empty; not a tumbleorb recording");
  }
  return r;
}

std::optional<Recording> Recording::load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = engine::printable(path.string(), 200) + ": cannot read the recording";
    return std::nullopt;
  }
  std::string text;
  char piece[1 << 16];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
      error = engine::printable(path.string(), 200) + ": longer than " + std::to_string(kMaxBytes >> 20) +
              " MB; not a recording";
      return std::nullopt;
    }
  }
  return parse(text, path.string(), error);
}

}  // namespace app
