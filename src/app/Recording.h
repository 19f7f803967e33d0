// A recording of a windowed run: what a replay needs to run the same frames again. The run's
// settings that shape the simulation (seed, native side, bot), then for every frame the window's
// input events in order, the drawable size and the frame's measured duration.
//
//   tumbleorb-recording 1 0.1.0        format version, game version
//   seed 8812094                       settings, before the first frame
//   ads desktop
//   autoplay 0
//   device-model Linux desktop         the device as the window saw it (the rest of the line)
//   device-name vm
//   quality 0                          the rendering quality it started at
//   size 540 960                       from here on the drawable size (when it changes)
//   down 0x1p-1 0x1.3d70a4p-1          pointer down / up / move at a normalised position
//   key space down                     a key or pad button by name (spaces as %20), down or up
//   focus lost                         the window lost (or gained) the focus
//   frame 0x1.1111111111111p-6         the frame, with its duration; the events above are its own
//
// Numbers are hexadecimal floating point, so a replay gets the very same doubles and floats.
#pragma once

#include "app/Options.h"
#include "engine/core/Input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RecordedFrame {
  double duration = 0.0;
  int width = 0;
  int height = 0;
  std::vector<engine::InputEvent> events;
};

struct Recording {
  static constexpr int kFormat = 1;
  /// Longest recording read: about ten hours of frames with input in every one.
  static constexpr std::size_t kMaxBytes = 256u << 20;

  std::uint64_t seed = 1;
  AdsMode ads = AdsMode::Desktop;
  bool autoplay = false;
  std::string deviceModel;
  std::string deviceName;
  int quality = -1;  ///< -1: as the replay's device has it.
  std::vector<RecordedFrame> frames;

  /// Reads a recording; nothing (and `error`, "FILE:LINE: what is wrong") when it is not one.
  static std::optional<Recording> load(const std::filesystem::path& path, std::string& error);
  static std::optional<Recording> parse(const std::string& text, const std::string& name, std::string& error);
};

}  // namespace app
