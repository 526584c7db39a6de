// Placeholder until the supply crate is built.
#include "game/game.h"
void TestCrateHit() {}
void CrateFallStep() {}
void PlaceParachute() {}
