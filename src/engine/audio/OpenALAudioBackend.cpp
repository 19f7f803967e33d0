// OpenAL Soft: one AL source per voice, one AL buffer per clip, non-spatial playback.
#include "engine/audio/OpenALAudioBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL (over Web Audio) has no extension header, and so no output limiter and no
// loopback device; sound plays all the same.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Tested with #if, so both branches define it as 1 or 0; it decides whether the limiter attributes
// and the loopback code are compiled at all.
#define TUMBLE_OPENAL_EXTENSIONS 1
#else
#define TUMBLE_OPENAL_EXTENSIONS 0
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Plays clips by mapping voice numbers to OpenAL sources and clips to cached 16-bit buffers,
// inside one context per backend. openDevice() or openLoopback() makes the device and context and
// hands them over in an Impl, which the destructor tears down. AL calls act on whichever context
// is current, so the methods switch to their own before touching AL. A voice comes from
// createVoice(); play() fetches its buffer through bufferFor(), sets gain and pitch through
// apply() and starts the source. A loopback backend mixes only when render() asks for frames.
struct OpenALAudioBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  void (*renderSamples)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;  ///< alcRenderSamplesSOFT
  struct Buffer {
    AudioClipPtr clip;  ///< Kept alive so that the key cannot be reused by another clip.
    ALuint buffer = 0;
  };
  // Filled at a clip's first play and emptied only with the backend, so replaying a clip costs no
  // new conversion but its samples stay in memory until then.
  std::map<const AudioClip*, Buffer> buffers;
  struct Source {
    ALuint source = 0;
    AudioClipPtr clip;
  };
  std::vector<Source> sources;  ///< Voice v at index v - 1; source 0 marks a free slot.
  std::vector<ALuint> paused;   ///< Sources held by setPaused(true), to go on after.
};

