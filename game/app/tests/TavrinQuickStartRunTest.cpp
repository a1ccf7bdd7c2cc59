// The quick start through run(), as a developer's command line asks for it, with the packs beside the
// test and the loose test campaign "XP_Test.xdd" in the test's folder: the run begins in that
// campaign's first map, never at the title. In that run a checkpoint is written into the world's saved
// state and cleared again; a quick save and a quick load bring back the session entities, the player
// and the room, and leave no entity of the torn-down world and no GUID twice; and when the title
// opens, the session entities are gone, the profile is "etc" and the cameras are home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "support/OwnProcess.h"
#include "support/TestSupport.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NCore.h"
#include "core/NEntity.h"
#include "audio/NStreamingAudio_NMS.h"
#include "core/NMessageBox.h"
#include "crt/TavrinCRTMaterials.h"
#include "render/NMesh.h"
#include "entity/NSerialResource.h"
#include "render/NCamera.h"
#include "frontend/TavrinMenus.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "player/PlayerBase.h"
#include "ui/NMenuMgr.h"
#include "world/WorldComponent.h"

namespace
{

void IgnoreBox(const char*, const char*, int) {}

// What the running game looked like at one moment.
struct Snapshot
{
	std::string Campaign;
	std::string Map;
	NPoint Room;
	bool bHasPlayer = false;
	bool bTitleOpen = false;
	uint32_t SessionGUID = 0;
	uint32_t EventGUID = 0;
	uint32_t Dynamic = 0;
	uint32_t Live = 0;
	// GUIDs (other than none) that more than one live entity carries.
	int DoubledGUIDs = 0;
	// The test map's solid row four cells below the top, and the open cell under it.
	int RowTile = -1;
	int OpenTile = -1;
};

uint32_t GUIDOf(NEntity* entity)
{
	return entity != nullptr ? NGUIDComponent::GetGUID(entity->GetComponent<NGUIDComponent>()) : 0;
}

std::string Text(const NHashedString& name)
{
	return name.getString() != nullptr ? name.getString() : "";
}

// The game without its intro queue, looking at itself a few frames after the start.
class QuickStartGame : public TavrinGame
{
public:
	void QueueIntroCinematics() override {}

	Snapshot Look()
	{
		Snapshot shot;
		if (WorldComponent* wc = GetWorldComponent())
		{
			shot.Campaign = Text(wc->CurLoc.Campaign);
			shot.Map = Text(wc->CurLoc.Map);
			shot.Room = wc->CurLoc.Room;
		}
		shot.bHasPlayer = Cast<PlayerBase>(playerEntity) != nullptr;
		shot.bTitleOpen = dynamic_cast<TavrinTitleScreenMenu*>(NMenuMgr::GetInstance()->TopMenu()) != nullptr;
		shot.SessionGUID = GUIDOf(sessionEntities.GetSessionEntity());
		shot.EventGUID = GUIDOf(sessionEntities.GetSessionEventEntity());
		shot.Dynamic = DynamicEntities.Count;
		std::map<uint32_t, int> seen;
		for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
		{
			++shot.Live;
			if (it.GetValue() != NGUIDComponent::NoGUID && ++seen[it.GetValue()] == 2)
				++shot.DoubledGUIDs;
		}
		shot.RowTile = world.GetCellType(0, 0, 4, 4, RoomSet_Primary, &world.CurrentRect);
		shot.OpenTile = world.GetCellType(0, 0, 4, 5, RoomSet_Primary, &world.CurrentRect);
		return shot;
	}

