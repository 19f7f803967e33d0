// Fitting the portrait window to a screen, and keeping its place in a file.
#include "engine/platform/WindowPlacement.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <fstream>

namespace engine {

WindowPlacement WindowPlacement::fitted(const ScreenRect& usable, int preferredHeight) {
  int h = preferredHeight;
  int w = h * 9 / 16;
  // The preferred size when the screen holds it; otherwise the largest that leaves a margin for
  // the window's frame and title bar, which the usable area does not leave out.
  constexpr double kShare = 0.9;
  if (h > usable.h || w > usable.w) {
    h = static_cast<int>(usable.h * kShare);
    w = h * 9 / 16;
  }
  if (w > static_cast<int>(usable.w * kShare)) {
    w = static_cast<int>(usable.w * kShare);
    h = w * 16 / 9;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  WindowPlacement p;
  p.rect = {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
  return p;
}

std::optional<WindowPlacement> WindowPlacement::onScreens(const std::vector<ScreenRect>& usable) const {
  if (rect.w < kMinSide || rect.h < kMinSide) {
    return std::nullopt;
  }
  const int cx = rect.x + rect.w / 2;
  const int cy = rect.y + rect.h / 2;
  for (const ScreenRect& s : usable) {
    if (cx < s.x || cx >= s.x + s.w || cy < s.y || cy >= s.y + s.h) {
      continue;
    }
    WindowPlacement p = *this;
    p.rect.w = std::min(rect.w, s.w);
    p.rect.h = std::min(rect.h, s.h);
    p.rect.x = std::clamp(rect.x, s.x, s.x + s.w - p.rect.w);
    p.rect.y = std::clamp(rect.y, s.y, s.y + s.h - p.rect.h);
    return p;
  }
  return std::nullopt;
}

std::optional<WindowPlacement> WindowPlacement::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    return std::nullopt;  // never kept: the first start
  }
  const Json j = Json::parse(in, nullptr, false);
  auto integer = [&](const char* key, int& out) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) {
      return false;
    }
    out = j[key].get<int>();
    return true;
  };
  WindowPlacement p;
  if (!integer("x", p.rect.x) || !integer("y", p.rect.y) || !integer("width", p.rect.w) ||
      !integer("height", p.rect.h)) {
    error = file.string() + " is not a window placement (x, y, width, height)";
    return std::nullopt;
  }
  p.fullscreen = j.contains("fullscreen") && j["fullscreen"].is_boolean() && j["fullscreen"].get<bool>();
  return p;
}

bool WindowPlacement::save(const std::filesystem::path& file, std::string& error) const {
  const Json j{{"x", rect.x}, {"y", rect.y}, {"width", rect.w}, {"height", rect.h}, {"fullscreen", fullscreen}};
  // Written aside and renamed, so a crash mid-write never leaves half a file.
  const std::filesystem::path aside = file.string() + ".new";
  {
    std::ofstream out(aside, std::ios::trunc);
    out << j.dump(2) << '\n';
    if (!out) {
      error = "cannot write " + aside.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(aside, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
