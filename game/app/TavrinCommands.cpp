// The game's console words and command line: developer and cheat commands on the engine's console,
// the share-code packer and the quick-start words.
#include "app/TavrinCommands.h"

#include "app/TavrinGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "core/NBaseCodes.h"
#include "core/NBitPacker.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NMathUtil.h"
#include "core/NMersenne.h"
#include "data/NConfigFile.h"
#include "data/NFileIO.h"
#include "data/NDefFileNode.h"
#include "entity/NDataComponent.h"
#include "entity/NSerialComponent.h"
#include "entity/NSerialDataPackage.h"
#include "entity/NSerialResource.h"
#include "input/NInputRecorder.h"
#include "audio/NStreamingAudio_NMS.h"
#include "player/Player.h"
#include "procgen/LayoutStats.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderable.h"
#include "render/NCamera.h"
#include "world/WorldComponent.h"

namespace
{

// A packed record's two fields: the mask word, then the mask XOR the value.
constexpr int ShareFieldBits = 32;
constexpr int ShareRecordBits = 2 * ShareFieldBits;

bool Is(const char* word, const char* name)
{
	return word != nullptr && NString(word) ^ name;
}

NPlayerProfile CurrentProfile()
{
	return NPlayerProfile(TavrinGame::GetInstance()->saveProfile);
}

NSavedGame SavedGame(const NPlayerProfile& profile, const char* name)
{
	return NSerialResource::GetInstance()->GetSavedGame(profile, NHashedString(name));
}

// The base 32 text of bits; the length is raised to whole 32-bit words.
NString EncodeBits(NPackedBits& bits)
{
	int length = bits.GetBitLength();
	if (length % 32 != 0)
		length += 32 - length % 32;
	unsigned char* text = nullptr;
	int textBits = 0;
	Base32Encode(reinterpret_cast<unsigned char*>(bits.GetBits()), length, text, textBits);
	NString result(text != nullptr ? reinterpret_cast<const char*>(text) : "");
	delete[] text;
	return result;
}

// Decodes text and unpacks fields of 32 bits each into record; false when the decoded bits are fewer
// than the record needs (nothing is read past them then).
bool DecodeRecord(const char* text, int fields, NBitPackerSignature& record)
{
	unsigned char* data = nullptr;
	int dataBits = 0;
	const int length = static_cast<int>(std::strlen(text));
	Base32Decode(reinterpret_cast<unsigned char*>(const_cast<char*>(text)), length * 8, data, dataBits);
	if (data == nullptr || dataBits < fields * ShareFieldBits)
	{
		delete[] data;
		return false;
	}
	NPackedBits bits(data, dataBits);
	delete[] data;
	bits.EndianSwapBits();
	record.Data.clear();
	for (int i = 0; i < fields; ++i)
		record.Data.push(NBitPackerDatum(0, ShareFieldBits));
	NBitPacker().UnpackBits(bits, record);
	return true;
}

// The lines of "gifmode" or "ungifmode", run as typed with the change callbacks held back.
void RunConsoleLines(TavrinGame* game, std::initializer_list<const char*> lines)
{
	NConfigFile* config = NConfigFile::GetInstance();
	config->ToggleSuppressCallbacks(true);
	for (const char* line : lines)
		game->consoleCommand(line);
	config->ToggleSuppressCallbacks(false);
}

// The attract recording of a demo name, in the per-user data folder.
NString AttractRecordingPath(const char* name)
{
	char relative[NFILEIO_PATH_SIZE];
	std::snprintf(relative, sizeof(relative), "TEMP_Attract\\attr_%s.nir", name);
	return GetGameDataPath(NString(relative), PATH_TARGET_FILE);
}

NGodModeComponent* PlayerGodMode(TavrinGame* game)
{
	return Resolve<NGodModeComponent>(game->GetPlayerHandle().Get());
}

// Flips one switch of the player's god-mode component and says its new state in the console; without a
// player nothing changes and nothing is said.
void FlipGodModeSwitch(bool NGodModeComponent::*flag, const char* label)
{
	TavrinGame* game = TavrinGame::GetInstance();
	NGodModeComponent* god = PlayerGodMode(game);
	if (god == nullptr)
		return;
	god->*flag = !(god->*flag);
	game->Console.ConsoleLogf("%s: %s", label, god->*flag ? "on" : "off");
}

} // namespace

