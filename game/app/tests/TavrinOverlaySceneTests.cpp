// The play-time overlay on the real renderer: what it queues on the default font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "player/PlayTimeComponent.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "ui/NDefaultFont.h"

namespace
{

// Registers the variable with a default of false only if it is missing, then looks it up again,
// since the first lookup gave null. The value lives in the config singleton and outlasts the test.
void SetShowPlayTime(bool value)
{
	NConfigFile* config = NConfigFile::GetInstance();
	if (config->Access(gNullStr, NHashedString("ShowPlayTime")) == nullptr)
		config->RegisterConfigVariable(gNullStr, NHashedString("ShowPlayTime"), false, nullptr);
	config->Access(gNullStr, NHashedString("ShowPlayTime"))->Value.Bool = value;
}

} // namespace

TEST(PlayTimeOverlay, DrawsItsOwnTextBelowFourLinesOnlyWhileShown)
{
	if (scenetest::Renderer() == nullptr)
		GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	// A local that dies before the rig does, so the game's font pointer has to be put back before
	// the test ends.
	NDefaultFont font(EEnforcement_None);
	font.HeaderWords[0] = 6;
	NDefaultFont* previous = game->DefaultFont;
	game->DefaultFont = &font;

	// Switched on first, so an empty queue here can only come from the missing entity.
	SetShowPlayTime(true);
	game->overlays.DrawPlayTimeOverlay();
	EXPECT_EQ(font.QueuedStrings.Count, 0u) << "no session event entity";

	NEntity* events = game->sessionEntities.BuildSessionEventEntity();
	ASSERT_NE(events, nullptr);
	PlayTimeComponent* playTime = events->GetComponent<PlayTimeComponent>();
	ASSERT_NE(playTime, nullptr) << "SessionEvent.ndd carries the play time";
	// As a float this is just above 12.345, so two decimals round it up to 12.35; truncation would
	// give 12.34.
	playTime->PlayTime = 12.345f;

	SetShowPlayTime(false);
	game->overlays.DrawPlayTimeOverlay();
	EXPECT_EQ(font.QueuedStrings.Count, 0u) << "ShowPlayTime off";

	SetShowPlayTime(true);
	game->overlays.DrawPlayTimeOverlay();
	// At most 31 caption characters plus the 7 of ": 12.35", so 38 at the longest.
	const std::string expected = std::string(game->overlays.playTimeCaption.getString()).substr(0, 31) + ": 12.35";
	// Stops the test on a wrong count, because Data[1] is read below.
	ASSERT_EQ(font.QueuedStrings.Count, 2u) << "the shadow, then the text";
	for (uint32_t i = 0; i < font.QueuedStrings.Count; ++i)
	{
		const NFont::QueuedString& queued = font.QueuedStrings.Data[i];
		EXPECT_EQ(queued.Length, static_cast<int32_t>(expected.size())) << "its own length, not the buffer's 40";
		EXPECT_EQ(std::string(queued.Text, static_cast<size_t>(queued.Length)), expected);
	}
	// Entry 1 is the text, at 6 * 4 + 8 = 32, with the 6 coming from HeaderWords[0].
	EXPECT_FLOAT_EQ(font.QueuedStrings.Data[1].Y, 6.0f * 4.0f + 8.0f) << "four lines down, and 8";
	EXPECT_FLOAT_EQ(font.QueuedStrings.Data[1].X, 8.0f);

	SetShowPlayTime(false);
	game->DefaultFont = previous;
	game->sessionEntities.DestroySessionEventEntity();
}
