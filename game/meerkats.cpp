// Placeholder until the meerkats are built.
#include "game/game.h"
void MoveMeerkats() {}
