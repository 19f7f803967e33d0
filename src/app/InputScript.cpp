// The input script's grammar, checked line by line.
#include "app/InputScript.h"

#include "engine/core/Printable.h"
#include "engine/platform/KeyNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace app {
namespace {

/// A plain decimal: an optional minus, digits with an optional point, an optional exponent. The
/// shape is checked here and the value read with strtod (the program never sets a C locale, so
/// its decimal point is a point): every build reads a script the same way.
bool parseNumber(const std::string& s, double& out) {
  // Only a minus is skipped here: "+1" finds no digits and fails the mantissa check.
  std::size_t i = s.empty() || s[0] != '-' ? 0 : 1;
  const auto digits = [&s, &i] {
    const std::size_t from = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0) {
      ++i;
    }
    return i - from;
  };
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
  // "-" fail.
  std::size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) {
    return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      ++i;
    }
    if (digits() == 0) {
      return false;
    }
  }
  // Leftover characters refuse the word, which keeps out forms strtod would accept: "0x10" stops
  // at the 'x' here, though strtod could read it as 16.
  if (i != s.size()) {
    return false;
  }
  out = std::strtod(s.c_str(), nullptr);
  // A well-formed number can still overflow: "1e999" reads as infinity and is refused.
  return std::isfinite(out);
}

const std::set<std::string>& numberCallbacks() {
  static const std::set<std::string> k{"onAdRewarded", "onAdDontRewarded", "onAdLoadWithPos"};
  return k;
}

}  // namespace

