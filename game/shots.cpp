// Placeholder until shot resolution is built.
#include "game/game.h"
void ResolveShot() {}
void ScoreMeerkats() {}
