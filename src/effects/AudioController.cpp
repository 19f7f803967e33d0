// The sound player's requests.
#include "effects/AudioController.h"

#include "engine/core/Engine.h"
#include "state/GlobalDataCenter.h"

// Serves sound requests made through static calls, which reach the running scene's player through
// _instance, set in awake() and cleared in onDestroy(). start() fills the name-to-source map that
// Find() reads, so a request made before it finds no sound. Play() and PlayPitch() look up a
// source, copy it where needed, start it and trace the outcome, while Stop() acts on the mapped
// source alone.
void AudioController::awake() { _instance = this; }

void AudioController::start() {
  engine::SceneObject& self = object();
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    engine::SceneObject* child = self.child(i);
    if (auto* source = child->getComponent<engine::AudioSource>()) {
      m_clips[child->name()] = source;  // a later child of the same name replaces an earlier one
    }
  }
  MuteSFX(GlobalDataCenter::Instance().muteSFX());
}

void AudioController::onDestroy() {
  // The sources die with this scene; a later scene's player gathers its own.
  if (_instance == this) {
    _instance = nullptr;
  }
}

void AudioController::MuteSFX(bool mute) {
  if (_instance != nullptr) {
    _instance->m_sfxMute = mute;
  }
}

engine::AudioSource* AudioController::Find(std::string_view name) {
  if (_instance == nullptr) {
    return nullptr;
  }
  auto it = _instance->m_clips.find(name);
  return it == _instance->m_clips.end() ? nullptr : it->second.get();
}

engine::AudioSource* AudioController::MakeCopy(engine::AudioSource& source, float delay) {
  engine::Scene& scene = source.scene();
  engine::SceneObject* parent = _instance != nullptr ? &_instance->object() : source.object().parent();
  engine::SceneObject& copy = scene.instantiate(source.object(), parent);
  // The delay is added so that waiting does not use up playing time: a delay of 0.5 destroys the
  // copy 2.5 seconds from now.
  scene.destroy(copy, delay + kCopyLifetime);
  return copy.getComponent<engine::AudioSource>();
}

void AudioController::StartSource(engine::AudioSource& source, float delay) {
  if (delay > 0.0f) {
    source.playDelayed(delay);
  } else {
    source.play();
  }
}

void AudioController::TraceCall(std::string_view op, std::string_view name, float pitch, float delay, bool ok) {
  if (_instance == nullptr) {
    return;  // no scene, so no run to trace
  }
  _instance->engine().trace().write(
      "sound", engine::Json{{"op", op}, {"name", name}, {"pitch", pitch}, {"delay", delay}, {"ok", ok}});
}

bool AudioController::Play(std::string_view name, float delay) {
  bool ok = false;
  engine::AudioSource* source = IsMuted() ? nullptr : Find(name);
  if (source != nullptr) {
    // Starting the mapped source again would disturb the sound it is playing, so the overlap goes
    // to a copy.
    if (source->isPlaying()) {
      source = MakeCopy(*source, delay);
    }
    if (source != nullptr) {
      StartSource(*source, delay);
      ok = true;
    }
  }
  TraceCall("play", name, 1.0f, delay, ok);
  return ok;
}

bool AudioController::PlayPitch(std::string_view name, float pitch, float delay) {
  bool ok = false;
  engine::AudioSource* source = IsMuted() ? nullptr : Find(name);
  if (source != nullptr) {
    // A copy is made even when the source is idle, so the pitch change stays off the mapped source
    // and later plays keep the authored pitch.
    if (engine::AudioSource* copy = MakeCopy(*source, delay)) {
      copy->setPitch(copy->pitch() * pitch);
      StartSource(*copy, delay);
      ok = true;
    }
  }
  TraceCall("play", name, pitch, delay, ok);
  return ok;
}

bool AudioController::Stop(std::string_view name) {
  bool ok = false;
  engine::AudioSource* source = IsMuted() ? nullptr : Find(name);
  if (source != nullptr) {
    if (source->isPlaying()) {
      source->stop();
    }
    ok = true;
  }
  TraceCall("stop", name, 1.0f, 0.0f, ok);
  return ok;
}
