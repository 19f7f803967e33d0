// The background gradient: the backdrop's colours, their fades, and hex colour parsing.
#include "effects/BGColorController.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <string>

namespace {

// Turns hex text into colours and drives the backdrop's two-colour gradient. ChangeColor() and
// RandColor() set a target pair and a countdown; update() then blends from the stored pair to the
// target each frame and, when the countdown runs out, makes the target the stored pair. Colours
// reach the screen through SetColor(), which does nothing until awake() has found a sprite
// renderer and kept its material.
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
  // substr() throws for an offset past the end; the length checks in TryHexToColor() keep the
  // offsets it passes inside the text.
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
    // "FF" gives 15 * 16 + 15 = 255; a pair trimmed to one digit, such as "F ", gives 15.
    value = value * 16 + d;
  }
  return value;
}

void eraseAll(std::string& s, std::string_view what) {
  // The search resumes at the erased spot, so adjacent repeats such as "##" all go.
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
  // Alpha is read only at exactly eight characters; at seven, or beyond eight, the extra text is
  // ignored and the colour is opaque.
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

BGColorController::~BGColorController() {
  if (_instance == this) {
    _instance = nullptr;
  }
}

void BGColorController::onDestroy() {
  if (_instance == this) {
    _instance = nullptr;
  }
}

void BGColorController::awake() {
  _instance = this;
  auto* sprite = getComponent<engine::SpriteRenderer>();
  if (sprite == nullptr) {
    engine().log().error("BGColorController: missing argument: component (no sprite renderer on \"{}\"); the "
                         "backdrop keeps its colours",
                         object().name());
    return;
  }
  sprite->material();  // the backdrop's own instance, so its colours are its alone
  _mat = sprite->sharedMaterial();
  _cNew1 = engine::Color::red();
  _cNew2 = engine::Color::black();
  ApplyTarget(0.0f);
}

void BGColorController::SetColor(const engine::Color& c1, const engine::Color& c2) {
  if (!_mat) {
    return;
  }
  _mat->setColor(kColor0, c1);
  _mat->setColor(kColor1, c2);
}

void BGColorController::ChangeColor(const engine::Color& c1, const engine::Color& c2, float time) {
  _cNew1 = c1;
  _cNew2 = c2;
  ApplyTarget(time);
}

void BGColorController::RandColor() {
  _cNew1 = GetC1(0);
  _cNew2 = GetC2(0);
  _timeUpdate = 2.0f;
  _lengthTime = 2.0f;
}

engine::Color BGColorController::GetC1(int id) const {
  (void)id;
  return engine::Color::red();
}

engine::Color BGColorController::GetC2(int id) const {
  (void)id;
  return engine::Color::black();
}

void BGColorController::ApplyTarget(float time) {
  if (time != 0.0f) {
    _timeUpdate = time;
    _lengthTime = time;
    return;
  }
  // The stored pair moves along with the target, so the next fade starts here. A fade still
  // counting down shows no change, as it now blends between equal colours.
  _c1 = _cNew1;
  _c2 = _cNew2;
  SetColor(_c1, _c2);
}

void BGColorController::update() {
  if (_timeUpdate <= 0.0f) {
    return;
  }
  // With a length of 2 and 0.5 seconds left, t is 0.25 and the blend is 0.75 of the way to the
  // target. Time is deducted only after drawing, so the first frame of a fade shows the stored
  // pair.
  const float t = _lengthTime != 0.0f ? std::clamp(_timeUpdate / _lengthTime, 0.0f, 1.0f) : 0.0f;
  const float p = 1.0f - t;
  SetColor(engine::lerp(_c1, _cNew1, p), engine::lerp(_c2, _cNew2, p));
  _timeUpdate -= engine().time().deltaTime();
  // The countdown can step past zero without a frame at the full blend, so the exact target is
  // shown here.
  if (_timeUpdate <= 0.0f) {
    _c1 = _cNew1;
    _c2 = _cNew2;
    SetColor(_c1, _c2);
  }
}
