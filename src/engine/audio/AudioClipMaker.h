// Clips made by code (synthesised sounds) ahead of need, on one background thread, so that neither
// start-up nor the first play of a sound waits for its samples. A play that comes before the worker
// got to its clip makes the clip itself, or waits for the worker to finish it: every clip is made
// exactly once, by the same recipe, so its samples do not depend on which thread made it. A build
// without threads has no worker, and every clip is made by its first caller.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class AudioClipMaker : public EngineSystem {
 public:
  /// Makes a clip; must not touch state another thread changes (it may run on the worker).
  using Recipe = std::function<AudioClipPtr()>;
  /// Gives the clip, made on first call if the worker has not made it yet. Safe from any thread,
  /// and still valid after the maker is gone.
  using ClipSource = std::function<AudioClipPtr()>;

  AudioClipMaker();
  /// Lets the worker finish the clip in hand and stops it; clips not made yet are made by their
  /// first caller.
  ~AudioClipMaker() override;
  AudioClipMaker(const AudioClipMaker&) = delete;
  AudioClipMaker& operator=(const AudioClipMaker&) = delete;

  /// The maker of `engine`, added to it at first use.
  static AudioClipMaker& of(Engine& engine);

  /// Queues `recipe` for the worker, in order of adding, and answers where its clip comes from.
  ClipSource add(Recipe recipe);
  /// Until release(), the worker starts no clip: a window's first frame then has the processors
  /// to itself. A play meanwhile makes its clip itself, as without a worker.
  void hold();
  void release();

 private:
  struct Job;
  void run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::shared_ptr<Job>> m_queue;
  bool m_stop = false;
  bool m_held = false;
  std::thread m_worker;  // last: starts once everything it uses exists
};

}  // namespace engine