// ---- The share-code packer ----

NString TavrinCommands::PackShareValue(uint32_t value, uint32_t mask)
{
	NBitPackerSignature record;
	record.Data.push(NBitPackerDatum(mask, ShareFieldBits));
	record.Data.push(NBitPackerDatum(mask ^ value, ShareFieldBits));
	NPackedBits bits;
	NBitPacker().PackBits(bits, record);
	bits.EndianSwapBits();
	return EncodeBits(bits);
}

bool TavrinCommands::UnpackShareValue(const char* text, uint32_t& value)
{
	if (text == nullptr)
		return false;
	NBitPackerSignature record;
	if (!DecodeRecord(text, 2, record))
		return false;
	value = record.Data.Data[0].Value ^ record.Data.Data[1].Value;
	return true;
}

// ---- Registration and dispatch ----

void TavrinGame::RegisterConsoleCommands()
{
	NBaseGame::RegisterConsoleCommands();
	commands.RegisterConsoleCommands();
}

void TavrinCommands::RegisterConsoleCommands()
{
	const NString none("");
	Game.RegisterConsoleCommand(NHashedString("nukesave"), &CC_NukeSave, none, false);
	Game.RegisterConsoleCommand(NHashedString("forcesave"), &CC_ForceSave, none, false);
	Game.RegisterConsoleCommand(NHashedString("forceload"), &CC_ForceLoad, none, false);
	Game.RegisterConsoleCommand(NHashedString("forcerebuild"), &CC_ForceRebuild, none, false);
	Game.RegisterConsoleCommand(NHashedString("multisynth"), &CC_MultiSynthDebug, none, false);
	for (const char* name : {"stuck", "unstuck", "spawn", "respawn", "die", "kill"})
		Game.RegisterConsoleCommand(NHashedString(name), &CC_Respawn, none, false);
	Game.RegisterConsoleCommand(NHashedString("daily"), &TavrinDailies::CC_TavrinDailies, NString("check|claim"), true);
	Game.RegisterConsoleCommand(NHashedString("god"), &CC_GodMode, none, true);
	Game.RegisterConsoleCommand(NHashedString("godmode"), &CC_GodMode, none, true);
	Game.RegisterConsoleCommand(NHashedString("infinitelives"), &CC_InfiniteLives, none, true);
	Game.RegisterConsoleCommand(NHashedString("nogameover"), &CC_NoGameOver, none, true);
	Game.RegisterConsoleCommand(NHashedString("refill"), &CC_RefillAll, none, true);
	Game.RegisterConsoleCommand(NHashedString("attract"), &CC_Attract, NString("record|play|stop name"), true);
	Game.RegisterConsoleCommand(NHashedString("procgenstats"), &CC_ProcGenStats, none, true);
}

void TavrinGame::runConsoleCommand(NUtilVector<char*>& words)
{
	if (!commands.RunConsoleWord(words))
		NBaseGame::runConsoleCommand(words);
}

