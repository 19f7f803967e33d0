// A virtual X display of one test's own (Xvfb on the first free display number), for a windowed
// run that must keep the input focus: on the display the other tests share, a window another
// test opens takes the focus, and a game that follows the focus pauses until it comes back.
#pragma once

#include <string>
#include <sys/types.h>

namespace e2e {

class PrivateDisplay {
 public:
  /// Starts Xvfb with a screen of `width` x `height` and waits (up to 10 s) until it answers.
  PrivateDisplay(int width, int height);
  /// Stops the server and waits for it to go.
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  /// The DISPLAY value (":N"), or empty when no server could be started.
  const std::string& name() const { return m_name; }
  /// Why there is no display, when there is none.
  const std::string& why() const { return m_why; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
  std::string m_why;
};

}  // namespace e2e
