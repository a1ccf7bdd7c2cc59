// The open dialog the game drives in place of the side-view player's control step (TavrinPlayerHost): the
// presses that advance, show whole or close it, the pause menu a closing press holds shut, and the step
// given back once the dialog is closed.
#include <gtest/gtest.h>

#include "app/TavrinGame.h"
#include "player/tests/PlayerControlFixture.h"
#include "ui/NDialogConsumerComponent.h"

namespace
{
using namespace playertest;

// The control step's player with the game object, whose player host drives the dialog.
class PlayerControl : public ControlFixture
{
protected:
	TavrinGame Game;
};

TEST_F(PlayerControl, AnOpenDialogTakesTheStep)
{
	NDialogConsumerComponent* dialog = Hero->AddComponent<NDialogConsumerComponent>();
	const auto open = [dialog](int revealed)
	{
		dialog->MainText = NString("Hello there");
		dialog->RevealedCount = revealed;
		dialog->RevealPosition = static_cast<float>(revealed);
		dialog->bClosing = false;
		dialog->TransitionTimer = 0.0f;
		dialog->InputLock = -1.0f;
	};
	const int whole = NString("Hello there").GetPercLength();

	// "Jump" advances the dialog: no jump, no move attempt.
	open(whole);
	Hold("MoveRight");
	Press("Jump");
	EXPECT_EQ(Tick(), nullptr) << "the dialog took the step";
	EXPECT_TRUE(dialog->bClosing || dialog->MainText.GetLength() == 0) << "advanced past its end";

	// "Status" on revealed text closes it, and the press opens no pause menu.
	ReleaseAll();
	Game.playerHost.ReadDialogTapsAtFrameEnd(Hero);
	open(whole);
	Game.bSuppressPauseMenu = false;
	Press("Status");
	EXPECT_EQ(Tick(), nullptr);
	EXPECT_TRUE(dialog->bClosing) << "closing";
	EXPECT_TRUE(Game.bSuppressPauseMenu);

	// "Cancel" on text still revealing shows it whole instead ("Menus" is read once a frame: a new one).
	ReleaseAll();
	Game.playerHost.ReadDialogTapsAtFrameEnd(Hero);
	open(2);
	Set("Menus", "Cancel", 1.0f, 0.0f);
	EXPECT_EQ(Tick(), nullptr);
	EXPECT_FALSE(dialog->bClosing);
	EXPECT_EQ(dialog->RevealedCount, dialog->GetPageEnd()) << "the page is shown whole";

	// A closed dialog gives the step back.
	ReleaseAll();
	dialog->MainText = NString();
	dialog->bClosing = false;
	Hold("MoveRight");
	Physics->bGrounded = true;
	const Handoff* handoff = Tick();
	ASSERT_NE(handoff, nullptr);
	EXPECT_FLOAT_EQ(handoff->Move.x, 1.0f);
}
} // namespace
