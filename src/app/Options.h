// The command line of tumbleorb, parsed into plain settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class AdsMode { None, Desktop, Scripted };

/// A window's size in screen pixels.
struct WindowSize {
  int width = 0;
  int height = 0;
};

struct Options {
  std::filesystem::path dataDir;      ///< Empty: $XDG_DATA_HOME/tumbleorb or ~/.local/share/tumbleorb.
  bool headless = false;
  std::filesystem::path script;       ///< Empty: no script.
  std::optional<double> seconds;      ///< Stop after this much game time.
  std::string trace;                  ///< Empty: no trace; "-": standard output.
  std::optional<std::uint64_t> seed;  ///< Unset: 1 headless, random in a window.
  AdsMode ads = AdsMode::Desktop;
  bool adsGiven = false;
  bool autoplay = false;
  std::filesystem::path screenshot;
  std::optional<double> screenshotAt;
  /// Windowed: the rendering quality level to start at (0 low, 1 medium, 2 high); unset picks
  /// by the device (low on a software renderer, else high).
  std::optional<int> quality;
  /// Windowed: the window's size as given with --size WxH; unset leaves it to the window.
  std::optional<WindowSize> windowSize;
  /// Windowed, for measuring: no vsync and no frame-rate cap.
  bool uncapped = false;
  /// Windowed: where to write the run's frame figures (first frame, frame times, peak memory).
  std::filesystem::path frameStats;
  /// Windowed, for measuring: where to write one JSON line per frame shown, with the frame's
  /// time and where it went (simulation phases, drawing, the swap, uploads, counts).
  std::filesystem::path frameLog;
  /// Windowed: where to record the run's input and frame durations, for --replay.
  std::filesystem::path record;
  /// Headless: a recording to play back, frame by frame; it sets the seed, native side and bot.
  std::filesystem::path replay;

  /// The native side in effect: as given, else scripted headless and desktop in a window.
  AdsMode effectiveAds() const { return adsGiven ? ads : (headless ? AdsMode::Scripted : AdsMode::Desktop); }
  std::filesystem::path effectiveDataDir() const;
};

/// The outcome of parsing: options to run with, or an exit code with what to print.
struct ParseResult {
  std::optional<Options> options;
  int exitCode = 0;
  std::string out;  ///< For standard output (help, version).
  std::string err;  ///< One line for standard error.
};

ParseResult parseOptions(const std::vector<std::string>& args);
/// "540x960" as a size; unset for anything else, or a side outside 64..16384 pixels.
std::optional<WindowSize> parseWindowSize(const std::string& text);

}  // namespace app
