#pragma once

// A recording fake of the game (TavrinGameServices) for the game's tests: it installs itself while it
// lives, answers from its public members (null, 0 and false until a test sets them) and writes every
// step and request into Calls, in order, as text ("CompileRoom 2,1 early"). A test derives from it to
// answer a step its own way.
#include "base/tests/FakeGameHost.h"
#include "procgen/TavrinProcGen.h"
#include "world/TavrinGameServices.h"
#include "world/WorldComponent.h"

#include <set>
#include <string>
#include <vector>

class FakeGameServices : public FakeGameHost, public TavrinGameServices
{
public:
	FakeGameServices() { InstallServices(); }
	~FakeGameServices() override { RemoveServices(); }

	// ---- The commit's steps: recorded; the generator's run the copy generator unless bGenerate is off ----
	void ClearDynamicEntities() override { Calls.push_back("ClearDynamicEntities"); }
	void SelectCampaign(const NString& campaign) override { Calls.push_back("SelectCampaign " + Text(campaign)); }
	bool LoadMap(const NString& map) override
	{
		Calls.push_back("LoadMap " + Text(map));
		return true;
	}
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		Calls.push_back(hints != nullptr ? "ProcGenSession hints" : "ProcGenSession");
		if (bGenerate)
			TavrinProcGen::CopySession(session, stats, hints);
	}
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		Calls.push_back("ProcGenMap " +
		                std::string(record.mapName.getString() != nullptr ? record.mapName.getString() : ""));
		if (bGenerate)
			TavrinProcGen::CopyMap(record, stats, hints);
	}
	bool CompileRoom(NPoint room, bool earlyPass) override
	{
		Calls.push_back("CompileRoom " + std::to_string(room.x) + "," + std::to_string(room.y) +
		                (earlyPass ? " early" : ""));
		return true;
	}
	void PrimaryRoomLoad(const NString& map, NPoint room, NHashedString, LoadFlags) override
	{
		Calls.push_back("PrimaryRoomLoad " + Text(map) + " " + std::to_string(room.x) + "," + std::to_string(room.y));
	}
	void CreatePendingEntities(bool earlyPass) override
	{
		Calls.push_back(earlyPass ? "CreatePendingEntities early" : "CreatePendingEntities");
	}

	// ---- The world and the session: the members below ----
	TavrinWorld* GetWorld() override { return World; }
	WorldComponent* GetWorldComponent() override { return Component; }
	NString GetCampaignPrefix() override { return CampaignPrefix; }
	const NUtilVector<NDefFileNode>* GetCampaignMaps() override { return CampaignMaps; }
	float GetGameTime() override { return GameTime; }
	float GetTimeDilation() override { return TimeDilation; }
	NCamera* GetSpriteCamera() override { return SpriteCamera; }
	NCamera* GetWorldCamera() override { return WorldCamera; }
	NEntity* GetPlayer() override { return Player; }
	NEntity* GetGroupManager() override { return GroupManager; }
	const NUtilVector<NEntity*>* GetDynamicEntities() override { return DynamicEntities; }
	NUtilVector<NHandle>* GetStartList() override { return StartList; }
	void SortStarts(NUtilVector<NHandle>&) override { Calls.push_back("SortStarts"); }
	bool IsControlDown(NHashedString group, NHashedString control) override
	{
		return HeldControls.count(Text(group) + "." + Text(control)) != 0;
	}
	bool IsSubroutineRunning(NHashedString name) override { return RunningSubroutines.count(Text(name)) != 0; }

	// ---- Requests: recorded ----
	void OnBlockDestroyed(const NVec2& centre, uint8_t type) override
	{
		Blocks.push_back({centre, type});
		Calls.push_back("OnBlockDestroyed " + std::to_string(type));
	}
	void RebuildBackgroundLayer() override { Calls.push_back("RebuildBackgroundLayer"); }
	void OnPaletteDataCleared() override { Calls.push_back("OnPaletteDataCleared"); }
	void LoadRoom(NPoint target) override
	{
		LoadedRooms.push_back(target);
		Calls.push_back("LoadRoom " + std::to_string(target.x) + "," + std::to_string(target.y));
	}
	struct TransitionRun
	{
		TransitionType Type;
		NPoint Scroll;
		NVec3 Shift;
	};
	void RunRoomTransition(TransitionType type, NPoint scroll, NVec3 shift) override
	{
		Transitions.push_back({type, scroll, shift});
		Calls.push_back("RunRoomTransition");
	}
	void ShiftCamera(NVec3 delta) override
	{
		CameraShifts.push_back(delta);
		Calls.push_back("ShiftCamera");
	}
	void PlayTune(const NString& file, NHashedString name, int32_t usage) override
	{
		Calls.push_back("PlayTune " + Text(file) + " " + Text(name) + " " + std::to_string(usage));
	}
	void EndCycleMeshes() override { Calls.push_back("EndCycleMeshes"); }

	// ---- The side-view player's requests: recorded; the answers are the members below ----
	NEntity* GetSessionEventEntity() override { return SessionEventEntity; }
	bool IsMenuOpen() override { return bMenuOpen; }
	void SetPlayerVisible(NEntity*, bool visible) override { Calls.push_back(visible ? "ShowPlayer" : "HidePlayer"); }
	void RunDoorTransition(NHashedString map, NPoint room, NHashedString entrance) override
	{
		Calls.push_back("RunDoorTransition " + Text(map) + " " + std::to_string(room.x) + "," + std::to_string(room.y) +
		                " " + Text(entrance));
	}
	void DeferInstantTransition(NHashedString map, NPoint room, NHashedString entrance) override
	{
		Calls.push_back("DeferInstantTransition " + Text(map) + " " + std::to_string(room.x) + "," +
		                std::to_string(room.y) + " " + Text(entrance));
	}
	void RunLevelComplete(NHashedString nextMap, bool final) override
	{
		Calls.push_back("RunLevelComplete " + Text(nextMap) + (final ? " final" : ""));
	}
	void RunDeathCard(NHandle) override { Calls.push_back("RunDeathCard"); }
	void EndInputPlayback() override { Calls.push_back("EndInputPlayback"); }
	void StopSynthTune(NHashedString name) override { Calls.push_back("StopSynthTune " + Text(name)); }
	void WirePlayerDialogs(NEntity*) override { Calls.push_back("WirePlayerDialogs"); }
	void TickPlayerDialogs(NEntity*, float) override { Calls.push_back("TickPlayerDialogs"); }
	bool IsPlayerDialogShowing(NEntity*) override { return bDialogShowing; }
	void OpenPlayerDialog(NEntity*, const NString& file) override { Calls.push_back("OpenPlayerDialog " + Text(file)); }

	NString ResolveSource(const NString& name) override { return FakeGameHost::ResolveSource(name); }
	void AddDynamicEntity(NEntity* entity) override { FakeGameHost::AddDynamicEntity(entity); }
	using FakeGameHost::Count;
	using FakeGameHost::Text;

	const NUtilVector<NDefFileNode>* CampaignMaps = nullptr;
	NCamera* WorldCamera = nullptr;
	NEntity* GroupManager = nullptr;
	// "<group>.<control>" of every held control.
	std::set<std::string> HeldControls;
	NEntity* SessionEventEntity = nullptr;
	bool bMenuOpen = false;
	bool bDialogShowing = false;
	std::set<std::string> RunningSubroutines;
	// Whether the generator's steps run the level generator after recording.
	bool bGenerate = true;

	std::vector<std::pair<NVec2, int>> Blocks;
	std::vector<NPoint> LoadedRooms;
	std::vector<TransitionRun> Transitions;
	std::vector<NVec3> CameraShifts;
};
