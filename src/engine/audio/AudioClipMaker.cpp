// Clips made once, by the background worker or by their first caller.
#include "engine/audio/AudioClipMaker.h"

#include "engine/core/Engine.h"
#include "engine/platform/Threads.h"

namespace engine {

// Makes each clip once, on the worker thread or in its first caller. add() gives the same shared
// Job to the queue and to the returned source; both end in get(), where call_once runs the recipe
// for whoever comes first and makes the other wait. The mutex guards the queue and flags, not the
// making.
struct AudioClipMaker::Job {
  explicit Job(Recipe r) : recipe(std::move(r)) {}

  AudioClipPtr get() {
    std::call_once(once, [this] {
      clip = recipe();
      recipe = nullptr;  // what it captured is no longer needed
    });
    return clip;
  }

  std::once_flag once;
  Recipe recipe;
  AudioClipPtr clip;
};

AudioClipMaker::AudioClipMaker() {
  // Without threads there is no worker: each clip is made by its first play.
  if constexpr (Threads::kAvailable) {
    m_worker = std::thread([this] { run(); });
  }
}

AudioClipMaker::~AudioClipMaker() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the lock, so that the worker cannot miss it between testing its condition and
    // going to sleep.
    m_stop = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  if (m_worker.joinable()) {
    m_worker.join();
  }
}

AudioClipMaker& AudioClipMaker::of(Engine& engine) {
  if (AudioClipMaker* existing = engine.system<AudioClipMaker>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<AudioClipMaker>());
}

AudioClipMaker::ClipSource AudioClipMaker::add(Recipe recipe) {
  auto job = std::make_shared<Job>(std::move(recipe));
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With no worker nothing would drain the queue, so the job then lives in its source alone.
    if (m_worker.joinable()) {
      m_queue.push_back(job);
    }
  }
  m_wake.notify_one();
  return [job] { return job->get(); };
}

void AudioClipMaker::hold() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_held = true;
}

void AudioClipMaker::release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = false;
  }
  m_wake.notify_one();
}

void AudioClipMaker::run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || (!m_held && !m_queue.empty()); });
    if (m_stop) {
      return;
    }
    const std::shared_ptr<Job> job = std::move(m_queue.front());
    m_queue.pop_front();
    // Unlocked while the recipe runs, so that add() and hold() need not wait for a slow clip.
    lock.unlock();
    job->get();
    lock.lock();
  }
}

}  // namespace engine
