// Store page addresses.
#include "ui/StorePage.h"

#include "engine/platform/SystemBrowser.h"

// Open() passes the address built by Url() to the system browser; the id goes in as given,
// unescaped.
std::string StorePage::Url(std::string_view appId) {
  return "https://play.google.com/store/apps/details?id=" + std::string(appId);
}

void StorePage::Open(engine::Engine& engine, std::string_view appId) {
  engine::SystemBrowser::of(engine).open(engine, Url(appId));
}
