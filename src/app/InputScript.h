// Input scripts: one timed command a line, read and checked whole before a run starts.
//
//   at 0.5 press                   pointer down on the play field, through the interface events
//   at 1.2 release                 primary pointer released
//   at 2.0 key space down          any key by its SDL name, lower case: key return up, key left down
//   at 2.1 pad a down              a gamepad button by SDL's name: a, b, x, y, back, start, dpup, ...
//   at 2.2 window focus-lost       (and: window focus-gained) what a minimise or a switch of window does
//   at 3.0 click GameOver.restart  a control, by SCREEN.NAME; a hidden one is not clickable
//   at 3.5 ads loaded 11 21        scripted native side: placements that answer "loaded" from now
//   at 4.0 callback onAdRewarded 21   a native callback: onAdRewarded N, onAdDontRewarded N,
//                                     onAdLoadWithPos N, onAdFail TEXT, ShareSuc, ShareFail
//   at 5.0 dump                    a state line in the trace
//   at 9.0 quit
// `#` starts a comment; times are seconds since the run started and never go back. They are the
// game's time, except that the game's time stands still while the window has no focus.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
  enum class Kind { Press, Release, KeyDown, KeyUp, PadDown, PadUp, FocusLost, FocusGained, Click, AdsLoaded, Callback, Dump, Quit };
  double at = 0.0;
  Kind kind = Kind::Dump;
  int line = 0;
  std::string name;               ///< KeyDown, KeyUp: the key; PadDown, PadUp: the button.
  std::string screen;             ///< Click: the screen's object name.
  std::string control;            ///< Click: the control's object name.
  std::vector<int> placements;    ///< AdsLoaded.
  std::string method;             ///< Callback.
  std::string argument;           ///< Callback: the number or text, empty for none.
};

struct InputScript {
  /// The latest time a script (or --seconds) may name: about 115 days of game time.
  static constexpr double kMaxTime = 1e7;
  /// Longest script file and longest line read; anything longer is refused, not read on.
  static constexpr std::size_t kMaxBytes = 64u << 20;
  static constexpr std::size_t kMaxLine = 1024;

  std::vector<ScriptCommand> commands;

  /// Parses `text`; on the first bad line answers nothing and sets `error` to
  /// "FILE:LINE: what is wrong", with `name` as FILE.
  static std::optional<InputScript> parse(const std::string& text, const std::string& name, std::string& error);
  /// Reads and parses a file; a file that cannot be read, or is longer than kMaxBytes, is an
  /// error naming it.
  static std::optional<InputScript> load(const std::filesystem::path& path, std::string& error);

  // The reading that every line-based file of the game shares (scripts and recordings).

  /// The words of a line, split at white space.
  static std::vector<std::string> words(const std::string& line);
  /// A whole word as a decimal int (an optional minus and digits, nothing else).
  static bool parseInt(const std::string& word, int& out);
  /// The whole of a file of at most `maxBytes`, read in pieces so that an endless source (a
  /// device, a pipe) is refused at the limit instead of filling memory. Fails with
  /// "PATH: cannot read the NOUN" or "PATH: longer than N MB; not KIND" (noun "script", kind
  /// "an input script").
  static std::optional<std::string> readWhole(const std::filesystem::path& path, std::size_t maxBytes,
                                              const std::string& noun, const std::string& kind,
                                              std::string& error);
};

}  // namespace app