// Stops at the first bad line and returns nothing, with "name:line: reason" in `error`; a script
// is never returned half read. Commands keep the order of the text and their times never decrease,
// so a caller can walk them front to back. An empty text gives a valid script without commands.
std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& name, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  double last = 0.0;
  // Words of the script quoted in a message are escaped and shortened: one short line.
  auto quote = [](const std::string& word) { return "'" + engine::printable(word, 40) + "'"; };
  while (std::getline(in, raw)) {
    ++lineNo;
    auto fail = [&](const std::string& what) {
      error = engine::printable(name, 200) + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    // Measured before the comment is cut off, so a long comment counts towards the limit too.
    if (raw.size() > kMaxLine) {
      return fail("line longer than " + std::to_string(kMaxLine) + " characters");
    }
    // Everything from the first '#' goes, even inside the text of a callback. A line left blank is
    // skipped below but has been counted, so messages still name the right line.
    if (const auto hash = raw.find('#'); hash != std::string::npos) {
      raw.resize(hash);
    }
    const std::vector<std::string> w = InputScript::words(raw);
    if (w.empty()) {
      continue;
    }
    if (w[0] != "at") {
      return fail("expected 'at SECONDS COMMAND', got " + quote(w[0]));
    }
    // Ensures that w[1] and w[2] exist and that the unsigned `argc` below cannot wrap around.
    if (w.size() < 3) {
      return fail("expected 'at SECONDS COMMAND'");
    }
    ScriptCommand c;
    c.line = lineNo;
    if (!parseNumber(w[1], c.at) || c.at < 0.0) {
      return fail(quote(w[1]) + " is not a time in seconds");
    }
    if (c.at > kMaxTime) {
      return fail("time " + w[1] + " is past the latest a script may name (" + fmt::format("{:g}", kMaxTime) +
                  " s)");
    }
    // Equal times are allowed, so several commands can share one moment: after 1.5 another 1.5
    // passes, 1.4 does not.
    if (c.at < last) {
      return fail("time " + w[1] + " goes back (the previous command is at " + fmt::format("{}", last) + ")");
    }
    last = c.at;
    const std::string& cmd = w[2];
    const std::size_t argc = w.size() - 3;
    auto noArgs = [&](ScriptCommand::Kind k) -> bool {
      c.kind = k;
      return argc == 0;
    };
    if (cmd == "press" || cmd == "release" || cmd == "dump" || cmd == "quit") {
      const auto kind = cmd == "press"     ? ScriptCommand::Kind::Press
                        : cmd == "release" ? ScriptCommand::Kind::Release
                        : cmd == "dump"    ? ScriptCommand::Kind::Dump
                                           : ScriptCommand::Kind::Quit;
      if (!noArgs(kind)) {
        return fail(quote(cmd) + " takes no arguments");
      }
    } else if (cmd == "key") {
      // The count is tested first because w[4] exists only with two arguments.
      if (argc != 2 || (w[4] != "down" && w[4] != "up")) {
        return fail("expected 'key NAME down' or 'key NAME up'");
      }
      // A script's words are split at spaces: a name of several words joins them with '_'.
      c.name = w[3];
      // Done before the lookup, so "keypad_enter" is checked and stored as "keypad enter", while
      // an error quotes the word as it was typed.
      std::replace(c.name.begin(), c.name.end(), '_', ' ');
      if (!engine::KeyNames::isKey(c.name)) {
        return fail(quote(w[3]) + " is not a key (SDL's name in lower case, '_' for a space: return, escape, left, keypad_enter)");
      }
      c.kind = w[4] == "down" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
    } else if (cmd == "pad") {
      if (argc != 2 || (w[4] != "down" && w[4] != "up")) {
        return fail("expected 'pad BUTTON down' or 'pad BUTTON up'");
      }
      if (!engine::KeyNames::isPadButton(w[3])) {
        return fail(quote(w[3]) + " is not a gamepad button (a, b, x, y, back, guide, start, leftstick, rightstick, "
                    "leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, ...)");
      }
      c.kind = w[4] == "down" ? ScriptCommand::Kind::PadDown : ScriptCommand::Kind::PadUp;
      c.name = w[3];
    } else if (cmd == "window") {
      if (argc != 1 || (w[3] != "focus-lost" && w[3] != "focus-gained")) {
        return fail("expected 'window focus-lost' or 'window focus-gained'");
      }
      c.kind = w[3] == "focus-lost" ? ScriptCommand::Kind::FocusLost : ScriptCommand::Kind::FocusGained;
    } else if (cmd == "click") {
      // Splits at the first point, so "a.b.c" gives screen "a" and control "b.c"; a point at
      // either end would leave one half empty and is refused.
      const auto dot = argc == 1 ? w[3].find('.') : std::string::npos;
      if (dot == std::string::npos || dot == 0 || dot + 1 == w[3].size()) {
        return fail("expected 'click SCREEN.NAME'");
      }
      c.kind = ScriptCommand::Kind::Click;
      c.screen = w[3].substr(0, dot);
      c.control = w[3].substr(dot + 1);
    } else if (cmd == "ads") {
      if (argc < 1 || w[3] != "loaded") {
        return fail("expected 'ads loaded ID...'");
      }
      c.kind = ScriptCommand::Kind::AdsLoaded;
      // "ads loaded" with no ids is valid and leaves the list empty; repeated ids are kept, in the
      // order given.
      for (std::size_t i = 4; i < w.size(); ++i) {
        int id = 0;
        if (!parseInt(w[i], id)) {
          return fail(quote(w[i]) + " is not a placement id");
        }
        c.placements.push_back(id);
      }
    } else if (cmd == "callback") {
      if (argc < 1) {
        return fail("expected 'callback METHOD [ARG]'");
      }
      c.kind = ScriptCommand::Kind::Callback;
      c.method = w[3];
      if (numberCallbacks().count(c.method) > 0) {
        int id = 0;
        // The id is parsed only to check it; the command carries the word itself as text.
        if (argc != 2 || !parseInt(w[4], id)) {
          return fail(quote(c.method) + " takes one placement id");
        }
        c.argument = w[4];
      } else if (c.method == "onAdFail") {
        if (argc < 2) {
          return fail("'onAdFail' takes a text");
        }
        // The text was split into words, so it is joined again with single spaces: runs of spaces
        // or tabs in the script shrink to one.
        for (std::size_t i = 4; i < w.size(); ++i) {
          c.argument += (i > 4 ? " " : "") + w[i];
        }
      } else if (c.method == "ShareSuc" || c.method == "ShareFail") {
        if (argc != 1) {
          return fail(quote(c.method) + " takes no arguments");
        }
      } else {
        return fail("unknown callback " + quote(c.method) +
                    " (onAdRewarded, onAdDontRewarded, onAdLoadWithPos, onAdFail, ShareSuc, ShareFail)");
      }
    } else {
      return fail("unknown command " + quote(cmd) + " (press, release, key, pad, window, click, ads, callback, dump, quit)");
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

std::vector<std::string> InputScript::words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  // Splits at any whitespace, so tabs separate words as well and the '\r' of a Windows line ending
  // disappears.
  while (in >> w) {
    out.push_back(w);
  }
  return out;
}

// True only if the whole word is a decimal integer that fits an int: "12x" leaves characters over,
// "+5" is not accepted by from_chars, and "99999999999" is out of range. `out` may be changed even
// when the answer is false, as with "12x", so use it only on true.
bool InputScript::parseInt(const std::string& word, int& out) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && p == end;
}

std::optional<std::string> InputScript::readWhole(const std::filesystem::path& path, std::size_t maxBytes,
                                                  const std::string& noun, const std::string& kind,
                                                  std::string& error) {
  const std::string shown = engine::printable(path.string(), 200);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = shown + ": cannot read the " + noun;
    return std::nullopt;
  }
  std::string text;
  char piece[1 << 16];
  // The last, short piece makes read() fail but still has a count, so the count is tested too; the
  // next read then yields 0 and ends the loop.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    // Checked after each piece, so an oversized file is given up at most one piece (64 KB) past
    // the limit instead of being loaded whole.
    if (text.size() > maxBytes) {
      error = shown + ": longer than " + std::to_string(maxBytes >> 20) + " MB; not " + kind;
      return std::nullopt;
    }
  }
  // The loop ends the same way at the end of the file and on a read error; only bad() tells them
  // apart, so a partly read file is not returned as whole.
  if (in.bad()) {
    error = shown + ": cannot read the " + noun;
    return std::nullopt;
  }
  return text;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& path, std::string& error) {
  const auto text = readWhole(path, kMaxBytes, "script", "an input script", error);
  if (!text) {
    return std::nullopt;
  }
  // The path doubles as the script's name, so a message about a bad line starts with the file it
  // came from.
  return parse(*text, path.string(), error);
}

}  // namespace app
