// The program: parses the command line and runs the game in a window or headless.
#pragma once

namespace app {

class App {
 public:
  static int main(int argc, char** argv);
};

}  // namespace app
