// Attract runs step by step: the C library generator seeded as a recording or a playback takes its
// first step, and the player's state at a run's last change of input, logged when the recording stops
// and when the playback has applied its last event, so that a replay can be held against its recording.
#include "app/TavrinReplays.h"

#include "app/TavrinGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "combat/EquipmentComponent.h"
#include "components/NHealthComponent.h"
#include "core/NLog.h"
#include "data/NConfigFile.h"
#include "entity/NDataComponent.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "input/NControlConfig.h"
#include "input/NInputRecorder.h"
#include "physics/NSpatialComponent.h"
#include "sequences/AttractMode.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// Appends text to line; the line holds at most what the buffer does.
void Append(char* line, size_t size, const char* text)
{
	const size_t used = std::strlen(line);
	if (used + 1 < size)
		std::snprintf(line + used, size - used, "%s", text);
}

// The items as "a,b", or "-" for none.
void AppendItems(char* line, size_t size, const NUtilVector<NString>& items)
{
	if (items.Count == 0)
		Append(line, size, "-");
	for (uint32_t i = 0; i < items.Count; ++i)
	{
		if (i > 0)
			Append(line, size, ",");
		Append(line, size, items.Data[i].getString() != nullptr ? items.Data[i].getString() : "");
	}
}

} // namespace

NString TavrinReplays::DescribePlayerState()
{
	char line[1024] = "";
	char field[160];
	const WorldComponent* wc = Game.GetWorldComponent();
	const char* map = wc != nullptr && wc->CurLoc.Map.getString() != nullptr ? wc->CurLoc.Map.getString() : "-";
	const NPoint room = wc != nullptr ? wc->CurLoc.Room : NPoint();
	std::snprintf(field, sizeof field, "map %s; room %d %d", map, room.x, room.y);
	Append(line, sizeof line, field);
	NEntity* player = Game.playerEntity;
	if (const NSpatialComponent* spatial = player != nullptr ? player->GetComponent<NSpatialComponent>() : nullptr)
	{
		const NVec3& at = spatial->Game_Curr.Position;
		const NVec3& velocity = spatial->Game_Curr.Velocity;
		std::snprintf(field, sizeof field, "; position %.4f %.4f; velocity %.4f %.4f", static_cast<double>(at.x),
		              static_cast<double>(at.y), static_cast<double>(velocity.x), static_cast<double>(velocity.y));
		Append(line, sizeof line, field);
	}
	if (const NHealthComponent* health = player != nullptr ? player->GetComponent<NHealthComponent>() : nullptr)
	{
		std::snprintf(field, sizeof field, "; health %g %g", static_cast<double>(health->Health),
		              static_cast<double>(health->MaxHealth));
		Append(line, sizeof line, field);
	}
	if (NDataComponent* data = player != nullptr ? player->GetComponent<NDataComponent>() : nullptr)
		for (const char* counter : {"Coins", "Keys", "Ammo", "Bombs"})
		{
			GenericData value;
			// A counter the player lacks reads "-", which no number matches.
			if (data->GetValue(NHashedString(counter, false), value))
				std::snprintf(field, sizeof field, "; %s %d", counter, value.GetInt());
			else
				std::snprintf(field, sizeof field, "; %s -", counter);
			Append(line, sizeof line, field);
		}
	if (const EquipmentComponent* equipment = player != nullptr ? player->GetComponent<EquipmentComponent>() : nullptr)
	{
		for (NUtilMapIter<EquipmentLocation, NHashedString> it(equipment->Locations); it.IsValid(); it.next())
		{
			std::snprintf(field, sizeof field, "; %s ",
			              it.GetKey().getString() != nullptr ? it.GetKey().getString() : "");
			Append(line, sizeof line, field);
			AppendItems(line, sizeof line, it.GetValue().Items);
		}
		Append(line, sizeof line, "; carried ");
		AppendItems(line, sizeof line, equipment->Unequipped);
	}
	return NString(line);
}

