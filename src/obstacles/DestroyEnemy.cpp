// Self-removal timer.
#include "obstacles/DestroyEnemy.h"

#include "engine/core/Scene.h"

// Hands the scene one delayed destroy, so nothing counts down per frame.
void DestroyEnemy::start() { scene().destroy(object(), kLifetime); }
