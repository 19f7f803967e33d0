// What a share is for: the result after a level, a continue after a crash, or the game itself.
#pragma once

enum class ShareType { Clearing, Continue, HomePage };
