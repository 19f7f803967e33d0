// The interface as authored: the play field with its relay at the bottom, the heads-up display,
// then the screens (start menu, game-over, level-complete, rate-us, ball selection), each later
// one drawn over the earlier. Screens other than the start menu lie on a dimmed full-screen panel
// that takes presses, so the play field does not see them. The level background picture lies over
// the palette backdrop, behind the column.
#include "scene/UiAuthor.h"

#include "ball/PlayerController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelTrigger.h"
#include "engine/ui/ControlLook.h"
#include "engine/ui/FadeIn.h"
#include "engine/render/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventTrigger.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/render/UIElement.h"
#include "engine/ui/UiKit.h"
#include "flow/GameController.h"
#include "flow/IPointerEventHandler.h"
#include "scene/BackdropTiling.h"
#include "scene/BallSkinCatalog.h"
#include "scene/PictureOnShow.h"
#include "scene/UiLook.h"
#include "engine/render/VectorPainter.h"
#include "scene/UiPictureBuilder.h"
#include "state/GlobalDataCenter.h"
#include "ui/SelectItem.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UIMaskView.h"
#include "ui/UISelectBallView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

#include <algorithm>
#include <string>

namespace {

using engine::Color;
using engine::Rect;
using engine::SceneObject;

/// The interface's colours beyond the controls' own (UiColors): the dim behind dialogs, the
/// display's bar and warning, the ball tiles' locks and the faint background picture.
struct UiPalette {
  static constexpr Color kText = UiColors::kText;
  static constexpr Color kDim{0.05f, 0.05f, 0.1f, 0.72f};
  /// The flash as fire mode starts, at its peak.
  static constexpr Color kFireFlash{1.0f, 0.62f, 0.2f, 0.55f};
  static constexpr Color kQuiet{1.0f, 1.0f, 1.0f, 0.22f};
  static constexpr Color kBarBack{0.04f, 0.04f, 0.1f, 0.6f};
  static constexpr Color kBarRim{1.0f, 1.0f, 1.0f, 0.85f};
  static constexpr Color kBar{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kWarning{1.0f, 0.3f, 0.2f, 1.0f};
  static constexpr Color kLock{0.05f, 0.05f, 0.1f, 0.82f};
  static constexpr Color kRingTrack{0.04f, 0.04f, 0.1f, 0.55f};
  /// The unchosen star as drawn: the dim white the dialog dims stars to, made opaque over the
  /// dark panel, so the star's focus ring is drawn at full strength.
  static constexpr Color kStarIdle{0.36f, 0.36f, 0.4f, 1.0f};
  /// The background picture over the backdrop: white, faint enough that the palette shows.
  static constexpr Color kBackPicture{1.0f, 1.0f, 1.0f, 0.11f};
};

/// Text faces: the display face (titles and the score) with a heavy border and a drop shadow,
/// and a thin border for small text over pictures.
void displayFace(engine::Text& t) {
  t.outlineColor = UiColors::kInk;
  t.outlineWidth = 0.09f;
  t.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
  t.shadowOffset = {0.0f, 0.08f};
}
void bordered(engine::Text& t) {
  t.outlineColor = UiColors::kInk;
  t.outlineWidth = 0.1f;
}

/// Generated pictures' sizes, pixels.
constexpr int kBallIconPixels = 96;  // about the size an entry shows it at on a 960-pixel-high screen
constexpr int kBackPixels = 256;
/// How long a screen takes to fade in, seconds.
constexpr float kFadeSeconds = 0.2f;
/// Times the background pattern repeats across and down a portrait screen.
constexpr float kBackTilesAcross = 2.0f;
constexpr float kBackTilesDown = 3.5f;

/// The layout's shorthand over engine::UiKit, with this interface's colours as defaults.
class Builder {
 public:
  explicit Builder(engine::Scene& scene) : m_scene(scene) {}

