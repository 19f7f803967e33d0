// What a share is for: the game itself from the start menu, a continue after a crash, or the result
// of an attempt (level complete or game over).
#pragma once

#include <cstdint>

enum class ShareType : std::int32_t { None = 0, HomePage = 1, Continue = 2, Clearing = 3 };