bool TavrinCommands::RunConsoleWord(NUtilVector<char*>& words)
{
	const char* command = words.Count > 0 ? words.Data[0] : nullptr;
	const char* first = words.Count > 1 ? words.Data[1] : nullptr;
	const char* second = words.Count > 2 ? words.Data[2] : nullptr;
	if (Is(command, "crtref"))
	{
		NEntity* reference = Game.PersistentEntities.exists(NHashedString("Debug Background Entity"))
		                         ? Game.PersistentEntities[NHashedString("Debug Background Entity")]
		                         : nullptr;
		NRenderableComponent* renderables =
		    reference != nullptr ? reference->GetComponent<NRenderableComponent>() : nullptr;
		NRenderableInterface* picture = renderables != nullptr ? renderables->GetRenderableByName(gNullStr) : nullptr;
		if (picture != nullptr)
			picture->bVisible = !picture->bVisible;
		else
			Game.Console.ConsoleLog("\"crtref\" needs the reference picture, which is not loaded");
	}
	else if (Is(command, "gifmode"))
	{
		RunConsoleLines(&Game, {"resetall crt", "set crt sim 0", "set crt pixelaspectrationocrt 1",
		                        "set crt pixelsharpness 1", "setres 512x480", "set video vsync 1", "set showfps 0",
		                        "set audio volume 0", "set audio mute 0", "set showplaytime 0", "set fixedgamefps 0"});
	}
	else if (Is(command, "ungifmode"))
	{
		RunConsoleLines(&Game, {"resetall crt", "setres 1600x1000", "resetall audio", "set fixedgamefps 0"});
	}
	else if (Is(command, "pack"))
	{
		if (first == nullptr)
		{
			Game.Console.ConsoleLog("\"pack\" command requires a hexadecimal value");
			return true;
		}
		NMersenne random;
		const NString text = PackShareValue(static_cast<uint32_t>(atox(first)), random.Extract());
		Game.Console.ConsoleLogf("Base 32 string: %s", text.getString() != nullptr ? text.getString() : "");
	}
	else if (Is(command, "unpack"))
	{
		uint32_t value = 0;
		if (first == nullptr || !UnpackShareValue(first, value))
		{
			Game.Console.ConsoleLog("\"unpack\" command requires a packed text of 64 bits or more");
			return true;
		}
		Game.Console.ConsoleLogf("Recovered value: 0x%08x", value);
	}
	else if (Is(command, "testpack"))
	{
		NBitPackerSignature record;
		record.Data.push(NBitPackerDatum(0xDEADBEEFu, ShareFieldBits));
		NPackedBits bits;
		NBitPacker().PackBits(bits, record);
		bits.EndianSwapBits();
		const NString text = EncodeBits(bits);
		Game.Console.ConsoleLogf("Base 32 string: %s", text.getString() != nullptr ? text.getString() : "");
		NBitPackerSignature recovered;
		if (DecodeRecord(text.getString() != nullptr ? text.getString() : "", 1, recovered))
			Game.Console.ConsoleLogf("Recovered value: 0x%08x", recovered.Data.Data[0].Value);
	}
	else if (Is(command, "currentroom") || Is(command, "room") || Is(command, "which"))
	{
		if (WorldComponent* wc = Game.GetWorldComponent())
			Game.Console.ConsoleLogf("The active room is located at ( %d, %d ).", wc->CurLoc.Room.x, wc->CurLoc.Room.y);
		else
			Game.Console.ConsoleLog("No room is active");
	}
	else if (Is(command, "glitch"))
	{
		if (Game.spriteCamera == nullptr)
		{
			Game.Console.ConsoleLog("\"glitch\" needs the sprite camera, which is not made yet");
			return true;
		}
		NVec3 position = Game.spriteCamera->Pos;
		Game.Console.ConsoleLogf("Camera position is: %f %f %f", position.x, position.y, position.z);
		if (first != nullptr)
		{
			position.y = static_cast<float>(std::strtod(first, nullptr));
			Game.spriteCamera->setPos(position);
		}
		if (first != nullptr && second != nullptr)
		{
			position.x = static_cast<float>(std::strtod(second, nullptr));
			Game.spriteCamera->setPos(position);
		}
	}
	else
	{
		return false;
	}
	return true;
}

// ---- Saves ----

void TavrinCommands::CC_NukeSave(NUtilVector<char*>&, void*)
{
	const NPlayerProfile profile = CurrentProfile();
	NSerialResource::GetInstance()->Delete(profile, SavedGame(profile, "CC_Test_Save"));
}

void TavrinCommands::CC_ForceSave(NUtilVector<char*>&, void*)
{
	NEntityFactory::ForceSaveAllEntities();
	const NPlayerProfile profile = CurrentProfile();
	if (!NSerialResource::GetInstance()->Save(profile, SavedGame(profile, "CC_Test_Save")))
		NLogDevError("forcesave: the test save could not be written");
}