  SceneObject& element(SceneObject& parent, const char* name, Rect r, bool takesPresses = false) {
    return engine::UiKit::element(m_scene, &parent, name, r, takesPresses);
  }
  engine::Image& image(SceneObject& parent, const char* name, Rect r, Color c, bool takesPresses = false) {
    return engine::UiKit::image(m_scene, &parent, name, r, c, takesPresses);
  }
  /// `size` is a share of the screen's height.
  engine::Text& text(SceneObject& parent, const char* name, Rect r, std::string s, float size, Color c = UiPalette::kText) {
    return engine::UiKit::text(m_scene, parent, name, r, std::move(s), size, c);
  }
  /// A button drawn in its states (UiLook), with `icon` beside its label, or alone when the
  /// label is empty.
  engine::Button& button(SceneObject& parent, const char* name, Rect r, std::string label,
                         UiLook::Kind kind = UiLook::Kind::Primary, Icon icon = Icon::None) {
    return UiLook::makeButton(m_scene, parent, name, r, label, kind, icon);
  }
  /// A settings switch: its icon shows the state, its label names it, and a sliding switch at
  /// the right shows on or off.
  engine::Toggle& toggle(SceneObject& parent, const char* name, Rect r, std::string label, Icon onIcon, Icon offIcon) {
    SceneObject& o = element(parent, name, r, true);
    o.addComponent<engine::Image>().drawn = UiLook::switchRow(onIcon, offIcon);
    auto& t = o.addComponent<engine::Toggle>();
    o.addComponent<engine::ControlLook>();
    const float start = UiLook::labelStart(onIcon, r.w / r.h * kAspect);
    const Rect lr{r.x + r.w * start, r.y, r.w * (0.72f - start), r.h * 0.92f};
    engine::Text& l = text(o, "Label", lr, label, labelSize(lr, label), UiColors::kText);
    l.alignment = engine::Text::Alignment::Left;
    return t;
  }
  /// A rounded panel for a dialog, taking the presses that land on it.
  SceneObject& panel(SceneObject& parent, const char* name, Rect r) {
    SceneObject& o = element(parent, name, r, true);
    o.addComponent<engine::Image>().drawn = UiLook::panel(UiColors::kPanel);
    return o;
  }
  engine::Image& picture(SceneObject& parent, const char* name, Rect r, engine::SpritePtr sprite, Color c) {
    engine::Image& img = image(parent, name, r, c);
    img.sprite = std::move(sprite);
    return img;
  }
  static float labelSize(const Rect& r, const std::string& label) { return UiLook::labelSize(r, label); }
  /// A portrait screen's width over its height, for shares of the screen that must be square.
  static constexpr float kAspect = UiLook::kAspect;

  /// A screen: an inactive object with, unless `passThrough`, a full-screen panel in `panel` (dim
  /// by default) that takes presses.
  SceneObject& screen(SceneObject& canvas, const char* name, bool passThrough, Color panel = UiPalette::kDim) {
    SceneObject& o = passThrough ? m_scene.create(name, &canvas) : element(canvas, name, Rect{}, true);
    if (!passThrough) {
      o.addComponent<engine::Image>().color = panel;
    }
    // Each showing fades in; the screen takes presses from its first frame all the same.
    o.addComponent<engine::CanvasGroup>();
    o.addComponent<engine::FadeIn>().seconds = kFadeSeconds;
    o.setActive(false);
    return o;
  }

