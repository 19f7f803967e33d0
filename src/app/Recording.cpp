// Reading a recording back, line by line, refusing anything that is not one.
#include "app/Recording.h"

#include "app/InputScript.h"
#include "engine/core/Printable.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {
namespace {

/// A whole word as a double (decimal or hexadecimal floating point).
bool toDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod must use up the whole word, so "0.5s" is refused, while "0x1p-1" gives 0.5. Words such
  // as "inf" and "nan", and values too large for a double, fail the isfinite test.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

/// A whole decimal word in lo..hi.
bool toInt(const std::string& s, int lo, int hi, int& out) { return InputScript::parseInt(s, out) && out >= lo && out <= hi; }

/// A name written as one word (InputRecorder): %20 and %25 back to a space and '%'.
bool unword(const std::string& w, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] != '%') {
      out += w[i];
    } else if (w.compare(i, 3, "%20") == 0) {
      // Two steps here and one from the loop pass the three characters of the escape:
      // "left%20shift" becomes "left shift".
      out += ' ', i += 2;
    } else if (w.compare(i, 3, "%25") == 0) {
      out += '%', i += 2;
    } else {
      // A percent sign outside the two known escapes makes the whole name invalid.
      return false;
    }
  }
  // The limit counts the decoded name, so an escape counts as one character.
  return !out.empty() && out.size() <= 64;
}

}  // namespace

// Settings go straight into the recording, while input and size gather in `pending` until a frame
// line closes them. The first bad line ends the parse, and no partial recording is returned.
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
    const std::vector<std::string> w = InputScript::words(raw);
    if (lineNo == 1) {
      // The header must be on the very first line, so a blank line before it is refused. Only the
      // first two words are compared; the game version after them does not matter.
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
      // The text starts after the key and one separator: for "device-name vm" that is position 12.
      // A key with nothing after it gives an empty text.
      const std::string rest = raw.size() > k.size() + 1 ? raw.substr(k.size() + 1) : std::string();
      (k == "device-model" ? r.deviceModel : r.deviceName) = rest;
      continue;
    }
    // Each branch also tests the word count, so a known key with too few or too many words ends as
    // an unknown line.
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
      if (!toInt(w[1], 0, 16, r.quality)) {
        return fail("bad quality");
      }
    } else if (k == "size" && w.size() == 3) {
      // The size is kept in `pending` and holds for later frames until another size line changes
      // it.
      if (!toInt(w[1], 1, 1 << 16, pending.width) || !toInt(w[2], 1, 1 << 16, pending.height)) {
        return fail("bad size");
      }
    } else if ((k == "down" || k == "up" || k == "move") && w.size() == 3) {
      double x = 0.0;
      double y = 0.0;
      if (!toDouble(w[1], x) || !toDouble(w[2], y)) {
        return fail("bad position");
      }
      using T = engine::InputEvent::Type;
      engine::InputEvent e;
      e.type = k == "down" ? T::PointerDown : k == "up" ? T::PointerUp : T::PointerMove;
      // A float written exactly in hexadecimal passes through the double and comes back unchanged.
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
      // The frame is copied, then only the events are cleared. After one "size 540 960", three
      // frame lines give three frames of 540 by 960, each with its own events. Events after the
      // last frame line join no frame.
      r.frames.push_back(pending);
      pending.events.clear();
    } else {
      return fail("unknown line '" + engine::printable(raw, 40) + "'");
    }
  }
  // With empty text the loop body does not run, so the header check has not happened and the case
  // needs its own refusal.
  if (lineNo == 0) {
    return fail("empty; not a tumbleorb recording");
  }
  return r;
}

std::optional<Recording> Recording::load(const std::filesystem::path& path, std::string& error) {
  // On failure readWhole has already set `error`, so it is passed on as it is.
  const auto text = InputScript::readWhole(path, kMaxBytes, "recording", "a recording", error);
  if (!text) {
    return std::nullopt;
  }
  return parse(*text, path.string(), error);
}

}  // namespace app
