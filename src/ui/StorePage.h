// The game's pages in the app store: the application ids (build settings, kept here and nowhere
// else) and opening a page in the system browser.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

class StorePage {
 public:
  /// The id whose page the start menu's rate button opens.
  static constexpr std::string_view kStartMenuAppId = "com.quillworks.tumbleorb";
  /// The id whose page a high rating in the rate-us dialog opens.
  static constexpr std::string_view kRateUsAppId = "com.pellet.plays.drift.tumbleorb";

  /// The store page of application `appId`: path "/store/apps/details", query key "id".
  static std::string Url(std::string_view appId);
  /// Opens the store page of `appId` in the system browser (fire and forget).
  static void Open(engine::Engine& engine, std::string_view appId);
};
