// Headless runs have no browser to show a page in.
#include "engine/platform/HeadlessBrowser.h"

namespace engine {

bool HeadlessBrowser::show(Engine& /*engine*/, const std::string& /*url*/) { return false; }

}  // namespace engine
