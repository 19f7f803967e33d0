#pragma once
#include "engine/core/Engine.h"
#include "state/Store.h"
