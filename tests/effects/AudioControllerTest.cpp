// The sound player over the authored sounds on the headless backend: copies for overlapping and
// pitched sounds and their lifetimes, delays, mute, unknown names and the trace.
#include "effects/AudioController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "scene/SoundAuthor.h"
#include "support/CountingAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SoundPlayer : public ::testing::Test {
 protected:
  SoundPlayer() {
    // The sink is set before the sounds are built and keeps only the "sound" events, so a test can
    // compare the requests it made line by line.
    e.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      if (ev == "sound") {
        lines.push_back(fields);
      }
    });
    SoundAuthor::build(e, refs);
    audio = &refs.audio->object();
    e.frame(kFrame);  // the player gathers its children before its first frame
  }
  // The mute flag is static and outlives the engine, so a test that stops while muted would
  // silence the next one without this reset.
  ~SoundPlayer() override { AudioController::MuteSFX(false); }

  // A copy carries its original's name, and the tests count on the lookup giving the original. The
  // result is used unchecked, so the name must be one of the authored sounds.
  engine::AudioSource* source(const char* name) const { return audio->find(name)->getComponent<engine::AudioSource>(); }
  void seconds(double s) {
    // The small margin keeps rounding in the summed time from adding a frame: 0.1 s is 6 frames
    // and 2.25 s is 135.
    for (double t = 0.0; t < s - 1e-9; t += kFrame) {
      e.frame(kFrame);
    }
  }

  engine::Engine e;
  SceneRefs refs;
  engine::SceneObject* audio = nullptr;
  std::vector<engine::Json> lines;
  // The number of authored sounds, each one child of the player. Copies are appended after them,
  // so the first copy is the child at this index.
  static constexpr std::size_t kSounds = 7;
};

TEST_F(SoundPlayer, SecondJumpInTheSameFrameOverlapsOnACopy) {
  ASSERT_EQ(audio->childCount(), kSounds);
  EXPECT_TRUE(AudioController::Play("jump", 0.0f));
  EXPECT_TRUE(source("jump")->isPlaying());
  EXPECT_EQ(audio->childCount(), kSounds) << "an idle source plays in place";
  EXPECT_TRUE(AudioController::Play("jump", 0.0f));
  ASSERT_EQ(audio->childCount(), kSounds + 1);
  engine::SceneObject* copy = audio->child(kSounds);
  EXPECT_EQ(copy->name(), "jump");
  EXPECT_TRUE(copy->getComponent<engine::AudioSource>()->isPlaying());
  // One second outlasts the clip but not the copy, whose object stays for two. The count is
  // therefore still one above the authored sounds, and a third play that made another copy would
  // raise it.
  seconds(1.0);
  EXPECT_FALSE(source("jump")->isPlaying()) << "a bounce is short";
  EXPECT_TRUE(AudioController::Play("jump", 0.0f));
  EXPECT_EQ(audio->childCount(), kSounds + 1) << "the idle source is reused, no new copy";
}

TEST_F(SoundPlayer, PitchedCopyLivesItsDelayPlusTwoSeconds) {
  EXPECT_TRUE(AudioController::PlayPitch("brick", 1.5f, 0.3f));
  ASSERT_EQ(audio->childCount(), kSounds + 1);
  // A handle turns false once its object is destroyed, which a plain pointer could not show.
  engine::Handle<engine::SceneObject> copy = audio->child(kSounds);
  auto* copySource = copy->getComponent<engine::AudioSource>();
  EXPECT_FLOAT_EQ(copySource->pitch(), source("brick")->pitch() * 1.5f);
  EXPECT_FALSE(source("brick")->isPlaying()) << "the source itself stays idle";
  // The copy is due to go at 0.3 + 2 = 2.3 s. The checks fall on either side of that, after 135
  // frames (2.25 s) and after 141 (2.35 s).
  seconds(2.25);
  EXPECT_TRUE(copy) << "alive at 2.25 s";
  seconds(0.1);
  EXPECT_FALSE(copy) << "gone after 2.3 s";
  EXPECT_EQ(audio->childCount(), kSounds);
}

