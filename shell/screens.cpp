// Placeholder until the title menu, instructions and credits are built:
// the menu starts a game at once and the credits end at once.
#include "shell/shell.h"
void RunMenu() {
    menuActive = 0;
    gameRunning = 1;
    NewGame();
}
void RunInstructions() { instructionsActive = 0; }
void ShowCredits() { creditsActive = 0; }
