// One ball's entry on the ball-selection screen: switching its toggle on puts that ball on.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class SelectItem : public engine::ComponentOf<SelectItem> {
 public:
  // -- Set by the scene author.
  int ID = 0;                           ///< The ball's index, 0 to 11.
  engine::Button* SelectBtn = nullptr;  ///< A button of the entry; nothing uses it.

  engine::Toggle* toggle = nullptr;  ///< The toggle on the entry's own object; found before the first frame.

  /// Shows ball ID on the player ball and stores the choice.
  virtual void Select();

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;
};