TEST_F(SoundPlayer, PitchFactorZeroStartsACopyAtPitchZero) {
  // Zero is a valid factor: the request still succeeds and the copy counts as playing.
  EXPECT_TRUE(AudioController::PlayPitch("brick", 0.0f, 0.0f));
  auto* copy = audio->child(kSounds)->getComponent<engine::AudioSource>();
  EXPECT_EQ(copy->pitch(), 0.0f);
  EXPECT_TRUE(copy->isPlaying());
}

TEST_F(SoundPlayer, LoopCopyMadeWhilePlayingIsCutOffAfterTwoPointTwoSeconds) {
  EXPECT_TRUE(AudioController::Play("fire_loop", 0.2f));
  // The first request is still waiting out its delay here but already counts as playing, so the
  // second one goes to a copy. That copy ends at 0.2 + 2 = 2.2 s even though its clip loops.
  EXPECT_TRUE(AudioController::Play("fire_loop", 0.2f));
  ASSERT_EQ(audio->childCount(), kSounds + 1);
  engine::Handle<engine::SceneObject> copy = audio->child(kSounds);
  seconds(2.15);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->getComponent<engine::AudioSource>()->isPlaying());
  seconds(0.1);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(source("fire_loop")->isPlaying()) << "the loop itself plays on";
  EXPECT_TRUE(AudioController::Stop("fire_loop"));
  EXPECT_FALSE(source("fire_loop")->isPlaying());
}

TEST_F(SoundPlayer, MuteBlocksPlayAndStop) {
  EXPECT_TRUE(AudioController::Play("fire_loop", 0.0f));
  AudioController::MuteSFX(true);
  // Stop is refused while muted as well, so a loop started earlier can only be stopped after
  // unmuting, as the end of this test does.
  EXPECT_FALSE(AudioController::Stop("fire_loop"));
  EXPECT_TRUE(source("fire_loop")->isPlaying()) << "a muted Stop leaves the loop running";
  EXPECT_FALSE(AudioController::Play("jump", 0.0f));
  EXPECT_FALSE(AudioController::PlayPitch("brick", 1.2f, 0.0f));
  EXPECT_FALSE(source("jump")->isPlaying());
  EXPECT_EQ(audio->childCount(), kSounds) << "no copy while muted";
  AudioController::MuteSFX(false);
  EXPECT_TRUE(AudioController::Stop("fire_loop"));
  EXPECT_FALSE(source("fire_loop")->isPlaying());
}

TEST_F(SoundPlayer, UnknownNamesFailAndEveryCallIsTraced) {
  EXPECT_FALSE(AudioController::Play("trumpet", 0.0f));
  EXPECT_FALSE(AudioController::Stop("trumpet"));
  EXPECT_TRUE(AudioController::PlayPitch("brick", 1.25f, 0.0f));
  EXPECT_TRUE(AudioController::Stop("brick")) << "a known name answers true even when idle";
  EXPECT_EQ(audio->childCount(), kSounds + 1);
  ASSERT_EQ(lines.size(), 4u);
  // Whole lines are compared, so the order of the fields counts too. A pitched play is traced as
  // "play" with the factor it was given, and a stop with pitch 1 and delay 0. 1.25 has an exact
  // binary form, so it prints without stray digits.
  EXPECT_EQ(lines[0].dump(), R"({"op":"play","name":"trumpet","pitch":1.0,"delay":0.0,"ok":false})");
  EXPECT_EQ(lines[1].dump(), R"({"op":"stop","name":"trumpet","pitch":1.0,"delay":0.0,"ok":false})");
  EXPECT_EQ(lines[2].dump(), R"({"op":"play","name":"brick","pitch":1.25,"delay":0.0,"ok":true})");
  EXPECT_EQ(lines[3].dump(), R"({"op":"stop","name":"brick","pitch":1.0,"delay":0.0,"ok":true})");
}

