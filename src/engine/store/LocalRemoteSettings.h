// The remote-settings service of a build without a server (the desktop game).
#pragma once

#include "engine/store/RemoteSettings.h"

namespace engine {

/// Every key holds the empty value of its kind (0, 0.0, false, the empty text), so the default a
/// caller gives is never used; nothing is fetched, so neither notification ever comes.
class LocalRemoteSettings : public RemoteSettings {
 public:
  int getInt(std::string_view key, int defaultValue) const override;
  float getFloat(std::string_view key, float defaultValue) const override;
  bool getBool(std::string_view key, bool defaultValue) const override;
  std::string getString(std::string_view key, std::string_view defaultValue) const override;
};

}  // namespace engine
