// The browser of runs without a window: pages are traced, and nothing is opened.
#pragma once

#include "engine/platform/SystemBrowser.h"

namespace engine {

class HeadlessBrowser final : public SystemBrowser {
 protected:
  bool show(Engine& engine, const std::string& url) override;
};

}  // namespace engine
