// Choosing the browser, checking addresses and tracing every page asked for.
#include "engine/platform/SystemBrowser.h"

#include "engine/platform/DesktopBrowser.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessBrowser.h"

#include <memory>

namespace engine {

SystemBrowser& SystemBrowser::of(Engine& engine) {
  // A browser already registered wins, so headless() is consulted only when none is found.
  if (SystemBrowser* existing = engine.system<SystemBrowser>()) {
    return *existing;
  }
  if (engine.headless()) {
    return engine.addSystem(std::make_unique<HeadlessBrowser>());
  }
  return engine.addSystem(std::make_unique<DesktopBrowser>());
}

bool SystemBrowser::isSafeUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
    return false;
  }
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    // Non-ASCII bytes fail the upper bound (UTF-8 "é" starts with 0xC3), so such characters must
    // arrive percent-encoded.
    if (c <= 0x20 || c >= 0x7f || ch == '"' || ch == '\'' || ch == '\\' || ch == '`' || ch == '<' || ch == '>') {
      return false;
    }
  }
  return true;
}

bool SystemBrowser::open(Engine& engine, const std::string& url) {
  // Written before the check, so that refused addresses leave a trace line too.
  engine.trace().write("browser", Json{{"url", url}});
  if (!isSafeUrl(url)) {
    engine.log().warn("browser: {} is not a web page address; not opened", url);
    return false;
  }
  engine.log().info("browser: {}", url);
  return show(engine, url);
}

}  // namespace engine
