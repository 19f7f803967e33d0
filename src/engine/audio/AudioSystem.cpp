// The audio system: backend choice, delayed starts, voice caps, fades and releases.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(const Time& time, std::unique_ptr<AudioBackend> backend)
    : m_time(time), m_backend(std::move(backend)) {}

AudioSystem::~AudioSystem() {
  for (Play& p : m_plays) {
    release(p);
  }
}

AudioSystem& AudioSystem::of(Engine& engine) {
  if (AudioSystem* existing = engine.system<AudioSystem>()) {
    return *existing;
  }
  std::unique_ptr<AudioBackend> backend;
  if (!engine.headless()) {
    backend = OpenALAudioBackend::openDevice(engine.log());
    if (!backend) {
      engine.log().info("audio: no sound device; the game goes on silently");
    }
  }
  if (!backend) {
    backend = std::make_unique<HeadlessAudioBackend>();
  }
  return engine.addSystem(std::make_unique<AudioSystem>(engine.time(), std::move(backend)));
}

double AudioSystem::now() const { return m_time.realtime(); }

AudioSystem::Play* AudioSystem::find(Voice v) {
  auto it = std::find_if(m_plays.begin(), m_plays.end(),
                         [v](const Play& p) { return p.id == v && p.state != State::Done; });
  return v == 0 || it == m_plays.end() ? nullptr : &*it;
}

const AudioSystem::Play* AudioSystem::find(Voice v) const { return const_cast<AudioSystem*>(this)->find(v); }

AudioSystem::Voice AudioSystem::play(const AudioClipPtr& clip, const VoiceSettings& s, double delay, int cap) {
  const double t = now();
  Play p;
  p.id = m_nextId++;
  p.clip = clip;
  p.settings = s;
  p.cap = std::max(1, cap);
  p.due = delay > 0.0 ? t + delay : t;
  m_plays.push_back(std::move(p));
  const Voice id = m_plays.back().id;
  if (delay <= 0.0) {
    start(id, t);
  }
  return id;
}

void AudioSystem::start(Voice id, double now) {
  const AudioClip* clip = find(id)->clip.get();
  makeRoom(clip, find(id)->cap, now);
  Play& p = *find(id);
  p.voice = m_backend->createVoice();
  if (p.voice == 0) {
    p.state = State::Done;  // the backend is out of voices: this sound stays silent
    return;
  }
  p.state = State::Sounding;
  m_backend->play(p.voice, p.clip, p.settings, p.due, now);
  // The list stays in order of starting, so that the oldest sound is the first found.
  auto it = std::find_if(m_plays.begin(), m_plays.end(), [id](const Play& q) { return q.id == id; });
  std::rotate(it, it + 1, m_plays.end());
}

void AudioSystem::makeRoom(const AudioClip* clip, int cap, double now) {
  int own = 0;
  for (const Play& p : m_plays) {
    own += p.state == State::Sounding && p.clip.get() == clip ? 1 : 0;
  }
  if (own >= cap) {
    // One voice of a clip fades out at a time: the rest of one still fading is cut (it is on its
    // way down already), so that a clip never holds more than cap + 1 voices.
    for (Play& p : m_plays) {
      if (p.state == State::Fading && p.clip.get() == clip) {
        release(p);
      }
    }
    for (Play& p : m_plays) {  // oldest first
      if (own < cap) {
        break;
      }
      if (p.state == State::Sounding && p.clip.get() == clip) {
        fade(p, now);
        --own;
      }
    }
  }
  // Past the total, a fading voice goes first (it is on its way down), else the oldest sound.
  while (heldVoices() >= kMaxVoices) {
    auto victim = std::find_if(m_plays.begin(), m_plays.end(), [](const Play& p) { return p.state == State::Fading; });
    if (victim == m_plays.end()) {
      victim = std::find_if(m_plays.begin(), m_plays.end(), [](const Play& p) { return p.state == State::Sounding; });
    }
    release(*victim);
  }
}

void AudioSystem::fade(Play& p, double now) {
  if (p.state == State::Sounding) {
    p.state = State::Fading;
    p.fadeFrom = now;
  }
}

void AudioSystem::release(Play& p) {
  if (p.voice != 0) {
    m_backend->stop(p.voice);
    m_backend->destroyVoice(p.voice);
    p.voice = 0;
  }
  p.state = State::Done;
}

void AudioSystem::stop(Voice v) {
  if (Play* p = find(v)) {
    if (p->state == State::Waiting) {
      p->state = State::Done;  // a start that never came
    } else {
      fade(*p, now());
    }
  }
}

void AudioSystem::apply(Voice v, const VoiceSettings& s) {
  Play* p = find(v);
  if (p == nullptr || p->state == State::Fading) {
    return;
  }
  p->settings = s;
  if (p->state == State::Sounding) {
    m_backend->apply(p->voice, s, now());
  }
}

bool AudioSystem::isPlaying(Voice v) const {
  const Play* p = find(v);
  if (p == nullptr) {
    return false;
  }
  return p->state == State::Waiting || (p->state == State::Sounding && m_backend->isPlaying(p->voice, now()));
}

int AudioSystem::heldVoices() const {
  return static_cast<int>(std::count_if(m_plays.begin(), m_plays.end(), [](const Play& p) {
    return p.state == State::Sounding || p.state == State::Fading;
  }));
}

void AudioSystem::lateFrame(Engine& /*engine*/) {
  const double t = now();
  // Due starts, in the order they were asked for.
  std::vector<Voice> due;
  for (const Play& p : m_plays) {
    if (p.state == State::Waiting && p.due <= t) {
      due.push_back(p.id);
    }
  }
  for (Voice id : due) {
    start(id, t);
  }
  // Fades step down with the frames; ended sounds and finished fades give their voices back.
  for (Play& p : m_plays) {
    if (p.state == State::Fading) {
      // The voice is released a frame after its gain reached 0, so that it stops in silence.
      if (p.silent) {
        release(p);
        continue;
      }
      const double left = std::max(0.0, 1.0 - (t - p.fadeFrom) / kStopFade);
      VoiceSettings quieter = p.settings;
      quieter.volume = p.settings.volume * static_cast<float>(left);
      m_backend->apply(p.voice, quieter, t);
      p.silent = left <= 0.0;
    } else if (p.state == State::Sounding && !m_backend->isPlaying(p.voice, t)) {
      release(p);
    }
  }
  std::erase_if(m_plays, [](const Play& p) { return p.state == State::Done; });
}

void AudioSystem::setPaused(Engine& /*engine*/, bool paused) { m_backend->setPaused(paused); }

}  // namespace engine