namespace {

#if TUMBLE_OPENAL_EXTENSIONS
/// Attributes asking for the output limiter, so that many sounds at once duck instead of clipping.
const ALCint kLimiterAttrs[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#else
// Null means default attributes to alcCreateContext, so openDevice() needs no branch of its own.
const ALCint* const kLimiterAttrs = nullptr;
#endif

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openDevice(Log& log) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    return nullptr;
  }
  // The header only shows that the limiter was known at build time; the library found at run time
  // may lack it, so the attribute is passed only when the device reports it.
  const bool limiter = alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE;
  ALCcontext* context = alcCreateContext(device, limiter ? kLimiterAttrs : nullptr);
  if (context == nullptr) {
    log.warn("audio: the sound device would not make a context (error {:#x})", alcGetError(device));
    // No Impl owns the device yet, so each early return after opening has to close it by hand.
    alcCloseDevice(device);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  impl->context = context;
  ALCint rate = 0;
  // The device picks its own mixing rate, so it is read back for sampleRate() instead of being
  // requested.
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  std::unique_ptr<OpenALAudioBackend> backend(new OpenALAudioBackend(std::move(impl), false, rate));
  backend->makeCurrent();
  const char* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
  log.info("audio: OpenAL on \"{}\" at {} Hz", deviceName != nullptr ? deviceName : "?", rate);
  return backend;
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openLoopback(Log& log, int sampleRate) {
#if !TUMBLE_OPENAL_EXTENSIONS
  log.warn("audio: this OpenAL has no loopback device ({} Hz asked for)", sampleRate);
  return nullptr;
#else
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    log.warn("audio: OpenAL has no loopback device (ALC_SOFT_loopback)");
    return nullptr;
  }
  // Function pointers of an extension come from alcGetProcAddress, cast from its generic type.
  auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // render() calls through this pointer without a check, so a backend is made only when both
  // functions were found.
  if (openLoop == nullptr || render == nullptr) {
    log.warn("audio: OpenAL's loopback functions are missing");
    return nullptr;
  }
  ALCdevice* device = openLoop(nullptr);
  if (device == nullptr) {
    log.warn("audio: OpenAL would not open a loopback device");
    return nullptr;
  }
  // Name and value pairs ended by 0. Stereo and float fix the layout render() writes, two floats a
  // frame; changing either changes the size its callers must provide. HRTF is off so that no
  // headphone filtering colours the mix.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (context == nullptr) {
    log.warn("audio: OpenAL refused a {} Hz float loopback context", sampleRate);
    alcCloseDevice(device);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  impl->context = context;
  impl->renderSamples = render;
  std::unique_ptr<OpenALAudioBackend> backend(new OpenALAudioBackend(std::move(impl), true, sampleRate));
  backend->makeCurrent();
  return backend;
#endif
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl, bool loopback, int sampleRate)
    : m_impl(std::move(impl)), m_loopback(loopback), m_sampleRate(sampleRate) {}

// The order matters: a buffer cannot be deleted while a source still uses it, so sources go first;
// the context is released from being current before it is destroyed, and the device closes last,
// once it has no context left.
OpenALAudioBackend::~OpenALAudioBackend() {
  makeCurrent();
  for (auto& s : m_impl->sources) {
    if (s.source != 0) {
      alSourceStop(s.source);
      alDeleteSources(1, &s.source);
    }
  }
  for (auto& [clip, b] : m_impl->buffers) {
    alDeleteBuffers(1, &b.buffer);
  }
  if (alcGetCurrentContext() == m_impl->context) {
    alcMakeContextCurrent(nullptr);
  }
  alcDestroyContext(m_impl->context);
  alcCloseDevice(m_impl->device);
}

void OpenALAudioBackend::makeCurrent() const {
  // Tests may hold a device and a loopback at once; each call works on its own context.
  if (alcGetCurrentContext() != m_impl->context) {
    alcMakeContextCurrent(m_impl->context);
  }
}

AudioBackend::Voice OpenALAudioBackend::createVoice() {
  makeCurrent();
  ALuint source = 0;
  // AL keeps an error until it is read; this clears an older one so that the check below sees only
  // what alGenSources did.
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) {
    return 0;  // out of sources: this voice stays silent
  }
  // Non-spatial: at the listener, no distance attenuation.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  auto& list = m_impl->sources;
  // Freed slots are reused before the list grows. With voices 1 to 3 and voice 2 destroyed, index
  // 1 is free and the new voice is 1 + 1 = 2; with no free slot the list grows to 4 and the voice
  // is 4. 0 is never a valid voice.
  auto slot = std::find_if(list.begin(), list.end(), [](const Impl::Source& s) { return s.source == 0; });
  if (slot == list.end()) {
    list.push_back({source, nullptr});
    return static_cast<Voice>(list.size());
  }
  *slot = {source, nullptr};
  return static_cast<Voice>(slot - list.begin() + 1);
}

void OpenALAudioBackend::destroyVoice(Voice v) {
  if (v == 0 || v > m_impl->sources.size()) {
    return;
  }
  auto& s = m_impl->sources[v - 1];
  if (s.source != 0) {
    makeCurrent();
    alSourceStop(s.source);
    alDeleteSources(1, &s.source);
  }
  // The slot is emptied, not erased, so that higher voices keep their numbers. This also drops the
  // clip reference and makes a second destroyVoice() do nothing.
  s = {};
}

// Expects a non-null clip and the right context already current; play() sees to both.
unsigned OpenALAudioBackend::bufferFor(const AudioClipPtr& clip) {
  auto it = m_impl->buffers.find(clip.get());
  if (it != m_impl->buffers.end()) {
    return it->second.buffer;
  }
  std::vector<std::int16_t> pcm(clip->samples.size());
  std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float x) {
    // Clamping comes first because a sample beyond 1 would not fit 16 bits: 1.5 becomes 32767, -1
    // becomes -32767, and 0.5 gives 16383.5, rounded to 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
  });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // AL copies the data, so pcm may go at the end of the call. The size is in bytes, two for each
  // sample.
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip->sampleRate);
  m_impl->buffers[clip.get()] = {clip, buffer};
  return buffer;
}

