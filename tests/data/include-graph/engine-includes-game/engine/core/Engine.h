#pragma once
#include "flow/Game.h"