	void render() override
	{
		TavrinGame::render();
		++Frames;
		if (Frames == 3 || Frames == 4)
			if (ScreenMaterial* screen =
			        assets.screenMesh != nullptr ? Cast<ScreenMaterial>(assets.screenMesh->Material) : nullptr)
				ScreenFrames +=
				    std::string(screen->bSecondCompositeFrame ? "Composite Frame 2" : "Composite Frame 1") + ";";
		if (Frames == 5)
		{
			Started = Look();
			bThemeAtStart = ThemePlaying();
			Checkpoint();
			DoQuickSave();
			DoQuickLoad();
			Reloaded = Look();
		}
		if (Frames == 8)
		{
			Later = Look();
			NMenuMgr::GetInstance()->OpenMenu(GetTitleScreenMenu(false), MenuNav_Forward);
		}
		if (Frames == 11)
		{
			AtTitle = Look();
			TitleProfile = Text(saveProfile);
			SpriteCameraAt = spriteCamera != nullptr ? spriteCamera->Pos : NVec3();
			bThemeAtTitle = ThemePlaying();
			NMenuMgr::GetInstance()->CloseAll(MenuNav_Forward);
		}
		// Menus close after their fade: the theme is looked at once no menu is left.
		if (Frames > 11 && (NMenuMgr::GetInstance()->TopMenu() == nullptr || Frames == 300))
		{
			bTitleClosed = NMenuMgr::GetInstance()->TopMenu() == nullptr;
			bThemeAfterTitle = ThemePlaying();
			QuitGame();
		}
	}

	bool ThemePlaying()
	{
		NStreamingAudio_NMS* synth = dynamic_cast<NStreamingAudio_NMS*>(multiSynth);
		return synth != nullptr && synth->IsTunePlaying(NHashedString("TitleThemeTune"));
	}

	// The session event entity reached as a checkpoint: the world's saved state names it while the
	// world component's next checkpoint is empty again.
	void Checkpoint()
	{
		NEntity* reached = sessionEntities.GetSessionEventEntity();
		if (reached == nullptr || worldEntity == nullptr)
			return;
		GameDoCheckpoint(reached->GetHandle(), GetPlayerHandle(), NString("Test"));
		WorldComponent* wc = GetWorldComponent();
		bCheckpointCleared = wc != nullptr && wc->NextLoc.Checkpoint == NHandle();
		const NSerialDataPackage& saved =
		    NSerialResource::GetInstance()->GetSerialData(GUIDOf(worldEntity), nullptr, gNullStr);
		const NString& named = saved.TopNode.GetChildByName(NHashedString("World", false))
		                           .GetChildByName(NHashedString("EZNode", false))
		                           .GetKeyValue(NHashedString("NextLoc.Checkpoint", false));
		SavedCheckpoint = named.getString() != nullptr ? named.getString() : "";
	}

