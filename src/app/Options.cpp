// Command-line parsing with CLI11; every misuse ends in exit code 2 and one line naming the fault.
#include "app/Options.h"

#include "app/InputScript.h"
#include "engine/core/Printable.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

// Turns the command line into an Options value, or into an exit code with text to print. CLI11
// checks each value by itself as it parses; values whose presence matters land in locals first and
// are copied only when their option was given. Checks across options come last, and the first
// conflict found ends the parse. The data directory is worked out separately, on request, from the
// option and then the environment.
std::filesystem::path Options::effectiveDataDir() const {
  if (!dataDir.empty()) {
    return dataDir;
  }
  // A variable that is set but empty counts as unset. XDG_DATA_HOME=/x gives /x/tumbleorb.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "tumbleorb";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "tumbleorb";
  }
  // The last resort is relative, so it depends on the working directory.
  return std::filesystem::path(".tumbleorb");
}

// Splits at the first x of either case and reads a number on each side. The --size check and the
// final assignment both use this, so they accept the same texts.
std::optional<WindowSize> parseWindowSize(const std::string& text) {
  // Small enough to stay a usable window, large enough for any screen; beyond that the GL
  // surface would fail to allocate.
  constexpr int kSmallest = 64;
  constexpr int kLargest = 16384;
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) {
    return std::nullopt;
  }
  WindowSize size;
  const char* end = text.data() + text.size();
  const auto w = std::from_chars(text.data(), text.data() + x, size.width);
  const auto h = std::from_chars(text.data() + x + 1, end, size.height);
  // Each number must fill its side completely: in "540x960" the first stops at the x and the
  // second at the end. "540x960px" fails because the second stops at the p, and "x960" because its
  // first side is empty.
  if (w.ec != std::errc{} || w.ptr != text.data() + x || h.ec != std::errc{} || h.ptr != end || x == 0) {
    return std::nullopt;
  }
  if (size.width < kSmallest || size.height < kSmallest || size.width > kLargest || size.height > kLargest) {
    return std::nullopt;
  }
  return size;
}

namespace {

/// A number of seconds of game time: finite, not negative, and no later than a script may go.
const CLI::Validator& gameSeconds() {
  // Built once, on the first call, and shared by --seconds and --at.
  static const CLI::Validator k(
      [](std::string& text) -> std::string {
        double v = 0.0;
        // The isfinite test is needed for NaN, which would pass both range comparisons.
        if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v < 0.0 ||
            v > InputScript::kMaxTime) {
          // Quoted raw and short; the whole message is escaped once it is complete.
          const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
          return "'" + shown + "' is not a number of seconds from 0 to " + fmt::format("{:g}", InputScript::kMaxTime);
        }
        // An empty string tells CLI11 that the value is valid; other text becomes the error
        // message.
        return {};
      },
      "SECONDS");
  return k;
}

}  // namespace

