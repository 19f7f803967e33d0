// The background gradient: hex colour parsing.
#include "effects/BGColorController.h"

#include <string>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

/// The byte written in the two characters at `at`, blanks around the digits allowed; -1 if none.
int hexByte(const std::string& text, std::size_t at) {
  std::string_view pair = std::string_view(text).substr(at, 2);
  while (!pair.empty() && isBlank(pair.front())) {
    pair.remove_prefix(1);
  }
  while (!pair.empty() && isBlank(pair.back())) {
    pair.remove_suffix(1);
  }
  if (pair.empty()) {
    return -1;
  }
  int value = 0;
  for (const char c : pair) {
    const int d = hexDigit(c);
    if (d < 0) {
      return -1;
    }
    value = value * 16 + d;
  }
  return value;
}

void eraseAll(std::string& s, std::string_view what) {
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) {
    s.erase(at, what.size());
  }
}

}  // namespace

std::optional<engine::Color> BGColorController::TryHexToColor(std::string_view hex) {
  std::string text(hex);
  eraseAll(text, "0x");
  eraseAll(text, "#");
  if (text.size() < 6) {
    return std::nullopt;
  }
  const int r = hexByte(text, 0);
  const int g = hexByte(text, 2);
  const int b = hexByte(text, 4);
  const int a = text.size() == 8 ? hexByte(text, 6) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) {
    return std::nullopt;
  }
  const auto channel = [](int v) { return static_cast<float>(v) / 255.0f; };
  return engine::Color{channel(r), channel(g), channel(b), channel(a)};
}

engine::Color BGColorController::HexToColor(std::string_view hex) {
  return TryHexToColor(hex).value_or(engine::Color::white());
}
