// Starting and stopping a private Xvfb: the server picks a free display number itself and writes
// it to a pipe once it listens, so no two tests (nor two builds side by side) can pick the same.
#include "e2e/PrivateDisplay.h"

#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace e2e {

PrivateDisplay::PrivateDisplay(int width, int height) {
  int fds[2] = {-1, -1};
  if (::pipe(fds) != 0) {
    m_why = "cannot make a pipe for Xvfb";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  m_pid = ::fork();
  if (m_pid == 0) {
    ::close(fds[0]);
    // The server goes with the test, even when the test is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The server's own chatter would only clutter the test's output.
    if (std::freopen("/dev/null", "wb", stderr) == nullptr || std::freopen("/dev/null", "wb", stdout) == nullptr) {
      ::_exit(127);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (m_pid < 0) {
    ::close(fds[0]);
    m_why = "cannot start Xvfb";
    return;
  }
  // The number comes as one line once the server listens; end of file means it gave up.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 || ::read(fds[0], &c, 1) != 1) {
      break;
    }
    number += c;
  }
  ::close(fds[0]);
  if (number.size() < 2 || number.back() != '\n') {
    m_why = "Xvfb did not start (is it installed?)";
    return;
  }
  number.pop_back();
  m_name = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
  }
}

}  // namespace e2e