// Help and version answer with exit code 0 and text in `out`, misuse with code 2 and text in
// `err`. In both cases `options` stays unset, so a caller must test it before starting a run.
ParseResult parseOptions(const std::vector<std::string>& args) {
  CLI::App cli{"Tumble Orb: a ball drives down a spinning column of rings. Hold to smash, release before walls.",
               "tumbleorb"};
  Options o;
  std::string ads;
  double seconds = 0.0;
  std::uint64_t seed = 0;
  double at = 0.0;
  cli.set_version_flag("--version", std::string("tumbleorb ") + TUMBLE_VERSION);
  cli.add_option("--data-dir", o.dataDir, "Where the store and the analytics log live");
  cli.add_flag("--headless", o.headless, "No window and no sound device; fixed 1/60 s frames");
  cli.add_option("--script", o.script, "Play an input script; with --headless the run ends after its last command")
      ->check(CLI::ExistingFile);
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
                         ->check(gameSeconds());
  cli.add_option("--trace", o.trace, "Write the trace as JSON Lines to FILE ('-' for standard output)");
  auto* seedOpt = cli.add_option("--seed", seed, "Random seed (default 1 headless, random in a window)");
  auto* adsOpt = cli.add_option("--ads", ads, "The native side: none, desktop or scripted")
                     ->check(CLI::IsMember({"none", "desktop", "scripted"}));
  cli.add_flag("--autoplay", o.autoplay, "A bot plays: drives when the way is clear, releases before walls");
  auto* shotOpt = cli.add_option("--screenshot", o.screenshot, "Windowed: write a PNG of the frame at --at S, then exit");
  auto* atOpt = cli.add_option("--at", at, "Seconds of game time for --screenshot")->check(gameSeconds());
  std::string quality;
  auto* qualityOpt = cli.add_option("--quality", quality, "Windowed: rendering quality low, medium or high (default: by the device)")
                         ->check(CLI::IsMember({"low", "medium", "high"}));
  std::string size;
  auto* sizeOpt = cli.add_option("--size", size, "Windowed: the window's size in pixels, as WxH (e.g. 540x960)")
                      ->check(CLI::Validator(
                          [](std::string& v) {
                            // The validator only accepts or refuses the text; the size itself is
                            // parsed again once parsing has succeeded.
                            return parseWindowSize(v) ? std::string{}
                                                      : "--size wants WIDTHxHEIGHT, each 64 to 16384 pixels: " + v;
                          },
                          "WxH"));
  cli.add_flag("--uncapped", o.uncapped, "Windowed, for measuring: no vsync and no 60 fps cap");
  cli.add_option("--frame-stats", o.frameStats,
                 "Windowed: write the run's frame figures (first frame, frame times, peak memory) as JSON to FILE");
  cli.add_option("--frame-log", o.frameLog,
                 "Windowed, for measuring: write each frame's time and where it went, one JSON line a frame, to FILE");
  cli.add_option("--record", o.record, "Windowed: record the run's input and frame durations to FILE, for --replay");
  cli.add_option("--replay", o.replay, "Headless: play a recording back frame by frame (its seed, native side and bot)")
      ->check(CLI::ExistingFile);
  // Required in both directions: a screenshot without a time and a time without a screenshot are
  // each an error.
  shotOpt->needs(atOpt);
  atOpt->needs(shotOpt);

  // CLI11 takes the arguments of its vector overload from the back, so they are handed over in
  // reverse. In the original order, an option's value would be met before its name.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  ParseResult result;
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.out = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.out = std::string("tumbleorb ") + TUMBLE_VERSION + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    // Cut at the first line break, since `err` promises a single line.
    if (const auto nl = what.find('\n'); nl != std::string::npos) {
      what.resize(nl);
    }
    result.exitCode = 2;
    // The message quotes what was typed: escaped and shortened, so it stays one short line.
    result.err = "tumbleorb: " + engine::printable(what, 200) + " (see --help)";
    return result;
  }
  // The count tells a given option from a default: --seconds 0 sets a limit of 0, while leaving it
  // out sets none.
  if (secondsOpt->count() > 0) {
    o.seconds = seconds;
  }
  if (seedOpt->count() > 0) {
    o.seed = seed;
  }
  if (adsOpt->count() > 0) {
    o.adsGiven = true;
    // The validator has already limited the word to three values, so the last branch can only mean
    // desktop. `adsGiven` keeps effectiveAds from picking by window mode instead.
    o.ads = ads == "none" ? AdsMode::None : ads == "scripted" ? AdsMode::Scripted : AdsMode::Desktop;
  }
  if (atOpt->count() > 0) {
    o.screenshotAt = at;
  }
  if (qualityOpt->count() > 0) {
    // Levels rise with quality: low is 0, medium 1 and high 2.
    o.quality = quality == "low" ? 0 : quality == "medium" ? 1 : 2;
  }
  if (sizeOpt->count() > 0) {
    o.windowSize = parseWindowSize(size);
  }
  // Fills in the code and message and returns a copy of `result`. Its options are still unset
  // here, so a refused combination cannot be run by mistake.
  auto fail = [&](const std::string& msg) {
    result.exitCode = 2;
    result.err = "tumbleorb: " + msg;
    return result;
  };
  if (o.headless && !o.screenshot.empty()) {
    return fail("--screenshot needs a window; drop --headless");
  }
  if (o.headless && o.windowSize) {
    return fail("--size sets the window's size; drop --headless");
  }
  if (o.headless && (o.uncapped || !o.frameStats.empty() || !o.frameLog.empty())) {
    return fail("--uncapped, --frame-stats and --frame-log measure a window; drop --headless");
  }
  if (o.headless && !o.record.empty()) {
    return fail("--record records a window; drop --headless (a headless run is already reproducible)");
  }
  if (!o.record.empty() && !o.script.empty()) {
    return fail("--record keeps the window's own input; a scripted run is reproduced by its script");
  }
  if (!o.replay.empty() && !o.headless) {
    return fail("--replay plays back headless; add --headless");
  }
  // The seed and the native side are tested by count, because their values alone do not show
  // whether the user typed them. Even --seed 1 is refused beside --replay.
  if (!o.replay.empty() && (seedOpt->count() > 0 || adsOpt->count() > 0 || o.autoplay || !o.script.empty())) {
    return fail("--replay takes the seed, the native side and the bot from the recording; drop --seed, --ads, "
                "--autoplay and --script");
  }
  // A headless run has no window to close, so one of the three must bound it. This comes after the
  // replay checks, so a bad replay combination gets its own message.
  if (o.headless && o.script.empty() && !o.seconds && o.replay.empty()) {
    return fail("--headless needs --script, --seconds or --replay to know when to stop");
  }
  // The one place where options are set, after every check has passed.
  result.options = o;
  return result;
}

}  // namespace app