/// The authored sounds over a backend that counts the voices they hold.
class SoundVoices : public ::testing::Test {
 protected:
  SoundVoices() {
    // The counting backend is in place before the sounds are built, so the voices they take are
    // counted from the start.
    e.addSystem(std::make_unique<engine::AudioSystem>(e.time(), std::make_unique<CountingAudioBackend>(voices)));
    SoundAuthor::build(e, refs);
    AudioController::MuteSFX(false);
    e.frame(kFrame);
  }
  static int capOf(std::string_view name) {
    const auto sounds = SoundAuthor::sounds();
    // The search result is used without a check for the end, so the name must be in the authored
    // list.
    return std::find_if(sounds.begin(), sounds.end(), [name](const SoundAuthor::Sound& s) { return s.name == name; })
        ->voices;
  }

  // Declared before the engine and so destroyed after it, because the backend inside the engine
  // writes its counts here.
  CountingAudioBackend::Counts voices;
  engine::Engine e;
  SceneRefs refs;
};

TEST_F(SoundVoices, BurstOfFiftySmashesHoldsAtMostTheCappedVoices) {
  const int cap = capOf("brick");
  // Fifty smashes in one frame, then fifty at one a frame: each a pitched copy living 2 s.
  for (int i = 0; i < 50; ++i) {
    // The factors run from 1.0 to 1.98. Each request answers true even beyond the cap, which
    // limits the voices held and not the copies made.
    EXPECT_TRUE(AudioController::PlayPitch("brick", 1.0f + 0.02f * static_cast<float>(i), 0.0f));
  }
  e.frame(kFrame);
  EXPECT_LE(voices.most, cap + 1) << "the cap, and one voice fading out to make room";
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(AudioController::PlayPitch("brick", 1.5f, 0.0f));
    e.frame(kFrame);
  }
  EXPECT_LE(voices.most, cap + 1);
  // Copies are appended, so the last child is the newest smash.
  const engine::SceneObject& audio = refs.audio->object();
  EXPECT_TRUE(audio.child(audio.childCount() - 1)->getComponent<engine::AudioSource>()->isPlaying())
      << "the newest smash always sounds";
  // The copies live on for their 2 s, but give their voices back when their clips end.
  for (int f = 0; f < 30; ++f) {
    e.frame(kFrame);
  }
  EXPECT_GT(audio.childCount(), 50u);
  EXPECT_EQ(voices.held, 0);
}

TEST(SoundPlayerGathering, RequestsBeforeTheFirstFrameFailAndGrandchildrenAreNotGathered) {
  engine::Engine e;
  auto& root = e.scene().create("Audio");
  auto& nested = e.scene().create("holder", &root);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->samples.assign(44100, 0.0f);
  // This source sits two levels below the player, which gathers direct children only, so its name
  // stays unknown.
  e.scene().create("deep", &nested).addComponent<engine::AudioSource>().setClip(clip);
  auto& first = e.scene().create("dup", &root).addComponent<engine::AudioSource>();
  auto& second = e.scene().create("dup", &root).addComponent<engine::AudioSource>();
  first.setClip(clip);
  second.setClip(clip);
  // The children are all in place before the player is added, so the refusal that follows comes
  // from the missing first frame and not from missing sounds.
  root.addComponent<AudioController>();
  EXPECT_FALSE(AudioController::Play("dup", 0.0f)) << "not gathered yet";
  e.frame(kFrame);
  EXPECT_FALSE(AudioController::Play("deep", 0.0f));
  EXPECT_TRUE(AudioController::Play("dup", 0.0f));
  EXPECT_TRUE(second.isPlaying()) << "the later child of a name wins";
  EXPECT_FALSE(first.isPlaying());
}

}  // namespace
