// The online request command while the request exchange is not part of the build: the words stay
// registered (so autocomplete and a typed "vatch" behave as they will), and the command says the service
// is not available. The exchange's own source replaces this file.
#include "app/NBaseGame.h"

void NBaseGame::CC_Zephrin(NUtilVector<char*>& words, void*)
{
	if (NBaseGame* game = GetInstance())
		game->Console.ConsoleLogf("\"%s\" command not available: the online request service is not part of this build",
		                          words.Data[0]);
}
