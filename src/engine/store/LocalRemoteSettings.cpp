// The server-less remote settings: empty values for every key.
#include "engine/store/LocalRemoteSettings.h"

namespace engine {

int LocalRemoteSettings::getInt(std::string_view, int) const { return 0; }

float LocalRemoteSettings::getFloat(std::string_view, float) const { return 0.0f; }

bool LocalRemoteSettings::getBool(std::string_view, bool) const { return false; }

std::string LocalRemoteSettings::getString(std::string_view, std::string_view) const { return {}; }

}  // namespace engine