namespace
{

// Whether the profile's save of the name can be loaded into the game; when not, why receives the reason
// (at most size bytes). A load empties the store before it reads the file, and a rebuild tears
// the world down before that, so the file is looked at first, without touching the store: it must be
// there, readable, and hold the world entity's package with the campaign and map of a run. A save
// written at the title names neither, and a rebuild from it would build no level and no player.
// writtenBy: what writes that save, named when there is none.
bool IsSaveUsable(const NPlayerProfile& profile, const char* saveName, const char* writtenBy, char* why, size_t size)
{
	static const NHashedString campaignKey("NextLoc.Campaign", false);
	static const NHashedString mapKey("NextLoc.Map", false);
	const NHashedString name(saveName);
	TavrinGame* game = TavrinGame::GetInstance();
	NSerialResource* store = NSerialResource::GetInstance();
	if (!store->HasSavedGame(profile, name))
	{
		std::snprintf(why, size, "the profile has no save \"%s\" (%s writes one)", saveName, writtenBy);
		return false;
	}
	WorldComponent* wc = game->GetWorldComponent();
	const NGUIDComponent* guid =
	    game->worldEntity != nullptr ? game->worldEntity->GetComponent<NGUIDComponent>() : nullptr;
	if (wc == nullptr || guid == nullptr)
	{
		std::snprintf(why, size, "the game has no world entity to load the save \"%s\" into", saveName);
		return false;
	}
	NSerialDataPackage world;
	if (!store->SnoopAtDisk(world, guid->GetGUID(), profile, store->GetSavedGame(profile, name), gNullStr, nullptr))
	{
		std::snprintf(why, size, "the save \"%s\" is unreadable or holds no world", saveName);
		return false;
	}
	const NDefFileNode& block = world.TopNode.GetChildByName(wc->GetSerialDataTag());
	// A location's names are saved as their texts, the null name as "NULL".
	const auto names = [&block](const NHashedString& key)
	{
		NHashedString name;
		if (!NSerialComponent::DoEZLoad(block, key, name) || name == gNullStr)
			return false;
		const char* text = name.getString();
		return text != nullptr && text[0] != '\0';
	};
	if (!names(campaignKey) || !names(mapKey))
	{
		std::snprintf(why, size, "the save \"%s\" holds no run (it was written outside one)", saveName);
		return false;
	}
	return true;
}

// Says why a command does nothing: on the console and in one "Dev Error: " line.
void SayRefused(const char* line)
{
	TavrinGame::GetInstance()->Console.ConsoleLog(line);
	NLogDevError(line);
}

// Whether the profile's save of the name can be loaded; when not, the console and the log say why,
// after the command's words, and nothing changes.
bool CanLoadSave(const char* command, const NPlayerProfile& profile, const char* saveName, const char* writtenBy)
{
	char why[256];
	if (IsSaveUsable(profile, saveName, writtenBy, why, sizeof(why)))
		return true;
	char line[384];
	std::snprintf(line, sizeof(line), "%s: %s; nothing is loaded", command, why);
	SayRefused(line);
	return false;
}

} // namespace

void TavrinCommands::CC_ForceLoad(NUtilVector<char*>&, void*)
{
	const NPlayerProfile profile = CurrentProfile();
	if (!CanLoadSave("forceload", profile, "CC_Test_Save", "\"forcesave\""))
		return;
	NSerialResource::GetInstance()->Load(profile, SavedGame(profile, "CC_Test_Save"));
}

void TavrinCommands::CC_ForceRebuild(NUtilVector<char*>&, void*)
{
	TavrinGame* game = TavrinGame::GetInstance();
	const NPlayerProfile profile = CurrentProfile();
	if (!CanLoadSave("forcerebuild", profile, "CC_Test_Save", "\"forcesave\""))
		return;
	game->ReloadTearDown();
	NSerialResource::GetInstance()->Load(profile, SavedGame(profile, "CC_Test_Save"));
	game->RebuildFromLoadedSave();
}

// ---- Audio ----

void TavrinCommands::CC_MultiSynthDebug(NUtilVector<char*>&, void*)
{
	TavrinGame* game = TavrinGame::GetInstance();
	NStreamingAudio_NMS* synth = dynamic_cast<NStreamingAudio_NMS*>(game->multiSynth);
	if (synth == nullptr)
	{
		game->Console.ConsoleLog("The multisynth is not loaded");
		return;
	}
	NUtilVector<NM2Tune_Playing> playing;
	synth->GetTunesPlaying(playing);
	game->Console.ConsoleLogf("The multisynth is playing %d tunes:", playing.Count);
}

// ---- The player ----

void TavrinCommands::CC_Respawn(NUtilVector<char*>&, void*)
{
	TavrinGame* game = TavrinGame::GetInstance();
	if (game->playerEntity == nullptr || !game->playerEntity->IsA("Player"))
		return;
	static_cast<Player*>(game->playerEntity)->Die(game->GetWorldHandle(), NHashedString("Respawn"));
}

void TavrinCommands::CC_GodMode(NUtilVector<char*>&, void*)
{
	FlipGodModeSwitch(&NGodModeComponent::bEnabled, "God mode");
}

