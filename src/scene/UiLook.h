// How the interface's controls, panels and display plates look: pictures drawn by our own code at
// the size each element is shown (engine::DrawnPicture), with a variant per control state
// (engine::ControlLook) so idle, hovered, pressed, focused and disabled look apart, and a switch
// shows whether it is on.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawnPicture.h"
#include "engine/render/UIElement.h"
#include "scene/IconPainter.h"

#include <string>

namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

/// The interface's colours. Text on a control or plate keeps at least 4.5:1 against it.
struct UiColors {
  static constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kInk{0.1f, 0.08f, 0.16f, 1.0f};  ///< Dark text and outlines.
  static constexpr engine::Color kAccent{1.0f, 0.78f, 0.18f, 1.0f};
  static constexpr engine::Color kQuietFace{0.09f, 0.09f, 0.16f, 0.9f};
  static constexpr engine::Color kPanel{0.13f, 0.12f, 0.2f, 0.97f};
  static constexpr engine::Color kOn{0.3f, 0.85f, 0.45f, 1.0f};
  static constexpr engine::Color kOff{0.36f, 0.36f, 0.44f, 1.0f};
  static constexpr engine::Color kPlate{0.04f, 0.04f, 0.1f, 0.55f};
};

class UiLook {
 public:
  /// A filled button (accent face, dark label) or a quiet one (dark face, light label).
  enum class Kind { Primary, Quiet };

  /// A portrait screen's width over its height, for shares of the screen that must be square.
  static constexpr float kAspect = 540.0f / 960.0f;

  /// A button under `parent` at `r` that shows its states, with `icon` beside its label (or
  /// alone when the label is empty), its label sized to fit.
  static engine::Button& makeButton(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                                    engine::Rect r, const std::string& label, Kind kind, Icon icon);
  /// A label's size (a share of the screen's height) that fits `r`: under half its height, and
  /// narrow enough for the text.
  static float labelSize(const engine::Rect& r, const std::string& label);

  /// A rounded button with a shadow, an `icon` beside its label (at the left) or alone (centred),
  /// one variant per control state.
  static engine::DrawnPicturePtr button(Kind kind, Icon icon, bool iconOnly);
  /// Where a label goes on a button of that look, as shares of the element: the space right of
  /// the icon, or all of it.
  static float labelStart(Icon icon, float aspect);
  /// A settings row: an icon that shows the state (`onIcon` while on), the label's room, and a
  /// sliding switch at the right, green with the knob right while on, grey with it left while off.
  static engine::DrawnPicturePtr switchRow(Icon onIcon, Icon offIcon);
  /// A ball-selection entry: a rounded tile, gold-rimmed while chosen.
  static engine::DrawnPicturePtr tile();
  /// A rounded panel with a soft shadow and a faint rim, for dialogs; `c` its face.
  static engine::DrawnPicturePtr panel(engine::Color c);
  /// A rounded plate, fully round at the ends (a pill, or a disc when square), of colour `c` with
  /// a rim of `rim` (clear for none): backing for the display's numbers and bar.
  static engine::DrawnPicturePtr plate(engine::Color c, engine::Color rim);
  /// A ring, white, `thickness` of its radius wide; `feather` widens its edges into a glow.
  static engine::DrawnPicturePtr ring(float thickness, float feather);
  /// A five-pointed star in `c` with a dark rim, so it reads on any picture behind it; as a
  /// control, larger under the pointer, smaller while held, ringed while focused.
  static engine::DrawnPicturePtr star(engine::Color c);
};
