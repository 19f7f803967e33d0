#pragma once
#include "engine/core/Engine.h"
#include "ui/Screen.h"
