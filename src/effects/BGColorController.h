// The background gradient: owns the backdrop's two colours, sets them at once or fades them
// linearly over a given time, and reads colours written as hex text.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/core/Math.h"

#include <optional>
#include <string_view>

class BGColorController : public engine::ComponentOf<BGColorController> {
 public:
  /// The material's colour properties: the first colour and the second.
  static constexpr std::string_view kColor0 = "_Color0";
  static constexpr std::string_view kColor1 = "_Color1";

  BGColorController() = default;
  BGColorController(const BGColorController& other) : ComponentOf(other) {}
  ~BGColorController() override;
  static BGColorController* Instance() { return _instance; }

  void Init() {}
  /// Shows c1 and c2 on the backdrop's material at once. The stored pair stays as it is, so a
  /// later fade starts from the pair stored before.
  virtual void SetColor(const engine::Color& c1, const engine::Color& c2);
  /// Makes (c1, c2) the target pair: shown at once when `time` is 0, faded to over `time`
  /// seconds otherwise (a negative time stores the target and never shows it).
  void ChangeColor(const engine::Color& c1, const engine::Color& c2, float time);
  /// Fades to red and black over 2 seconds.
  void RandColor();

  /// A colour written as hex text: "#FF8000", "0xFF8000", "FF8000" (opaque) or with a fourth byte
  /// of alpha ("00FF0080"); blanks around each two-digit byte are allowed. Text shorter than six
  /// characters or with a byte that is not hex yields opaque white.
  static engine::Color HexToColor(std::string_view hex);
  /// As HexToColor, answering nothing for text it cannot read.
  static std::optional<engine::Color> TryHexToColor(std::string_view hex);

  // -- Read-only state, for tests and the trace.
  const engine::MaterialPtr& material() const { return _mat; }
  engine::Color storedFirst() const { return _c1; }
  engine::Color storedSecond() const { return _c2; }
  bool fading() const { return _timeUpdate > 0.0f; }

 protected:
  /// Takes the material of the sprite on this object and shows red and black.
  /// Becomes the single instance until onDestroy().
  void awake() override;
  void onDestroy() override;
  /// Advances a running fade by the frame's time.
  void update() override;

 private:
  /// Red and black whatever the pair number: there is no table of pairs.
  engine::Color GetC1(int id) const;
  engine::Color GetC2(int id) const;
  void ApplyTarget(float time);

  static inline BGColorController* _instance = nullptr;

  engine::MaterialPtr _mat;
  engine::Color _c1 = engine::Color::red();
  engine::Color _c2 = engine::Color::black();
  engine::Color _cNew1 = engine::Color::red();
  engine::Color _cNew2 = engine::Color::black();
  float _timeUpdate = 0.0f;
  float _lengthTime = 0.0f;
};
