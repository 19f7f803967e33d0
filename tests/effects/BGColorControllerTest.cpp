// The backdrop's colours: red and black at creation, immediate changes, linear fades.
#include "effects/BGColorController.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;
const engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const engine::Color kWhite = engine::Color::white();

// The default tolerance suits colours that were set directly. Colours in mid-fade depend on a sum
// of frame times and are compared with a wider one.
void expectColor(const engine::Color& got, const engine::Color& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
  EXPECT_NEAR(got.a, want.a, tolerance);
}

class Backdrop : public ::testing::Test {
 protected:
  Backdrop() {
    engine::SceneObject& o = m_engine.scene().create("Backdrop");
    // The object stays inactive until the sprite has its material. On an active object the
    // controller looks for its sprite as soon as it is added, as the last test shows, and would
    // find this one half built.
    o.setActive(false);
    m_sprite = &o.addComponent<engine::SpriteRenderer>();
    m_sprite->setSharedMaterial(engine::makeMaterial("Backdrop", engine::Shader::Gradient));
    bg = &o.addComponent<BGColorController>();
    o.setActive(true);
  }
  // Reads what the material shows now, which can differ from the stored pair that a fade starts
  // from.
  engine::Color shown0() const { return bg->material()->getColor(BGColorController::kColor0); }
  engine::Color shown1() const { return bg->material()->getColor(BGColorController::kColor1); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      m_engine.frame(kFrame);
    }
  }

  engine::Engine m_engine;
  engine::SpriteRenderer* m_sprite = nullptr;
  BGColorController* bg = nullptr;
};

TEST_F(Backdrop, StartsRedAndBlackOnItsOwnMaterialInstance) {
  ASSERT_TRUE(bg->material());
  // The controller works on the very material the sprite draws, and that is the sprite's own
  // instance, so its changes leave the shared material alone.
  EXPECT_EQ(bg->material().get(), m_sprite->drawnMaterial());
  EXPECT_TRUE(m_sprite->hasOwnMaterial());
  expectColor(shown0(), engine::Color::red());
  expectColor(shown1(), engine::Color::black());
  EXPECT_EQ(BGColorController::Instance(), bg);
}

TEST_F(Backdrop, SetColorShowsAtOnceButAFadeStartsFromTheStoredPair) {
  bg->SetColor(kBlue, kWhite);
  expectColor(shown0(), kBlue);
  expectColor(shown1(), kWhite);
  expectColor(bg->storedFirst(), engine::Color::red());
  // Only a finished fade or one of zero time updates the stored pair; SetColor does not.
  bg->ChangeColor(kWhite, kWhite, 1.0f);
  frames(1);
  // The first fade frame shows the stored red and black, not the blue that was showing.
  expectColor(shown0(), engine::Color::red());
  expectColor(shown1(), engine::Color::black());
}

TEST_F(Backdrop, AFadeIsLinearAndEndsExactlyOnTheTargetWhenItsTimeIsUsedUp) {
  bg->ChangeColor(kBlue, kWhite, 1.0f);
  // The first frame of a fade shows progress 0, so frame n shows (n - 1) / 60.
  frames(31);  // the fade shows progress 30/60 in its 31st frame
  expectColor(shown0(), engine::lerp(engine::Color::red(), kBlue, 0.5f), 1e-4f);
  expectColor(shown1(), engine::lerp(engine::Color::black(), kWhite, 0.5f), 1e-4f);
  EXPECT_TRUE(bg->fading());
  // One second of 1/60 s frames: 60 frames, or 61 when the float sum falls just short of it.
  int more = 0;
  // The limit of 40 ends the loop if the fade never does, and the count check below then fails.
  while (bg->fading() && more < 40) {
    frames(1);
    ++more;
  }
  EXPECT_GE(31 + more, 60);
  EXPECT_LE(31 + more, 61);
  expectColor(shown0(), kBlue);
  expectColor(shown1(), kWhite);
  expectColor(bg->storedFirst(), kBlue);
  expectColor(bg->storedSecond(), kWhite);
}

TEST_F(Backdrop, ASecondFadeRestartsFromThePairStoredBeforeTheFirst) {
  bg->ChangeColor(kBlue, kWhite, 1.0f);
  // After 40 frames the backdrop shows 39/60 of the way to blue and white, but the stored pair is
  // still red and black. The second fade therefore jumps back to that pair.
  frames(40);
  bg->ChangeColor(kWhite, kBlue, 1.0f);
  frames(1);
  expectColor(shown0(), engine::Color::red());
  expectColor(shown1(), engine::Color::black());
}

TEST_F(Backdrop, ZeroTimeShowsAtOnceAndNegativeTimeNeverShows) {
  bg->ChangeColor(kBlue, kWhite, 0.0f);
  expectColor(shown0(), kBlue);
  expectColor(bg->storedFirst(), kBlue);
  // A negative time changes neither the shown nor the stored pair, even after two seconds of
  // frames.
  bg->ChangeColor(kWhite, kWhite, -1.0f);
  frames(120);
  expectColor(shown0(), kBlue);
  expectColor(bg->storedFirst(), kBlue);
}

TEST_F(Backdrop, RandColorFadesToRedAndBlackOverTwoSeconds) {
  // The backdrop is moved off red and black first, since a fade to the colours it starts with
  // would show no change.
  bg->ChangeColor(kBlue, kWhite, 0.0f);
  bg->RandColor();
  // Over two seconds, frame 61 shows 60/120, the halfway point, and 60 more frames bring the fade
  // to its end.
  frames(61);
  expectColor(shown0(), engine::lerp(kBlue, engine::Color::red(), 0.5f), 1e-4f);
  frames(60);
  expectColor(shown0(), engine::Color::red());
  expectColor(shown1(), engine::Color::black());
}

TEST(BackdropWithoutSprite, LogsTheMissingComponentAndSkipsEveryColourChange) {
  engine::Engine e;
  std::vector<std::string> errors;
  // The sink is added before the controller, because the error is logged while the component is
  // being added and not in a later frame.
  e.log().addSink([&errors](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) {
      errors.emplace_back(text);
    }
  });
  auto& bg = e.scene().create("Backdrop").addComponent<BGColorController>();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("component"), std::string::npos);
  EXPECT_FALSE(bg.material());
  bg.SetColor(kBlue, kBlue);
  bg.ChangeColor(kBlue, kBlue, 0.5f);
  // 40 frames last longer than the half second asked for.
  for (int i = 0; i < 40; ++i) {
    e.frame(kFrame);
  }
  EXPECT_FALSE(bg.fading());
}

}  // namespace
