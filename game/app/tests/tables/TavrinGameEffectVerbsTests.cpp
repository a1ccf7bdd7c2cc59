// The effect verbs that ask the game object itself: the music override on its multi-synth voice of
// SDL's disk audio driver with its literal handler's "bossmusic", and the session's events on its
// persistent session event entity.
#include <gtest/gtest.h>

#include <string>

#include "VerbsFixture.h"
#include "objects/BGMusicComponent.h"
#include "objects/SuccessionComponent.h"
#include "objects/tests/SynthGameHost.h"

namespace
{
// The game's multi-synth voice on SDL's disk driver (the test's environment names it), with two
// short tunes, "blip.nm2" and "cave.nm2", in a folder of the stream manager.
class SynthVerbs : public GameVerbsFixture
{
protected:
	void SetUp() override
	{
		GameVerbsFixture::SetUp();
		ASSERT_NO_FATAL_FAILURE(WriteShortTunes(Tunes, {"blip", "cave"}));
		ASSERT_NO_FATAL_FAILURE(Voice.Start());
		Game.multiSynth = Voice.Sound;
	}
	void TearDown() override
	{
		Game.multiSynth = nullptr;
		Voice.Stop();
		GameVerbsFixture::TearDown();
	}
	// The tunes playing of that name with that usage.
	int Playing(const char* name, int32_t usage) const { return Voice.Playing(name, usage); }

	testsupport::TempDir Tunes;
	SynthVoice Voice;
};

// The event verb records on the game object's persistent entity: that case runs on the game.
using GameEffectVerbs = GameVerbsFixture;
} // namespace

TEST_F(SynthVerbs, SetBGMusicSetsOrClearsTheOverrideAndStartsItAfterTheDelayOrAtOnce)
{
	NEntity player(EEnforcement_None);
	BGMusicComponent* music = player.AddComponent<BGMusicComponent>();
	Game.playerEntity = &player;
	Game.bossMusic = NString("BossTheme");
	music->RoomTune = NString("cave");

	const struct
	{
		const char* Line;
		const char* Override;
	} cases[] = {
	    {"setbgmusic bossmusic", "BossTheme"},                       // the current map's boss tune
	    {"setbgmusicoverride \"Hall Theme.nm2\"", "Hall Theme.nm2"}, // a quoted name
	    {"setbgmusic", ""},                                          // cleared: the room's tune again
	    {"setbgmusic 5", "BossTheme"},                               // a number gives the empty name... see below
	};
	for (const auto& c : cases)
	{
		if (std::string(c.Line) == "setbgmusic 5")
		{
			music->OverrideTune = NString("BossTheme");
			Act(c.Line);
			EXPECT_EQ(music->OverrideTune, "") << "a value that is no text names no tune";
			continue;
		}
		music->ChangeDelay = -1.0f;
		Act(c.Line);
		EXPECT_EQ(music->OverrideTune, c.Override) << c.Line;
		EXPECT_FLOAT_EQ(music->ChangeDelay, BGMusicComponent::ChangePause) << c.Line << ": after the delay";
	}

	// The tune that plays next changes nothing; "suppresspause" starts at once.
	music->OverrideTune = NString();
	music->ChangeDelay = -1.0f;
	Act("setbgmusic cave");
	EXPECT_FLOAT_EQ(music->ChangeDelay, -1.0f) << "the room's own tune: nothing";
	Act("setbgmusic blip SUPPRESSPAUSE");
	EXPECT_FLOAT_EQ(music->ChangeDelay, -1.0f);
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 1) << "blip.nm2 at once";
	Act("setbgmusic");
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 0) << "the running tune stops";
	music->Tick_CommitUpdate(0.2f, 4);
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 0) << "0.2 s: still waiting";
	music->Tick_CommitUpdate(0.2f, 4);
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 1) << "the room's tune after 0.35 s";

	Game.playerEntity = nullptr;
	Act("setbgmusic blip");
	EXPECT_EQ(music->OverrideTune, "") << "no player: nothing";
}

TEST_F(GameEffectVerbs, RecordEventCountsOnTheSessionEventEntity)
{
	Defs.Add("Events.ndd", "<Succession/>");
	NEntity* events = Build("Events.ndd");
	ASSERT_NE(events, nullptr);
	SuccessionComponent* succession = events->GetComponent<SuccessionComponent>();
	Act("recordevent BossSlain");
	EXPECT_EQ(succession->GetEventCount(NHashedString("BossSlain")), 0) << "no session event entity: nothing";
	Game.PersistentEntities[NHashedString("Session Event Entity")] = events;
	Act("recordevent BossSlain");
	Act("recordevent BOSSSLAIN");
	Act("recordevent");
	EXPECT_EQ(succession->GetEventCount(NHashedString("bossslain")), 2);
	EXPECT_EQ(succession->CurrentEvents.Count, 1u);
	Game.PersistentEntities.remove(NHashedString("Session Event Entity"));
	NEntityFactory::DestroyEntity(events);
}
