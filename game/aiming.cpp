// Placeholder until aiming and firing are built.
#include "game/game.h"
void HandlePlayInput() {}
void MoveCrosshair() {}
void UpdateClickLatch() {}
