// The trace's state snapshot.
#include "app/StateSnapshot.h"

#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "flow/GameController.h"
#include "level/LevelController.h"
#include "obstacles/Enemy.h"
#include "obstacles/FinishPark.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UIMaskView.h"
#include "ui/UISelectBallView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

#include <cmath>
#include <string>

namespace app {
namespace {

/// Column numbers rounded to 1e-4, so that a float's binary noise does not reach the trace.
double rounded(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4 + 0.0; }
// Each component goes through rounded(), whose final + 0.0 turns a negative zero into a plain one:
// -0.00001 becomes 0.0 in the trace, not -0.0.
engine::Json vec(const engine::Vec3& v) { return engine::Json::array({rounded(v.x), rounded(v.y), rounded(v.z)}); }

/// The turn about the vertical axis, radians in [0, 2 pi).
float yawOf(const engine::Quat& q) {
  // For a pure turn about y, q.y is the sine and q.w the cosine of half the angle, so atan2 gives
  // the half angle and doubling restores the whole. Negating the quaternion shifts the result by a
  // full turn, which the fmod below takes out again.
  float yaw = 2.0f * std::atan2(q.y, q.w);
  const float full = 2.0f * engine::kPi;
  yaw = std::fmod(yaw, full);
  // fmod keeps the sign of its input, so negative turns still need lifting. A quarter turn
  // backwards (y = -0.7071, w = 0.7071) gives -pi/2 and returns about 4.712.
  return yaw < 0.0f ? yaw + full : yaw;
}

/// A control's name as a script's click names it: SCREEN.NAME, the screen being the control's
/// ancestor just under the interface's canvas (or its root, for what the native side draws).
std::string controlPath(const engine::SceneObject& control) {
  const engine::SceneObject* screen = &control;
  // The climb stops at the object whose parent is the root. For Canvas > Menu > Panel > Play it
  // stops at Menu and the result is "Menu.Play"; the levels in between are dropped. A root, or a
  // direct child of one, never enters the loop and gives its bare name.
  while (screen->parent() != nullptr && screen->parent()->parent() != nullptr) {
    screen = screen->parent();
  }
  return screen == &control ? control.name() : screen->name() + "." + control.name();
}

}  // namespace

// Reads the store once, then adds one key per object that `refs` holds, each built by its own
// function below. The sections don't depend on each other, so a scene with only some of these
// objects still gives a valid snapshot. "store" and "focus" are added whatever `refs` holds.
engine::Json StateSnapshot::of(const SceneRefs& refs, engine::Engine& engine) {
  const GlobalDataCenter& data = GlobalDataCenter::Instance();
  engine::Json j{{"level", data.level()}, {"scores", data.scores()}, {"bestScores", data.bestScores()}};
  if (refs.game != nullptr) {
    j["flow"] = flow(*refs.game);
  }
  if (refs.mover != nullptr) {
    j["ball"] = ball(*refs.mover);
  }
  if (refs.game != nullptr) {
    j["fire"] = refs.game->fire() != nullptr ? fire(*refs.game->fire()) : engine::Json::object();
  }
  if (refs.level != nullptr) {
    j["column"] = column(*refs.level);
  }
  if (refs.ui != nullptr) {
    // Only "hud" needs the setting view; "screens" and "background" are reported for any UI
    // controller, since they handle missing views themselves.
    if (refs.ui->MUiSettingView != nullptr) {
      j["hud"] = hud(*refs.ui->MUiSettingView);
    }
    j["screens"] = screens(*refs.ui);
    j["background"] = background(*refs.ui);
  }
  j["store"] = engine::Json{{"curr_level", data.level()}, {"scores", data.scores()}};
  j["focus"] = focus(engine);
  return j;
}

engine::Json StateSnapshot::flow(const GameController& game) {
  return engine::Json{{"kill", game.CurKillCount},          {"count", game.LevelEnemyCount},
                      {"isGameOver", game.IsGameOver},      {"isBattle", game.IsBattle},
                      {"finished", game.finished()},        {"continued", game.continued()},
                      {"curBattleTime", game.curBattleTime}, {"pitch", game.pitch()}};
}

engine::Json StateSnapshot::ball(const PlayerMover& mover) {
  const auto* body = mover.getComponent<PlayerController>();
  // The order matters because the flags can overlap. A ball that dies while held at a wall is
  // still flagged as stopped, and one that dies on contact without a smash is still flagged as
  // moving, so death has to be tested first.
  const char* state = mover.IsKill()       ? "dead"
                      : mover.IsStopping() ? "stopped"
                      : mover.IsMoving()   ? "driving"
                                           : "bouncing";
  // The ball's coordinates are written unrounded, unlike the column's, so comparisons of the two
  // need different tolerances.
  const engine::Vec3 pos = mover.object().position();
  const engine::Vec3 atk = mover.CurAtkPos();
  // A ball without a PlayerController reports zero and false for the body's values, so the set of
  // keys stays the same.
  return engine::Json{{"pos", {pos.x, pos.y, pos.z}},
                      {"atk", {atk.x, atk.y, atk.z}},
                      {"state", state},
                      {"destroyCount", body != nullptr ? body->DestroyCount() : 0},
                      {"super", body != nullptr && body->IsSuperTime()},
                      {"broken", body != nullptr && body->IsPlayerDeath()},
                      {"skin", body != nullptr ? body->SelectedBall() : 0}};
}

engine::Json StateSnapshot::fire(const FireBallProc& fire) {
  // "kills" goes on counting during fire mode although "fill" can only fall then; both return to
  // zero together when the meter runs dry or is reset.
  return engine::Json{{"fill", fire.GetFill()}, {"kills", fire.NumKills()}, {"acc", fire.IsAccFire()}, {"on", fire.IsFire()}};
}

engine::Json StateSnapshot::column(const LevelController& level) {
  // Starts as an explicit array so that a column without figures is written as [] and not as null.
  engine::Json figures = engine::Json::array();
  for (const LevelController::BuiltFigure& b : level.Built()) {
    // The handle is empty once the figure's object is gone, which is a later state than IsDeath():
    // a smashed figure that still exists takes the first branch with "dead" true. Both branches
    // must write the same keys, so that a figure's entry keeps its shape after it disappears.
    const Enemy* fig = b.figure.get();
    if (fig != nullptr) {
      const engine::SceneObject& o = fig->object();
      // "scale" is the x factor alone, so a figure scaled unevenly would not show it here.
      figures.push_back({{"k", b.k},
                         {"active", o.activeSelf()},
                         {"dead", fig->IsDeath()},
                         {"pos", vec(o.localPosition())},
                         {"scale", rounded(o.localScale().x)},
                         {"rot", rounded(yawOf(o.localRotation()))},
                         {"parts", static_cast<int>(fig->m_parts.size())},
                         {"walls", LevelController::WallsOf(*fig)}});
    } else {
      // Gone after its smash (or with its column): reported as it was built.
      figures.push_back({{"k", b.k},
                         {"active", false},
                         {"dead", true},
                         {"pos", vec(b.pos)},
                         {"scale", rounded(b.scale)},
                         {"rot", rounded(std::fmod(b.rot, 2.0f * engine::kPi))},
                         {"parts", b.parts},
                         {"walls", b.walls}});
    }
  }
  // The pole and the finish start as empty objects, so their keys are present in every column and
  // {} means that the level has none.
  engine::Json pole = engine::Json::object();
  if (const engine::SceneObject* cylinder = level.m_objCylinder) {
    pole = {{"scale", vec(cylinder->localScale())}, {"pos", vec(cylinder->localPosition())}};
  }
  engine::Json finish = engine::Json::object();
  if (const FinishPark* f = level.Finish()) {
    finish = {{"pos", vec(f->object().localPosition())}, {"done", f->Finished()}};
  }
  // The three trees are moved into the result to avoid copying every figure; they must not be used
  // after this line.
  return {{"figures", std::move(figures)}, {"pole", std::move(pole)}, {"finish", std::move(finish)}};
}

engine::Json StateSnapshot::hud(const UISettingView& hud) {
  // A missing text widget reads as an empty string, in line with the other defaults here: 0 for a
  // fill, false for a visibility flag and white for the ring's colour.
  auto text = [](const engine::Text* t) { return t != nullptr ? t->text : std::string(); };
  const engine::Color ring = hud.m_imgCircleBar != nullptr ? hud.m_imgCircleBar->color : engine::Color::white();
  // The ring and the warning report their own switch (activeSelf), so they can be true while a
  // parent hides them; screens() asks for visibility through the whole hierarchy instead.
  return engine::Json{
      {"numL", text(hud.m_txtNumL)},
      {"numR", text(hud.m_txtNumR)},
      {"bar", hud.m_imgBar != nullptr ? hud.m_imgBar->fillAmount : 0.0f},
      {"score", text(hud.m_txtScore)},
      {"ring",
       engine::Json{{"visible", hud.m_circleBar != nullptr && hud.m_circleBar->activeSelf()},
                    {"fill", hud.m_imgCircleBar != nullptr ? hud.m_imgCircleBar->fillAmount : 0.0f},
                    {"color", engine::Json::array({ring.r, ring.g, ring.b, ring.a})}}},
      {"warning", hud.m_objWarning != nullptr && hud.m_objWarning->activeSelf()},
  };
}

engine::Json StateSnapshot::screens(const UIController& ui) {
  // Takes the component base class so that one test serves every view. A view that was never
  // attached counts as not visible, and so does one whose ancestor is switched off.
  auto visible = [](const engine::Component* c) { return c != nullptr && c->object().activeInHierarchy(); };
  return engine::Json{{"StartMenu", visible(ui.MMainMenuView)}, {"GameOver", visible(ui.MUiGameFailView)},
                      {"Win", visible(ui.MUiGameWinView)},      {"RateUs", visible(ui.MUiMaskView)},
                      {"SelectBall", visible(ui.MUISelectView)}};
}

engine::Json StateSnapshot::focus(engine::Engine& engine) {
  engine::EventSystem& events = engine::EventSystem::of(engine);
  const engine::SceneObject* focused = events.focused();
  // Both arms are wrapped in Json so that they share a type; the default-constructed one is
  // written as null. Whether the focus shows is a separate value, so a control can be named here
  // while its highlight is hidden.
  return engine::Json{{"control", focused != nullptr ? engine::Json(controlPath(*focused)) : engine::Json()},
                      {"visible", events.focusVisible()}};
}

engine::Json StateSnapshot::background(const UIController& ui) {
  // A missing renderer, material or texture leaves the name empty, while the index is reported
  // regardless.
  const engine::Material* m = ui.BackTexture != nullptr ? ui.BackTexture->drawnMaterial() : nullptr;
  const std::string name = m != nullptr && m->mainTexture ? m->mainTexture->name : "";
  return engine::Json{{"id", ui.backGroundId}, {"texture", name}};
}

}  // namespace app
