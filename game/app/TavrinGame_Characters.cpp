// The playable character a run starts with.
#include "app/TavrinGame.h"

#include "core/NLog.h"
#include "frontend/CharSelMenu.h"

namespace
{
// The character of the zero-content game, used when the list names none.
constexpr const char* BuiltInPlayer = "XK_Vireo.ndd";
constexpr const char* BuiltInMapPlayer = "XK_Mapfarer.ndd";
} // namespace

void TavrinGame::SelectFirstCharacter()
{
	NUtilVector<CharacterInfo> characters;
	CharSelMenu::EnumerateCharacters(characters);
	if (characters.Count == 0)
	{
		NLogDevErrorf("\"_Tuning_Characters.ndd\" lists no character (Characters/Character with Name and Definition "
		              "expected); the run starts with \"%s\"",
		              BuiltInPlayer);
		playerKernelFile = BuiltInPlayer;
		mapPlayerKernelFile = BuiltInMapPlayer;
		return;
	}
	playerKernelFile = characters.Data[0].Definition;
	mapPlayerKernelFile = characters.Data[0].MapDef;
}
