// Small makers of interface elements (a rectangle, an image, a text label, a button with a label),
// for code that builds interface at run time.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/UIElement.h"

#include <string>

namespace engine {

class Button;
class Image;
class Scene;
class SceneObject;
class Text;

class UiKit {
 public:
  /// Text sizes are shares of the screen's height; labels take pixels at this height.
  static constexpr float kReferenceHeight = 960.0f;

  /// An element at `r` (shares of the interface's portrait column, UiStage) under `parent` (a root
  /// when nullptr). The whole rectangle (Rect{}) covers the whole window, whatever its shape:
  /// dims and full-screen panels.
  static SceneObject& element(Scene& scene, SceneObject* parent, const char* name, Rect r, bool takesPresses = false);
  static Image& image(Scene& scene, SceneObject* parent, const char* name, Rect r, Color c, bool takesPresses = false);
  /// `size`: the text's height as a share of the screen's height.
  static Text& text(Scene& scene, SceneObject& parent, const char* name, Rect r, std::string s, float size, Color c);
  /// A rounded button of colour `c` that shows its states (ControlFace), with a centred label of
  /// colour `labelColor`.
  static Button& button(Scene& scene, SceneObject& parent, const char* name, Rect r, std::string label, Color c,
                        Color labelColor);
};

}  // namespace engine
