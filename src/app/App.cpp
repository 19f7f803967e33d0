// The program's entry.
#include "app/App.h"

namespace app {

int App::main(int, char**) { return 0; }

}  // namespace app
