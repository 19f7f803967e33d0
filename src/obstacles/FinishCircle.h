// A marker on the finish platform's decoration; it reacts to nothing that enters it.
#pragma once

#include "engine/core/Component.h"

class FinishCircle : public engine::ComponentOf<FinishCircle> {};