void TavrinCommands::CC_InfiniteLives(NUtilVector<char*>&, void*)
{
	FlipGodModeSwitch(&NGodModeComponent::bInfiniteLivesEnabled, "Infinite lives");
}

void TavrinCommands::CC_NoGameOver(NUtilVector<char*>&, void*)
{
	FlipGodModeSwitch(&NGodModeComponent::bNoGameOverEnabled, "No game over");
}

void TavrinCommands::CC_RefillAll(NUtilVector<char*>&, void*)
{
	NDataComponent* data = Resolve<NDataComponent>(TavrinGame::GetInstance()->GetPlayerHandle().Get());
	if (data == nullptr)
		return;
	const std::pair<const char*, int32_t> values[] = {{"CoinsCap", 9999}, {"Coins", 9999}, {"KeysCap", 99},
	                                                  {"Keys", 99},       {"AmmoCap", 99}, {"Ammo", 99},
	                                                  {"BombsCap", 99},   {"Bombs", 99}};
	for (const auto& value : values)
	{
		GenericData datum;
		datum.Type = GenDataType_Int;
		datum.Data.Int = value.second;
		if (!data->SetValue(NHashedString(value.first), datum))
			NLogDevErrorf("refill: the player's value \"%s\" could not be set", value.first);
	}
}

// ---- Attract demos ----

void TavrinCommands::CC_Attract(NUtilVector<char*>& words, void*)
{
	if (words.Count < 3 || words.Data[1] == nullptr || words.Data[2] == nullptr)
		return;
	TavrinGame* game = TavrinGame::GetInstance();
	NSerialResource* store = NSerialResource::GetInstance();
	NUtilVector<NPlayerProfile> profiles;
	store->GetProfiles(profiles);
	if (profiles.Count == 0)
	{
		game->Console.ConsoleLog("\"attract\" needs a save profile, and the save store lists none");
		return;
	}
	const NPlayerProfile profile = profiles.Data[profiles.Count - 1];
	char saveName[128];
	std::snprintf(saveName, sizeof(saveName), "ATTR_%s", words.Data[2]);
	NInputRecorder* recorder = NInputRecorder::GetInstance();
	const NString path = AttractRecordingPath(words.Data[2]);
	if (Is(words.Data[1], "record"))
	{
		NEntityFactory::ForceSaveAllEntities();
		// A recording plays from the save written at its start: without that save it could never be
		// played, so nothing is recorded and the recorder goes on with what it held and did.
		if (!store->Save(profile, SavedGame(profile, saveName)))
		{
			char line[256];
			std::snprintf(line, sizeof(line),
			              "attract record: the demo save \"%s\" could not be written; nothing is recorded", saveName);
			SayRefused(line);
			return;
		}
		// A new recording starts from the save just written: events the recorder still holds (a played
		// or an earlier recording) would be written with it, their ticks restarting under the new ones,
		// and replayed against the wrong world. Recording again while recording starts afresh too.
		recorder->Clear();
		recorder->FixedStep = game->RecordingStep;
		recorder->ToggleRecording();
		game->replays.attractRecordedState = NString();
		game->replays.attractRecordedTick = -1;
		NLogf("Attract recording %s", words.Data[2]);
	}
	else if (Is(words.Data[1], "play"))
	{
		// The demo is looked at before anything changes: the tear-down and the load cannot be undone,
		// and the recorder's load empties it first. A play that cannot start leaves the run and the
		// recorder as they were. A recording of no events is whole: it plays no change of input.
		char writtenBy[160];
		std::snprintf(writtenBy, sizeof(writtenBy), "\"attract record %s\"", words.Data[2]);
		if (!CanLoadSave("attract play", profile, saveName, writtenBy))
			return;
		const char* recording = path.getString() != nullptr ? path.getString() : "";
		if (!NInputRecorder::HasRecordingHeader(recording))
		{
			char line[NFILEIO_PATH_SIZE + 128];
			std::snprintf(line, sizeof(line),
			              "attract play: the recording \"%s\" cannot be opened or its header is cut; nothing is loaded",
			              recording);
			SayRefused(line);
			return;
		}
		recorder->LoadFromDisk(recording);
		game->ReloadTearDown();
		store->Load(profile, SavedGame(profile, saveName));
		game->RebuildFromLoadedSave();
		recorder->TogglePlayback();
		game->replays.attractName = NString(words.Data[2]);
		game->replays.attractEndLogged = false;
		NLogf("Attract playing %s: %u events", words.Data[2], recorder->Events.Count);
	}
	else if (Is(words.Data[1], "stop"))
	{
		if (recorder->Mode == NInputRecorder::Mode_Recording)
		{
			recorder->ToggleRecording();
			if (!recorder->SaveToDisk(path.getString() != nullptr ? path.getString() : ""))
				NLogDevErrorf("attract: the recording \"%s\" could not be written", path.getString());
			else if (game->replays.attractRecordedState.GetLength() > 0)
				NLogf("Attract recorded end of %s after %d steps: %s", words.Data[2],
				      game->replays.attractRecordedTick + 1, game->replays.attractRecordedState.getString());
			else
				NLogf("Attract recorded end of %s: no change of input", words.Data[2]);
		}
		else if (recorder->Mode == NInputRecorder::Mode_Playing)
		{
			recorder->TogglePlayback();
			NLog("Attract playback stopped");
		}
	}
}

