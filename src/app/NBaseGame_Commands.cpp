#include "app/NBaseGame.h"

void NBaseGame::RegisterConsoleCommands() {}
