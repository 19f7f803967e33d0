// The desktop's browser: the user's default web browser, through SDL (xdg-open on Linux, started
// without a shell, so the address is one argument and nothing else).
#pragma once

#include "engine/platform/SystemBrowser.h"

namespace engine {

class DesktopBrowser final : public SystemBrowser {
 protected:
  bool show(Engine& engine, const std::string& url) override;
};

}  // namespace engine