// ---- The command line ----

void TavrinGame::runCommandLine(NUtilVector<char*>& words, bool secondPass)
{
	NBaseGame::runCommandLine(words, secondPass);
	commands.RunCommandLine(words, secondPass);
}

void TavrinCommands::RunCommandLine(NUtilVector<char*>& words, bool secondPass)
{
	if (!secondPass)
	{
		for (uint32_t i = 0; i < words.Count; ++i)
			if (Is(words.Data[i], "QuickStart"))
			{
				Game.bForceQuickStart = true;
				Game.SetSceneFade(1.0f);
			}
		return;
	}
	for (uint32_t i = 0; i < words.Count; ++i)
	{
		if (!Is(words.Data[i], "QuickStart"))
			continue;
		if (i + 4 >= words.Count)
		{
			Game.Console.ConsoleLog("\"QuickStart\" requires campaign, map, room x and room y");
			NLogDevError("QuickStart: campaign, map, room x and room y expected after the word");
			continue;
		}
		Game.PostIntro();
		Game.bForceQuickStart = true;
		Game.SetSceneFade(1.0f);
		const bool usePrefab = i + 5 < words.Count && Is(words.Data[i + 5], "useprefab");
		const NPoint room(NString(words.Data[i + 3]).GetInt(), NString(words.Data[i + 4]).GetInt());
		Game.runStart.QuickStartAt(NString(words.Data[i + 1]), NString(words.Data[i + 2]), room, usePrefab);
	}
}

// ---- Generation statistics ----

namespace
{

// One generation of the statistics run: a new session planned, its first map loaded and generated, each
// appending its counts to stats. user is the game.
void GenerateFirstMapForStats(ProcGenStats& stats, void* user)
{
	TavrinGame* game = static_cast<TavrinGame*>(user);
	TavrinWorld* world = game != nullptr ? &game->world : nullptr;
	if (world == nullptr)
		return;
	world->ResetForNewProcGen();
	game->ProcGenSession(world->SessionDetails, &stats, nullptr);
	if (world->SessionDetails.Count == 0)
		return;
	ProcGenDetails& plan = world->SessionDetails.Data[0];
	world->Reset();
	game->LoadMap(NString(plan.mapName.getString() != nullptr ? plan.mapName.getString() : ""));
	world->ResetForNewProcGen();
	game->ProcGenMap(plan, &stats, nullptr);
}

} // namespace

void (*TavrinCommands::GenerateForStats)(ProcGenStats& stats, void* user) = &GenerateFirstMapForStats;

void TavrinCommands::CC_ProcGenStats(NUtilVector<char*>&, void*)
{
	TavrinGame* game = TavrinGame::GetInstance();
	if (GenerateForStats == nullptr)
	{
		game->Console.ConsoleLog("\"procgenstats\" needs the level generator, which is not installed");
		return;
	}
	// Generation draws from the run's proc-gen entity: outside a run there is none, and every one of the
	// generations would draw from a fallback stream of seed 0.
	if (game->generationHost.GetGenerationStream() == nullptr)
	{
		game->Console.ConsoleLog("\"procgenstats\" needs a run: start or continue one first");
		return;
	}
	RunLayoutStats(GenerateForStats, game, NString(""));
}
