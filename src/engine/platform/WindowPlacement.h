// Where the desktop window stands and how big it is, kept between starts in a small JSON file of
// the data dir, and the portrait size that fits a screen when nothing is kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A rectangle of the desktop in screen pixels (a display's usable area, or a window's place).
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct WindowPlacement {
  /// The window's place when it is not full screen, screen pixels.
  ScreenRect rect;
  bool fullscreen = false;

  /// A portrait window (9 by 16) centred in `usable`: `preferredHeight` pixels high when the
  /// area holds it, else the largest that fits with a margin.
  static WindowPlacement fitted(const ScreenRect& usable, int preferredHeight = 960);
  /// The kept placement made to fit the screens as they are now: unchanged when its middle lies
  /// on one of the `usable` areas and it fits there; shrunk into that area when it is too big;
  /// nothing when it lies off every screen (a display was unplugged) or is degenerate.
  std::optional<WindowPlacement> onScreens(const std::vector<ScreenRect>& usable) const;

  /// Reads a kept placement; nothing (and `error`, unless the file is simply absent) when the
  /// file is missing, unreadable or not a placement.
  static std::optional<WindowPlacement> load(const std::filesystem::path& file, std::string& error);
  /// Writes the placement; false (and `error`) when it cannot.
  bool save(const std::filesystem::path& file, std::string& error) const;

  /// Smallest side a kept window may have, pixels; smaller ones are not windows a player left.
  static constexpr int kMinSide = 120;
};

}  // namespace engine