	int Frames = 0;
	Snapshot Started;
	Snapshot Reloaded;
	Snapshot Later;
	Snapshot AtTitle;
	std::string TitleProfile;
	NVec3 SpriteCameraAt;
	bool bCheckpointCleared = false;
	bool bThemeAtStart = true;
	bool bThemeAtTitle = false;
	bool bThemeAfterTitle = true;
	bool bTitleClosed = false;
	// The composite frame the screen showed in frames 3 and 4.
	std::string ScreenFrames;
	std::string SavedCheckpoint;
};

void TheCommandLineStartsTheTestCampaignsFirstMapAndAQuickLoadRestoresIt()
{
	testsupport::TempDir home;
	setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	NMessageBox::Sink previous = NMessageBox::SetSink(IgnoreBox);

	QuickStartGame* game = new QuickStartGame();
	game->MaxFrames = 600;
	char commandLine[] = "QuickStart XP_Test.xdd TestMap 0 0";
	game->run(nullptr, nullptr, commandLine, 1);
	const int frames = game->Frames;
	const Snapshot started = game->Started, reloaded = game->Reloaded, later = game->Later, title = game->AtTitle;
	const std::string titleProfile = game->TitleProfile, savedCheckpoint = game->SavedCheckpoint;
	const bool checkpointCleared = game->bCheckpointCleared;
	const NVec3 spriteCameraAt = game->SpriteCameraAt;
	const std::string screenFrames = game->ScreenFrames;
	const bool themeAtStart = game->bThemeAtStart, themeAtTitle = game->bThemeAtTitle;
	const bool themeAfterTitle = game->bThemeAfterTitle, titleClosed = game->bTitleClosed;
	delete game;
	NCore::WantsToQuit = false;
	NMessageBox::SetSink(previous);

	ASSERT_GE(frames, 12) << "the run went on after the quick load and the title";
	EXPECT_EQ(started.Campaign, "XP_Test.xdd");
	EXPECT_EQ(started.Map, "TestMap") << "the test campaign's first map";
	EXPECT_EQ(started.Room, NPoint(0, 0));
	EXPECT_FALSE(started.bTitleOpen) << "a quick start never opens the title";
	EXPECT_TRUE(started.bHasPlayer);
	EXPECT_EQ(started.RowTile, TT_Solid) << "the test map's own row of wall";
	EXPECT_NE(started.OpenTile, TT_Solid);
	EXPECT_NE(started.SessionGUID, 0u) << "the session entities are built with the campaign";
	EXPECT_NE(started.EventGUID, 0u);
	EXPECT_EQ(started.DoubledGUIDs, 0);

	for (const Snapshot* shot : {&reloaded, &later})
	{
		const char* when = shot == &reloaded ? "right after the quick load" : "three frames later";
		EXPECT_EQ(shot->Campaign, started.Campaign) << when;
		EXPECT_EQ(shot->Map, started.Map) << when;
		EXPECT_EQ(shot->Room, started.Room) << when;
		EXPECT_TRUE(shot->bHasPlayer) << when;
		EXPECT_EQ(shot->RowTile, TT_Solid) << when;
		EXPECT_EQ(shot->SessionGUID, started.SessionGUID) << when << ": the same session entity comes back";
		EXPECT_EQ(shot->EventGUID, started.EventGUID) << when;
		EXPECT_EQ(shot->Dynamic, started.Dynamic) << when << ": the room's entities once each";
		EXPECT_EQ(shot->Live, started.Live) << when << ": nothing of the torn-down world is left over";
		EXPECT_EQ(shot->DoubledGUIDs, 0) << when;
	}

	EXPECT_TRUE(screenFrames == "Composite Frame 1;Composite Frame 2;" ||
	            screenFrames == "Composite Frame 2;Composite Frame 1;")
	    << "the screen follows the composite frame written, one then the other: " << screenFrames;
	EXPECT_EQ(savedCheckpoint, "80000007") << "the world's saved state names the checkpoint's GUID";
	EXPECT_TRUE(checkpointCleared) << "the next checkpoint is empty after the checkpoint";

	EXPECT_TRUE(title.bTitleOpen);
	EXPECT_EQ(title.SessionGUID, 0u) << "the session entities are gone at the title";
	EXPECT_EQ(title.EventGUID, 0u);
	EXPECT_EQ(title.Dynamic, 0u);
	EXPECT_EQ(title.Map, Text(gNullStr)) << "the world component is cleared";
	EXPECT_EQ(titleProfile, "etc");
	EXPECT_FALSE(themeAtStart) << "a quick start plays no title theme";
	EXPECT_TRUE(themeAtTitle) << "the title plays its theme";
	EXPECT_TRUE(titleClosed);
	EXPECT_FALSE(themeAfterTitle) << "and stops it when it closes";
	EXPECT_EQ(spriteCameraAt.x, 128.0f);
	EXPECT_EQ(spriteCameraAt.y, 104.0f);
	EXPECT_EQ(spriteCameraAt.z, -17.0f);
}

} // namespace

TEST(TavrinQuickStartRun, TheCommandLineStartsTheTestCampaignsFirstMapAndAQuickLoadRestoresIt)
{
	// The program's whole life, start-up to the shutdown that deletes every engine singleton: once a
	// process.
	testsupport::RunInOwnProcess(TheCommandLineStartsTheTestCampaignsFirstMapAndAQuickLoadRestoresIt);
}
