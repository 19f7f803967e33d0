// A store killed at random moments: every save that returned is still there, and the file is
// sound. A child process writes and saves in a loop, reporting each save that returned through a
// pipe, until SIGKILL stops it.
#include "engine/store/PrefsStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace {

using engine::Log;
using engine::LogLevel;
using engine::PrefsStore;

/// The text saved in ring slot `i % 16`: long enough to span several pages, so that a save is
/// many writes and a kill can land between them.
std::string ringText(int i) { return std::to_string(i) + std::string(9000, static_cast<char>('a' + i % 26)); }

/// The child: saves "last", its "twin" and a slot of a ring in one transaction, over and over,
/// and reports the number of each save that returned. Never returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir, int reportFd) {
  Log log;
  auto store = PrefsStore::open(dir, log);
  for (int i = store->getInt("last").value_or(0) + 1;; ++i) {
    store->setInt("last", i);
    store->setInt("twin", i);
    store->setText("ring" + std::to_string(i % 16), ringText(i));
    if (store->save()) {
      if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
        _exit(3);
      }
    }
  }
}

/// Reads every report still in the pipe; the highest number, or `seen` when there is none.
int highestReported(int fd, int seen) {
  int n = 0;
  while (read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
    seen = std::max(seen, n);
  }
  return seen;
}

TEST(PrefsStore, SavesThatReturnedSurviveSigkillAtRandomMoments) {
  testing_support::TempDir dir;
  std::mt19937 rng(20261222u);
  std::uniform_int_distribution<int> killAfterMicros(0, 12000);
  int returned = 0;  // the highest save any child reported as returned
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2] = {-1, -1};
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeUntilKilled(dir.path(), fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(rng)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    returned = highestReported(fds[0], returned);
    close(fds[0]);

    Log log;
    int warnings = 0;
    log.addSink([&](LogLevel level, std::string_view) { warnings += level >= LogLevel::Warn; });
    auto store = PrefsStore::open(dir.path(), log);
    ASSERT_FALSE(store->isInMemory());
    ASSERT_EQ(warnings, 0) << "the file was found damaged";
    const int last = store->getInt("last").value_or(0);
    ASSERT_GE(last, returned);
    // A save is all or nothing.
    ASSERT_EQ(store->getInt("twin").value_or(0), last);
    if (last > 0) {
      ASSERT_TRUE(store->getText("ring" + std::to_string(last % 16)) == ringText(last))
          << "the ring slot of save " << last << " is torn";
    }
    ASSERT_EQ(store->integrityCheck(), "ok");
  }
  EXPECT_GT(returned, 0) << "no child ever saved: the kills came too early to test anything";
}

}  // namespace
