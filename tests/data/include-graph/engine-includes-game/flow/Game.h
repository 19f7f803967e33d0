#pragma once
#include "engine/core/Engine.h"