 private:
  engine::Scene& m_scene;
};

UISettingView& buildHud(Builder& b, SceneObject& canvas, engine::Scene& scene) {
  SceneObject& root = scene.create("HUD", &canvas);
  // On a phone taller than the column the display sits at the window's top, where a player
  // looks for the score, and leaves the column's extra height to the play below it.
  auto& pin = root.addComponent<engine::UIElement>();
  pin.raycastTarget = false;
  pin.pin = engine::UiPin::Top;
  auto& hud = root.addComponent<UISettingView>();
  SceneObject& core = scene.create("Core", &root);
  hud.m_core = &core;
  // The level numbers on discs at the ends of the bar, the bar in a rimmed track: each reads on
  // every palette and picture, pale or dark.
  constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
  constexpr float kDiscH = 0.062f;
  const float discW = kDiscH / Builder::kAspect;  // square on a portrait screen
  const Rect discL{0.04f, 0.033f, discW, kDiscH};
  const Rect discR{0.96f - discW, 0.033f, discW, kDiscH};
  const float barX = discL.x + discW + 0.015f;
  const float barW = discR.x - 0.015f - barX;
  b.image(core, "BarBack", {barX, 0.048f, barW, 0.032f}, engine::Color::white()).drawn =
      UiLook::plate(UiPalette::kBarBack, UiPalette::kBarRim);
  hud.m_imgBar = &b.image(core, "Bar", {barX + 0.008f, 0.0535f, barW - 0.016f, 0.021f}, engine::Color::white());
  hud.m_imgBar->drawn = UiLook::plate(UiPalette::kBar, kClear);
  hud.m_imgBar->fillAmount = 0.0f;
  b.image(core, "DiscL", discL, engine::Color::white()).drawn = UiLook::plate(UiColors::kInk, UiPalette::kBarRim);
  b.image(core, "DiscR", discR, engine::Color::white()).drawn = UiLook::plate(UiColors::kInk, UiPalette::kBarRim);
  hud.m_txtNumL = &b.text(core, "NumL", discL, "1", 0.03f);
  hud.m_txtNumR = &b.text(core, "NumR", discR, "2", 0.03f);
  bordered(*hud.m_txtNumL);
  bordered(*hud.m_txtNumR);
  hud.m_txtScore = &b.text(root, "Score", {0.3f, 0.1f, 0.4f, 0.08f}, "0", 0.07f);
  displayFace(*hud.m_txtScore);

  // The fire ring: a dark track always under it, a glow in the ring's colour, then the ring.
  const Rect ringRect{0.42f, 0.19f, 0.16f, 0.09f};
  hud.m_circleBar = &b.element(root, "FireRing", ringRect);
  hud.m_circleBar->addComponent<engine::Image>().drawn = UiLook::ring(0.42f, 0.0f);
  hud.m_circleBar->getComponent<engine::Image>()->color = UiPalette::kRingTrack;
  const Rect glowRect{ringRect.x - 0.02f, ringRect.y - 0.02f * Builder::kAspect, ringRect.w + 0.04f,
                      ringRect.h + 0.04f * Builder::kAspect};
  hud.m_imgCircleGlow = &b.image(*hud.m_circleBar, "Glow", glowRect, engine::Color::white());
  hud.m_imgCircleGlow->drawn = UiLook::ring(0.5f, 0.3f);
  hud.m_imgCircleGlow->fillMethod = engine::Image::FillMethod::Radial360;
  hud.m_imgCircleGlow->fillAmount = 0.0f;
  const Rect fillRect{ringRect.x + 0.006f, ringRect.y + 0.006f * Builder::kAspect, ringRect.w - 0.012f,
                      ringRect.h - 0.012f * Builder::kAspect};
  hud.m_imgCircleBar = &b.image(*hud.m_circleBar, "Ring", fillRect, engine::Color::white());
  hud.m_imgCircleBar->drawn = UiLook::ring(0.26f, 0.0f);
  hud.m_imgCircleBar->fillAmount = 0.0f;
  hud.m_imgCircleBar->fillMethod = engine::Image::FillMethod::Radial360;
  hud.m_circleBar->setActive(false);
  engine::Text& warning = b.text(root, "FireWarning", {0.2f, 0.29f, 0.6f, 0.045f}, "FIRE IS FADING!", 0.032f,
                                 UiPalette::kWarning);
  bordered(warning);
  hud.m_objWarning = &warning.object();
  hud.m_objWarning->setActive(false);
  // Fire mode's start: a warm flash over the whole view, first among the display's images so the
  // numbers stay on top of it.
  hud.m_imgFireFlash = &b.image(root, "FireFlash", {0.0f, 0.0f, 1.0f, 1.0f}, UiPalette::kFireFlash);
  hud.m_imgFireFlash->object().setSiblingIndex(0);
  hud.m_imgFireFlash->object().setActive(false);
  return hud;
}

UIStartMenuView& buildStartMenu(Builder& b, SceneObject& canvas) {
  // No blocker: presses between the menu's buttons reach the play field and start the run.
  SceneObject& root = b.screen(canvas, "StartMenu", true);
  auto& menu = root.addComponent<UIStartMenuView>();
  // Title and hint above the buttons, clear of the ball at the top of the column.
  displayFace(b.text(root, "Title", {0.05f, 0.72f, 0.9f, 0.09f}, "TUMBLE ORB", 0.075f));
  // The hint is a little smaller than would fill its line, so that rounding its characters to
  // whole pixels never pushes it past its edges, whatever the width of the phone.
  bordered(b.text(root, "Hint", {0.05f, 0.815f, 0.9f, 0.04f}, "HOLD TO SMASH - RELEASE BEFORE WALLS", 0.022f));
  // Round icon buttons in a row; each is square on a portrait screen.
  constexpr float kH = 0.075f;
  const float w = kH / Builder::kAspect;
  const float gap = (1.0f - 4.0f * w) / 5.0f;
  auto at = [&](int i) { return Rect{gap + static_cast<float>(i) * (w + gap), 0.88f, w, kH}; };
  menu.m_btnShare = &b.button(root, "m_btnShare", at(0), "", UiLook::Kind::Primary, Icon::Share);
  auto& rate = b.button(root, "rate", at(1), "", UiLook::Kind::Primary, Icon::Star);
  auto& settings = b.button(root, "settings", at(2), "", UiLook::Kind::Primary, Icon::Settings);
  menu.SelectViewBtn = &b.button(root, "SelectViewBtn", at(3), "", UiLook::Kind::Primary, Icon::Ball);
  // Above the title, so the panel never hides what the row of buttons is.
  SceneObject& panel = b.panel(root, "SettingsPanel", {0.2f, 0.47f, 0.6f, 0.23f});
  menu.m_settings = &panel;
  panel.addComponent<engine::CanvasGroup>();
  panel.addComponent<engine::FadeIn>().seconds = kFadeSeconds;
  b.text(panel, "Title", {0.22f, 0.485f, 0.56f, 0.04f}, "SETTINGS", 0.028f);
  menu.m_sfxMute = &b.toggle(panel, "m_sfxMute", {0.23f, 0.53f, 0.54f, 0.07f}, "MUTE SOUND", Icon::SoundOff, Icon::Sound);
  menu.m_vibroMute = &b.toggle(panel, "m_vibroMute", {0.23f, 0.605f, 0.54f, 0.07f}, "NO VIBRATION",
                               Icon::VibrationOff, Icon::Vibration);
  panel.setActive(false);
  rate.addListener([&menu] { menu.onClickRateUS(); });
  settings.addListener([&menu] { menu.onClickSettings(); });
  menu.m_sfxMute->addListener([&menu](bool) { menu.onClickMute(); });
  menu.m_vibroMute->addListener([&menu](bool) { menu.onClickVibro(); });
  // Escape or gamepad B closes the settings panel; with it closed, the menu lets the cancel go on
  // (Escape then quits).
  root.addComponent<engine::CancelTrigger>().onCancelled = [&menu] {
    if (menu.m_settings == nullptr || !menu.m_settings->activeSelf()) {
      return false;
    }
    menu.onClickSettings();
    return true;
  };
  return menu;
}

UIGameFailView& buildGameOver(Builder& b, SceneObject& canvas, UIController& hub) {
  SceneObject& root = b.screen(canvas, "GameOver", false);
  auto& fail = root.addComponent<UIGameFailView>();
  displayFace(b.text(root, "Title", {0.05f, 0.17f, 0.9f, 0.1f}, "GAME OVER", 0.08f));
  fail.m_txtScores = &b.text(root, "Scores", {0.1f, 0.3f, 0.8f, 0.1f}, "0", 0.1f);
  displayFace(*fail.m_txtScores);
  b.text(root, "BestLabel", {0.1f, 0.42f, 0.8f, 0.04f}, "BEST", 0.03f, UiColors::kAccent);
  fail.m_txtBest = &b.text(root, "Best", {0.1f, 0.46f, 0.8f, 0.05f}, "0", 0.045f);
  bordered(*fail.m_txtBest);

  SceneObject& cont = b.element(root, "Continue", {0.15f, 0.56f, 0.7f, 0.16f});
  fail.m_continue = &cont;
  fail.videoContinueBtn = &b.button(cont, "videoContinueBtn", {0.15f, 0.575f, 0.7f, 0.085f}, "WATCH TO CONTINUE",
                                    UiLook::Kind::Primary, Icon::Play);
  fail.m_txtTimer = &b.text(fail.videoContinueBtn->object(), "Timer", {0.2f, 0.665f, 0.6f, 0.05f}, "6", 0.045f);
  bordered(*fail.m_txtTimer);
  fail.ShareContinueBtn = &b.button(cont, "ShareContinueBtn", {0.15f, 0.575f, 0.7f, 0.085f}, "SHARE TO CONTINUE",
                                    UiLook::Kind::Primary, Icon::Share);
  fail.ShareTime = &b.text(fail.ShareContinueBtn->object(), "ShareTime", {0.2f, 0.665f, 0.6f, 0.05f}, "6", 0.045f);
  bordered(*fail.ShareTime);
  cont.setActive(false);

  SceneObject& restartGroup = b.element(root, "Restart", {0.2f, 0.6f, 0.6f, 0.1f});
  fail.m_restart = &restartGroup;
  b.button(restartGroup, "restart", {0.22f, 0.595f, 0.56f, 0.09f}, "RESTART", UiLook::Kind::Primary, Icon::Restart)
      .addListener([&hub] { hub.onClickRestart(); });
  restartGroup.setActive(false);

  auto& noThanks = b.button(root, "noThanks", {0.3f, 0.75f, 0.4f, 0.06f}, "NO THANKS", UiLook::Kind::Quiet);
  noThanks.addListener([&fail] { fail.onClickContinueCancel(); });
  fail.m_noThanks = &noThanks.object();
  fail.m_noThanks->setActive(false);
  fail.ShareBtn = &b.button(root, "ShareBtn", {0.3f, 0.85f, 0.4f, 0.07f}, "SHARE", UiLook::Kind::Quiet, Icon::Share);
  fail.videoContinueBtn->addListener([&hub] { hub.onClickContinue(); });
  // Escape or gamepad B declines a continue offer, as the no-thanks control does once it shows.
  root.addComponent<engine::CancelTrigger>().onCancelled = [&fail] {
    if (!fail.m_continue->activeSelf() || !fail.m_noThanks->activeSelf()) {
      return false;
    }
    fail.onClickContinueCancel();
    return true;
  };
  return fail;
}

UIGameWinView& buildWin(Builder& b, SceneObject& canvas, UIController& hub) {
  // No dim over the finish: the landing and its burst stay in full view; a clear panel still keeps
  // presses off the play field.
  SceneObject& root = b.screen(canvas, "Win", false, Color::clear());
  auto& win = root.addComponent<UIGameWinView>();
  // A trophy over the title, in the gap between the display's score and the title's first line.
  const float trophy = 0.07f;
  b.image(root, "Trophy", {0.5f - trophy / Builder::kAspect * 0.5f, 0.175f, trophy / Builder::kAspect, trophy},
          engine::Color::white())
      .drawn = std::make_shared<const engine::DrawnPicture>([](int w, int h, int) {
    engine::VectorPainter p(w, h);
    const float s = static_cast<float>(std::min(w, h));
    const engine::Vec2 at{(static_cast<float>(w) - s) * 0.5f, (static_cast<float>(h) - s) * 0.5f};
    IconPainter::paint(p, Icon::Trophy, at + engine::Vec2{0.0f, s * 0.04f}, s, {0.0f, 0.0f, 0.0f, 0.4f});
    IconPainter::paint(p, Icon::Trophy, at, s, UiColors::kAccent);
    return std::move(p).texture("trophy");
  });
  win.m_txtComplete = &b.text(root, "Complete", {0.05f, 0.25f, 0.9f, 0.18f}, "Level1\nCOMPLETED!", 0.075f);
  displayFace(*win.m_txtComplete);
  b.button(root, "next", {0.22f, 0.58f, 0.56f, 0.09f}, "NEXT", UiLook::Kind::Primary, Icon::Next)
      .addListener([&hub] { hub.onClickNext(); });
  auto& share = b.button(root, "Share", {0.3f, 0.72f, 0.4f, 0.07f}, "SHARE", UiLook::Kind::Quiet, Icon::Share);
  share.addListener([&win] { win.onClickInstagram(); });
  win.Share = &share.object();
  return win;
}

UIMaskView& buildRateUs(Builder& b, SceneObject& canvas) {
  SceneObject& root = b.screen(canvas, "RateUs", false);
  auto& dialog = root.addComponent<UIMaskView>();
  SceneObject& core = b.panel(root, "Core", {0.06f, 0.27f, 0.88f, 0.46f});
  dialog.m_core = &core;
  b.text(core, "Title", {0.1f, 0.31f, 0.8f, 0.06f}, "ENJOYING TUMBLE ORB?", 0.036f);
  b.text(core, "Ask", {0.1f, 0.38f, 0.8f, 0.04f}, "TAP THE STARS TO RATE US", 0.025f);

  // Each star: a dim star that takes the press, and its gold mark (first child) over it.
  const engine::DrawnPicturePtr star = UiLook::star(UiPalette::kStarIdle);
  const engine::DrawnPicturePtr gold = UiLook::star(UiColors::kAccent);
  SceneObject& stars = b.element(core, "Stars", {0.15f, 0.45f, 0.7f, 0.07f});
  dialog.m_stars = &stars;
  constexpr float kStarW = 0.124f;
  constexpr float kStarGap = 0.02f;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "star" + std::to_string(i + 1);
    const Rect r{0.15f + static_cast<float>(i) * (kStarW + kStarGap), 0.45f, kStarW, 0.07f};
    SceneObject& o = b.element(stars, name.c_str(), r, true);
    auto& img = o.addComponent<engine::Image>();
    img.drawn = star;
    o.addComponent<engine::Button>();
    o.addComponent<engine::ControlLook>();
    engine::Image& mark = b.image(o, "Mark", r, engine::Color::white());
    mark.drawn = gold;
    mark.object().setActive(false);
  }
  dialog.m_btnRateUs = &b.button(core, "rate", {0.26f, 0.55f, 0.48f, 0.08f}, "RATE", UiLook::Kind::Primary, Icon::Star);
  b.button(core, "close", {0.3f, 0.645f, 0.4f, 0.06f}, "NOT NOW", UiLook::Kind::Quiet)
      .addListener([&dialog] { dialog.onClickClose(); });
  root.addComponent<engine::CancelTrigger>().onCancelled = [&dialog] {
    dialog.onClickClose();
    return true;
  };
  return dialog;
}

UISelectBallView& buildSelectBall(Builder& b, SceneObject& canvas, engine::Scene& scene) {
  SceneObject& root = b.screen(canvas, "SelectBall", false);
  auto& view = root.addComponent<UISelectBallView>();
  SceneObject& core = b.panel(root, "Core", {0.06f, 0.09f, 0.88f, 0.86f});
  b.text(core, "Title", {0.1f, 0.13f, 0.8f, 0.06f}, "CHOOSE YOUR BALL", 0.04f);

  // Three entries a row, four rows; an entry is square on a portrait screen.
  SceneObject& grid = scene.create("Balls", &core);
  auto& group = grid.addComponent<engine::ToggleGroup>();
  constexpr float kW = 0.24f;
  constexpr float kH = 0.135f;
  constexpr float kGapX = 0.02f;
  constexpr float kGapY = 0.02f;
  constexpr float kLeft = 0.12f;
  constexpr float kTop = 0.22f;
  // The entry that is on at first is the ball the player wears.
  const int worn = GlobalDataCenter::Instance().GetParamInt(PlayerController::kSelectBallKey, 0);
  const auto& skins = BallSkinCatalog::all();
  const engine::DrawnPicturePtr tile = UiLook::tile();
  const engine::DrawnPicturePtr lockPlate = UiLook::panel(UiPalette::kLock);
  for (int i = 0; i < UISelectBallView::kBalls; ++i) {
    const std::string name = "ball" + std::to_string(i);
    const Rect r{kLeft + static_cast<float>(i % 3) * (kW + kGapX), kTop + static_cast<float>(i / 3) * (kH + kGapY), kW,
                 kH};
    SceneObject& entry = b.element(grid, name.c_str(), r, true);
    entry.addComponent<engine::Image>().drawn = tile;
    auto& toggle = entry.addComponent<engine::Toggle>();
    entry.addComponent<engine::ControlLook>();
    toggle.group = &group;
    // Shown while chosen: a check disc in the tile's corner (the tile's rim turns gold too).
    const float disc = r.h * 0.26f;
    engine::Image& chosen = b.image(entry, "Chosen", {r.x + r.w - disc / Builder::kAspect - r.w * 0.06f, r.y + r.h * 0.08f,
                                                      disc / Builder::kAspect, disc},
                                    engine::Color::white());
    chosen.drawn = UiLook::plate(UiColors::kAccent, UiColors::kInk);
    toggle.graphic = &chosen.object();
    auto& item = entry.addComponent<SelectItem>();
    item.ID = i;
    if (static_cast<std::size_t>(i) < skins.size()) {
      const Rect icon{r.x + r.w * 0.14f, r.y + r.h * 0.14f, r.w * 0.72f, r.h * 0.72f};
      // Drawn when the screen first opens: most runs never open it.
      engine::Image& picture = b.picture(entry, "Icon", icon, nullptr, engine::Color::white());
      picture.object().addComponent<PictureOnShow>().make = [&skin = skins[static_cast<std::size_t>(i)]] {
        return UiPictureBuilder::ballIcon(skin, kBallIconPixels);
      };
    }
    toggle.setIsOn(i == worn, false);
    // The lock covers the whole entry and takes its presses until the ball is available.
    SceneObject& lock = b.element(entry, "Lock", r, true);
    lock.addComponent<engine::Image>().drawn = lockPlate;
    // Takes the click, so it never reaches the toggle below; not interactable, so the keyboard's
    // focus passes over a locked ball.
    lock.addComponent<engine::Button>().interactable = false;
    b.text(lock, "Level", r, "LEVEL", 0.03f);
    view.openObj.push_back(&lock);
  }
  view.Close = &b.button(core, "Close", {0.3f, 0.85f, 0.4f, 0.065f}, "DONE");
  root.addComponent<engine::CancelTrigger>().onCancelled = [&view] {
    view.CloseBSelectView();
    return true;
  };
  return view;
}

/// The level background picture: a faint, tiled pattern over the palette backdrop and behind the
/// column, drawn as a full-view sprite so the column and ball are never veiled by it.
void buildBackground(engine::Scene& scene, UIController& hub) {
  hub.BackGround = UiPictureBuilder::backgrounds(kBackPixels);
  SceneObject& o = scene.create("BackTexture");
  auto& picture = o.addComponent<engine::SpriteRenderer>();
  picture.fullScreen = true;
  picture.castShadows = false;
  picture.receiveShadows = false;
  picture.sortingOrder = 1;  // after the palette backdrop, in the same queue
  const engine::TexturePtr& first = hub.BackGround.front().get();
  engine::Sprite tiled = engine::Sprite::whole(first);
  tiled.rect = {0.0f, 0.0f, static_cast<float>(first->width) * kBackTilesAcross,
                static_cast<float>(first->height) * kBackTilesDown};
  picture.sprite = std::make_shared<const engine::Sprite>(tiled);
  engine::MaterialPtr m = engine::makeMaterial("BackPicture", engine::Shader::Unlit, engine::BlendMode::Alpha);
  m->setColor(UiPalette::kBackPicture);
  m->mainTexture = first;
  m->depthWrite = false;
  m->cullBackFaces = false;
  picture.setSharedMaterial(std::move(m));
  o.addComponent<BackdropTiling>().tilesDown = kBackTilesDown;
  hub.BackTexture = &picture;
}

}  // namespace

void UiAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  Builder b(scene);
  refs.canvas = &scene.create("Canvas");

  // The play field comes first among the canvas's children, so every screen lies above it.
  refs.playField = &b.element(*refs.canvas, "PlayField", Rect{}, true);
  refs.relay = &refs.playField->addComponent<IPointerEventHandler>();
  // A press on the play field also hides the start menu (onClick), after the relay has started
  // the drive.
  refs.playField->addComponent<engine::EventTrigger>().addPointerDown([](const engine::PointerEventData&) {
    if (GameController* game = GameController::Instance()) {
      game->onClick(true);
    }
  });

  UISettingView& hud = buildHud(b, *refs.canvas, scene);

  // The hub is made before the screens so they can bind to it; it starts after them.
  SceneObject& hubObject = scene.create("UI", refs.canvas);
  hubObject.setActive(false);
  refs.ui = &hubObject.addComponent<UIController>();
  refs.ui->MUiSettingView = &hud;
  refs.ui->MMainMenuView = &buildStartMenu(b, *refs.canvas);
  refs.ui->MUiGameFailView = &buildGameOver(b, *refs.canvas, *refs.ui);
  refs.ui->MUiGameWinView = &buildWin(b, *refs.canvas, *refs.ui);
  refs.ui->MUiMaskView = &buildRateUs(b, *refs.canvas);
  refs.ui->MUISelectView = &buildSelectBall(b, *refs.canvas, scene);
  buildBackground(scene, *refs.ui);
  refs.ui->m_txtDebug = &b.text(*refs.canvas, "DebugText", {0.02f, 0.6f, 0.96f, 0.38f}, "", 0.012f, UiPalette::kQuiet);
  refs.ui->m_txtDebug->alignment = engine::Text::Alignment::Left;
  refs.ui->m_txtDebug->object().setActive(false);  // on-screen diagnostics stay hidden in play
  hubObject.setActive(true);
}
