// The JSON value type of the trace and snapshots (keys keep their insertion order).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