void TavrinReplays::SeedAttractStep()
{
	// The generator restarts where the recording's first step and the playback's first step begin, both
	// after the world saved at the recording's start (and its fixed-time seed) is in place: the lead-in
	// of a playback and the console's pause draw numbers the recording never drew.
	const NInputRecorder* recorder = NInputRecorder::Instance;
	if (recorder != nullptr && recorder->Mode != NInputRecorder::Mode_Idle && recorder->CurrentTick == 0 &&
	    recorder->CanAdvance(Game.FixedStep, 2))
		std::srand(Game.GetFixedTimeSeed());
}

void TavrinReplays::WatchAttractRun()
{
	const NInputRecorder* recorder = NInputRecorder::Instance;
	if (recorder == nullptr)
		return;
	if (recorder->Mode == NInputRecorder::Mode_Recording && recorder->Events.Count > 0)
	{
		// The step that recorded the latest change has just run: its end is the run's end so far.
		const int32_t last = recorder->Events.Data[recorder->Events.Count - 1].tick;
		if (last == recorder->CurrentTick - 1 && last != attractRecordedTick)
		{
			attractRecordedTick = last;
			attractRecordedState = DescribePlayerState();
		}
	}
	else if (recorder->Mode == NInputRecorder::Mode_Playing && !recorder->bEventsPending && !attractEndLogged &&
	         attractName.GetLength() > 0)
	{
		attractEndLogged = true;
		NLogf("Attract play end of %s after %d steps: %s", attractName.getString(), recorder->CurrentTick,
		      DescribePlayerState().getString());
	}
}

void TavrinReplays::EndConsolePlayback()
{
	NInputRecorder* recorder = NInputRecorder::Instance;
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	if (recorder == nullptr || recorder->Mode != NInputRecorder::Mode_Playing)
		return;
	// The title's demo turns its playback off itself, before its own full reset, with a toggle: stopped
	// here while it runs, that toggle would start it again at the title.
	if (subroutines != nullptr && subroutines->GetSubroutine(NHashedString(AttractMode::Name)) != nullptr)
		return;
	recorder->StopRecordingPlayback();
	NLog("Attract playback ends with the run");
}

void TavrinReplays::StartIdleAttract()
{
	NMenuMgr* menus = NMenuMgr::GetInstance();
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	if (menus == nullptr || subroutines == nullptr)
		return;
	const bool demoRuns = subroutines->GetSubroutine(NHashedString(AttractMode::Name)) != nullptr;
	if (bAttractCopyGenerator && !demoRuns)
	{
		Game.bCopyGenerator = bCopyGeneratorBeforeAttract;
		bAttractCopyGenerator = false;
	}
	const TavrinTitleScreenMenu* title = dynamic_cast<const TavrinTitleScreenMenu*>(menus->TopMenu());
	// At the prompt: the title on top and ready for input, no other menu opening or closing, no demo
	// already chosen or playing, the console shut.
	const bool atPrompt = title != nullptr && title->bPressStartStage && !title->bDemoStarted &&
	                      title->CanAcceptInput() && !menus->IsAnyMenuOpening() && !Game.Console.bOpen && !demoRuns;
	const NControlConfig* controls = NControlConfig::GetInstance();
	const bool anyInput = controls != nullptr && controls->AreAnyInputsActive();
	NConfigFile* config = NConfigFile::GetInstance();
	const bool demo = config != nullptr && config->GetVariableValue_Bool(gNullStr, NHashedString("DemoMode"));
	const NString* loop = attractStarter.Advance(
	    Game.FrameDelta, atPrompt, anyInput, demo ? AttractStarter::DemoModeIdleSeconds : AttractStarter::IdleSeconds);
	if (loop == nullptr)
		return;
	NLogf("Attract demo starts: %s", loop->getString());
	attractName = *loop;
	attractEndLogged = false;
	subroutines->RunSubroutine(new AttractMode(*loop), gNullStr, -1);
}