void OpenALAudioBackend::play(Voice v, const AudioClipPtr& clip, const VoiceSettings& s, double startTime, double now) {
  if (v == 0 || v > m_impl->sources.size() || m_impl->sources[v - 1].source == 0) {
    return;
  }
  makeCurrent();
  auto& src = m_impl->sources[v - 1];
  // AL refuses to change the buffer of a playing source, hence the stop first. A null or empty
  // clip ends here, so playing one just silences the voice.
  alSourceStop(src.source);
  alSourcei(src.source, AL_BUFFER, 0);
  src.clip = clip;
  if (!clip || clip->samples.empty()) {
    return;
  }
  alSourcei(src.source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
  apply(v, s, now);
  // A late start (a delayed play reached between frames) skips what would have been heard.
  double offset = std::max(0.0, now - startTime) * static_cast<double>(s.pitch);
  // Offsets count seconds of the clip, hence the factor of pitch: started at 10.0, reached at 10.5
  // with pitch 2, the offset is 1.0. A 0.4 s loop then enters at 0.2, while a 0.8 s one-shot is
  // already over and stays silent. A startTime still ahead gives 0 and plays at once.
  const double length = clip->length();
  if (s.loop) {
    offset = std::fmod(offset, length);
  } else if (offset >= length) {
    return;
  }
  // Set on a stopped source, the offset takes effect at the next alSourcePlay, so it must come
  // before it.
  alSourcef(src.source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
  alSourcePlay(src.source);
}

void OpenALAudioBackend::stop(Voice v) {
  if (v == 0 || v > m_impl->sources.size() || m_impl->sources[v - 1].source == 0) {
    return;
  }
  makeCurrent();
  alSourceStop(m_impl->sources[v - 1].source);
}

void OpenALAudioBackend::apply(Voice v, const VoiceSettings& s, double /*now*/) {
  if (v == 0 || v > m_impl->sources.size() || m_impl->sources[v - 1].source == 0) {
    return;
  }
  makeCurrent();
  const ALuint source = m_impl->sources[v - 1].source;
  alSourcef(source, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
  // OpenAL Soft takes any pitch >= 0 (0 holds the voice still), capped internally.
  alSourcef(source, AL_PITCH, std::max(0.0f, s.pitch));
  alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}

bool OpenALAudioBackend::isPlaying(Voice v, double /*now*/) const {
  if (v == 0 || v > m_impl->sources.size() || m_impl->sources[v - 1].source == 0) {
    return false;
  }
  makeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(m_impl->sources[v - 1].source, AL_SOURCE_STATE, &state);
  // A source held by setPaused(true) is in AL_PAUSED and so counts as not playing.
  return state == AL_PLAYING;
}

void OpenALAudioBackend::setMasterGain(float gain) {
  makeCurrent();
  // The listener's gain scales all sources of this context, on top of each voice's own volume.
  alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenALAudioBackend::setPaused(bool paused) {
  makeCurrent();
  if (paused) {
    m_impl->paused.clear();
    for (const auto& src : m_impl->sources) {
      // Stays AL_STOPPED for a free slot, which the check below then passes over.
      ALint state = AL_STOPPED;
      if (src.source != 0) {
        alGetSourcei(src.source, AL_SOURCE_STATE, &state);
      }
      if (state == AL_PLAYING) {
        alSourcePause(src.source);
        // Only sources that were sounding are noted: alSourcePlay on a stopped one would replay it
        // from the beginning on resume.
        m_impl->paused.push_back(src.source);
      }
    }
  } else {
    for (const ALuint source : m_impl->paused) {
      alSourcePlay(source);  // a paused source goes on from where it was held
    }
    m_impl->paused.clear();
  }
}

void OpenALAudioBackend::render(float* out, int frames) {
  // A device backend has no renderSamples pointer, so this check also guards the call; `out` is
  // then left untouched.
  if (!m_loopback || frames <= 0) {
    return;
  }
  makeCurrent();
  m_impl->renderSamples(m_impl->device, out, frames);
}

}  // namespace engine
