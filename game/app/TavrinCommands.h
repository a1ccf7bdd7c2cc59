#pragma once

// The game's console words and command line: its developer and cheat commands on the engine's console,
// the share-code packer and the quick-start words.
#include "core/NString.h"
#include "core/NUtilVector.h"

#include <cstdint>

struct ProcGenStats;
class TavrinGame;

class TavrinCommands
{
public:
	explicit TavrinCommands(TavrinGame& game) : Game(game) {}

	// The game's table (nukesave … attract), after the engine's commands.
	void RegisterConsoleCommands();
	// The game's inline words (crtref, gifmode, ungifmode, pack, unpack, testpack, currentroom, room,
	// which, glitch), case ignored: a matched word runs alone and answers true; false for any other word,
	// which the engine's table then runs.
	bool RunConsoleWord(NUtilVector<char*>& words);
	// After the engine's words, "QuickStart": the first pass forces the quick start and shows the
	// picture; the second also starts the campaign, map and room the next four words name.
	void RunCommandLine(NUtilVector<char*>& words, bool secondPass);
	// The base 32 text of a 64-bit record: a random mask word, then the mask XOR value.
	static NString PackShareValue(uint32_t value, uint32_t mask);
	// The value packed by PackShareValue; false (value untouched) for a text shorter than 64 bits.
	static bool UnpackShareValue(const char* text, uint32_t& value);

	static void CC_NukeSave(NUtilVector<char*>& words, void* userData);
	static void CC_ForceSave(NUtilVector<char*>& words, void* userData);
	static void CC_ForceLoad(NUtilVector<char*>& words, void* userData);
	static void CC_ForceRebuild(NUtilVector<char*>& words, void* userData);
	static void CC_MultiSynthDebug(NUtilVector<char*>& words, void* userData);
	static void CC_Respawn(NUtilVector<char*>& words, void* userData);
	// Each flips its switch of the player's god-mode component and says "on" or "off" in the console;
	// nothing happens without a player.
	static void CC_GodMode(NUtilVector<char*>& words, void* userData);
	static void CC_InfiniteLives(NUtilVector<char*>& words, void* userData);
	static void CC_NoGameOver(NUtilVector<char*>& words, void* userData);
	static void CC_RefillAll(NUtilVector<char*>& words, void* userData);
	static void CC_Attract(NUtilVector<char*>& words, void* userData);
	// The developer command "procgenstats": the generation statistics run through GenerateForStats
	// (installed by level generation), its files written to the working folder.
	static void CC_ProcGenStats(NUtilVector<char*>& words, void* userData);
	static void (*GenerateForStats)(ProcGenStats& stats, void* user);

private:
	TavrinGame& Game;
};
