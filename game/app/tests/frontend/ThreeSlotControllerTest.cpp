// The save screen on the real renderer with the shipped content, in a temporary per-user folder, driven
// by an SDL virtual game controller through the game's default bindings: the D-pad moves between slots
// and characters, A accepts, and the run starts from the chosen slot with the chosen character.
#include <gtest/gtest.h>

#include <string>

#include "FakeInputHost.h"
#include "InputTestSupport.h"
#include "StampedSavesSceneTest.h"
#include "app/TavrinGame.h"
#include "frontend/ThreeSlot.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "physics/NSpatialComponent.h"
#include "support/TestSupport.h"
#include "ui/NSubroutineMgr.h"

namespace
{

constexpr float Dt = 1.0f / 60.0f;

class ThreeSlotController : public scenetest::StampedSavesSceneTest
{
protected:
	void SetUp() override
	{
		StampedSavesSceneTest::SetUp();
		if (Rig == nullptr)
			return;
		Game()->assets.CreateAssets();
		Game()->introFinished = true;
	}
	void TearDown() override
	{
		NSubroutineMgr::GetInstance()->FinishAllSubroutines(true);
		inputtest::ResetInput();
		StampedSavesSceneTest::TearDown();
	}
	static ThreeSlot* Screen()
	{
		return static_cast<ThreeSlot*>(NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(ThreeSlot::Name)));
	}
	// One rendered frame as the program runs it: SDL's queue, the devices, the controls of both kinds,
	// then the subroutines of the rendered frame (the save screen's mask).
	void Frame()
	{
		Now += Dt;
		SDL_PumpEvents();
		NInputHandler* input = NInputHandler::GetInstance();
		NControlConfig* controls = NControlConfig::GetInstance();
		input->poll(Dt, controls->primaryDevice);
		input->TryCachingRestingAxes();
		input->ModifyInput();
		controls->Tick(Dt, Now, 1);
		controls->Tick(Dt, Now, 2);
		Game()->FrameDelta = Dt;
		NSubroutineMgr::GetInstance()->Update(Now, Dt, 4);
	}
	// A button held for one frame and released on the next.
	void Press(inputtest::VirtualPad& pad, SDL_GameControllerButton button)
	{
		pad.SetButton(button, 1);
		Frame();
		pad.SetButton(button, 0);
		Frame();
	}
	// Frames until done answers true, at most limit of them; whether it did.
	template <typename Done> bool FramesUntil(Done done, int limit)
	{
		for (int i = 0; i < limit && !done(); ++i)
			Frame();
		return done();
	}

	testsupport::TempDataHome Home;
	float Now = 0.0f;
};

NVec3 At(NEntity* entity)
{
	return entity->GetComponent<NSpatialComponent>()->Game_Curr.Position;
}

} // namespace

TEST_F(ThreeSlotController, TheDPadChoosesSlotAndCharacterAndAStartsTheRun)
{
	inputtest::InitSDL();
	inputtest::ResetInput();
	inputtest::VirtualPad pad(0x045E, 0x028E, 6, 15, 1, "slot pad", true);
	ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
	TavrinGame* game = Game();
	game->CreateControls();
	// The input reset above removed the game's host: the configuration asks for the game's defaults here.
	inputtest::FakeInputHost host;
	host.Bindings = [game] { game->SetUpDefaultControlBindings(); };
	NControlConfig* controls = NControlConfig::GetInstance();
	controls->ResetToDefaults();
	NInputHandler* input = NInputHandler::GetInstance();
	ASSERT_TRUE(input->InitInputDevices(nullptr, nullptr, false, true));
	input->SelectPreferredJoystick(nullptr);
	ASSERT_TRUE(input->IsGameControllerSelected());
	controls->primaryDevice = EHLD_Xbox;

	ThreeSlot* screen = new ThreeSlot();
	game->saves.threeSlotScreen = screen;
	NSubroutineMgr::GetInstance()->RunSubroutine(screen, NHashedString(ThreeSlot::Name), -1);
	ASSERT_EQ(Screen(), screen);
	ASSERT_NE(screen->PreviewEntity, nullptr);

	// A held before the screen takes input does nothing.
	pad.SetButton(SDL_CONTROLLER_BUTTON_A, 1);
	Frame();
	pad.SetButton(SDL_CONTROLLER_BUTTON_A, 0);
	ASSERT_TRUE(FramesUntil([&] { return screen->bLoggedReady; }, 120)) << "the screen takes input after its fade";
	EXPECT_FALSE(screen->bChosen);
	EXPECT_EQ(controls->primaryDevice, EHLD_Xbox);

	// Each D-pad press acts once: up from the first slot wraps to the third, down twice wraps back to the
	// first and on to the second; left from the first character wraps to the last, right twice comes to
	// the second.
	struct Step
	{
		SDL_GameControllerButton Button;
		int Slot;
		int Character;
	};
	const Step steps[] = {
	    {SDL_CONTROLLER_BUTTON_DPAD_UP, 2, 0},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0},
	    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, 0},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, 3},
	    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, 0}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, 1},
	};
	for (const Step& s : steps)
	{
		Press(pad, s.Button);
		EXPECT_EQ(screen->SelectedSlot, s.Slot) << "button " << s.Button;
		EXPECT_EQ(screen->CharacterIndex, s.Character) << "button " << s.Button;
		EXPECT_EQ(game->saveProfile, ThreeSlot::SlotProfile(s.Slot)) << "the selected slot's profile is current";
	}
	ASSERT_NE(screen->PreviewEntity, nullptr);
	EXPECT_EQ(At(screen->PreviewEntity).x, 24.0f) << "the preview stands before the second slot";
	EXPECT_EQ(At(screen->PreviewEntity).y, 96.0f);

	// A accepts; the screen winds up and ends on its own, and its end starts the run in slot 2.
	Press(pad, SDL_CONTROLLER_BUTTON_A);
	EXPECT_TRUE(screen->bChosen) << "A accepted";
	ASSERT_TRUE(FramesUntil([] { return Screen() == nullptr; }, 240)) << "the wind-up ends the screen";
	EXPECT_EQ(game->saveProfile, NHashedString("slot2"));
	EXPECT_STREQ(game->playerKernelFile.getString(), "XK_Starling (Playable).ndd");
	EXPECT_NE(game->playerEntity, nullptr) << "the run started";
	NHashedString set;
	EXPECT_TRUE(game->saves.GetBothSaves(NPlayerProfile(NHashedString("slot2")), set))
	    << "the new run is saved in slot 2";
	EXPECT_FALSE(game->saves.GetBothSaves(NPlayerProfile(NHashedString("slot1")), set)) << "and only there";
}
