// The effect and event verbs: script sounds and the music override on a multi-synth voice of SDL's
// disk audio driver, the camera shake, effect entities, contact damage, the new-game-plus level, the
// session's events and the boss shared out among three spawn points.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "VerbsFixture.h"
#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudio_NMS.h"
#include "audio/NStreamingAudioMgr.h"
#include "combat/ContactComponent.h"
#include "components/NCameraComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "data/NStreamMgr.h"
#include "entity/NDataComponent.h"
#include "objects/BGMusicComponent.h"
#include "objects/NewGamePlusComponent.h"
#include "objects/SuccessionComponent.h"
#include "support/TestSupport.h"
#include "tunewriter/TuneScore.h"

namespace
{
// The game's multi-synth voice on SDL's disk driver (the test's environment names it), with two
// short tunes, "blip.nm2" and "cave.nm2", in a folder of the stream manager.
class SynthVerbs : public GameVerbsFixture
{
protected:
	// Runs in dependency order: the base fixture, the tune files, the stream folder, SDL audio,
	// the audio manager, then the voice. A failed ASSERT returns from here at once; gtest then
	// skips the test body but still calls TearDown, which therefore has to cope with a
	// half-finished setup.
	void SetUp() override
	{
		GameVerbsFixture::SetUp();
		for (const char* name : {"blip", "cave"})
		{
			tunewriter::TuneRows rows;
			std::string error;
			ASSERT_TRUE(tunewriter::ParseScore("tempo 60\nloop 0\nC4 - - -\nE4 - - -\n", rows, error)) << error;
			ASSERT_TRUE(tunewriter::WriteNM2(Tunes.File(std::string(name) + ".nm2"), rows));
		}
		NStreamMgr::GetInstance()->AddSourceFolder(Tunes.Path().c_str());
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
		// Set only once SDL's audio is up, so that TearDown after an earlier failure does not
		// unload a voice or quit a subsystem that was never started.
		bAudio = true;
		NUtilVector<NHashedString> warnings;
		NAudioMgr::GetInstance()->init(nullptr, warnings);
		NAudioMgr::GetInstance()->postinit();
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(nullptr, NHashedString("MultiSynth", false), gNullStr, true);
		ASSERT_NE(sound, nullptr);
		sound->Play(true);
		// The same object seen as its concrete class, which Playing needs for GetTunesPlaying. If
		// the loaded sound is of another class the cast gives null, and the game is never handed
		// the voice.
		Synth = dynamic_cast<NStreamingAudio_NMS*>(sound);
		ASSERT_NE(Synth, nullptr);
		Game.multiSynth = sound;
	}
	void TearDown() override
	{
		// Cleared first, so the game holds no pointer to the voice that is unloaded next.
		Game.multiSynth = nullptr;
		if (bAudio)
		{
			// Undoes SetUp backwards: the voice goes by the name it was loaded under, then the
			// manager, and SDL's audio last because the manager was started on top of it.
			NAudioMgr::GetInstance()->UnloadSound(NHashedString("MultiSynth", false));
			NStreamingAudioMgr::ServiceStreams();
			NAudioMgr::DestroyInstance();
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
		}
		GameVerbsFixture::TearDown();
	}
	// The tunes playing of that name with that usage.
	int Playing(const char* name, int32_t usage)
	{
		NUtilVector<NM2Tune_Playing> tunes;
		Synth->GetTunesPlaying(tunes);
		int count = 0;
		// A null name stands for the empty one, under which a tune played without "unique" or
		// "impact" is listed. Such a tune is not counted under its file's name.
		const NHashedString hashed = name != nullptr ? NHashedString(name) : gNullStr;
		for (uint32_t i = 0; i < tunes.Count; ++i)
			if (tunes.Data[i].name == hashed && tunes.Data[i].usage == usage && !tunes.Data[i].finished)
				++count;
		return count;
	}

	testsupport::TempDir Tunes;
	// Points at the same object as Game.multiSynth. The audio manager unloads it by name, so
	// nothing here deletes it.
	NStreamingAudio_NMS* Synth = nullptr;
	bool bAudio = false;
};

using EffectVerbs = VerbsFixture;
// The event verb records on the game object's persistent entity: that case runs on the game.
using GameEffectVerbs = GameVerbsFixture;
} // namespace

// The counts build up through the test and cover unfinished tunes only. The two unnamed blips from
// the first lines must still be playing at the end, where the last check expects 2 again.
TEST_F(SynthVerbs, PlaySoundQueuesEffectTunesUniqueAndImpactOnesOnceAtATime)
{
	Defs.Add("Rock.ndd", "<Spatial/>");
	NEntity* rock = Build("Rock.ndd");
	ASSERT_NE(rock, nullptr);
	const NHandle self = rock->GetHandle();

	Act("playsound blip", self);
	Act("playsound blip", self);
	EXPECT_EQ(Playing(nullptr, NMSTuneUsage_Sound), 2) << "unnamed tunes overlap";
	Act("playsound nosuchtune", self);
	EXPECT_EQ(Playing(nullptr, NMSTuneUsage_Sound), 2) << "a tune whose file is missing plays nothing";

	// A unique tune is listed under its own name, so this count is apart from the two unnamed
	// blips above. The first call starts it and the second finds it running.
	Act("playsound blip 0 unique", self);
	Act("playsound blip word unique", self);
	EXPECT_EQ(Playing("blip", NMSTuneUsage_Sound), 1) << "unique: once at a time, whatever position 2 holds";

	Act("playsound cave 1 impact", self);
	EXPECT_EQ(Playing("cave", NMSTuneUsage_Sound), 0) << "at rest: no impact";
	// sqrt(100² + 70²) is about 122, under the limit of 128, though the components add up to 170.
	// The check thus tells the length of the velocity from a plain sum.
	SetMotion(rock, NVec3(), NVec3(100, 70, 0), NVec3()); // 122 units per second
	Act("playsound cave 1 IMPACT", self);
	EXPECT_EQ(Playing("cave", NMSTuneUsage_Sound), 0) << "below 128 units per second";
	// Exactly 128 and pointing down: the limit itself counts as fast enough, and the direction
	// does not matter.
	SetMotion(rock, NVec3(), NVec3(0, -128, 0), NVec3());
	Act("playsound cave 1 impact", self);
	Act("playsound cave 1 impact", self);
	EXPECT_EQ(Playing("cave", NMSTuneUsage_Sound), 1) << "fast enough, and once at a time";
	// The verb with neither a tune nor a self adds nothing, so the unnamed count stays at 2.
	Act("playsound");
	EXPECT_EQ(Playing(nullptr, NMSTuneUsage_Sound), 2);
	NEntityFactory::DestroyEntity(rock);
}

TEST_F(SynthVerbs, SetBGMusicSetsOrClearsTheOverrideAndStartsItAfterTheDelayOrAtOnce)
{
	NEntity player(EEnforcement_None);
	BGMusicComponent* music = player.AddComponent<BGMusicComponent>();
	Game.playerEntity = &player;
	Game.bossMusic = NString("BossTheme");
	// The tune that plays when the override is empty. It is also what makes "setbgmusic cave" no
	// change further down.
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
	// The rows run in order on one component, and each builds on the last: the bare "setbgmusic"
	// is a real change only because the row before it left "Hall Theme.nm2" as the override.
	for (const auto& c : cases)
	{
		if (std::string(c.Line) == "setbgmusic 5")
		{
			// This row ignores its Override column. It starts from a filled override, so that an
			// empty one afterwards shows the verb cleared it rather than left it alone.
			music->OverrideTune = NString("BossTheme");
			Act(c.Line);
			EXPECT_EQ(music->OverrideTune, "") << "a value that is no text names no tune";
			continue;
		}
		// A marker that differs from ChangePause, so finding ChangePause afterwards proves that
		// this very row started the delay.
		music->ChangeDelay = -1.0f;
		Act(c.Line);
		EXPECT_EQ(music->OverrideTune, c.Override) << c.Line;
		EXPECT_FLOAT_EQ(music->ChangeDelay, BGMusicComponent::ChangePause) << c.Line << ": after the delay";
	}

	// The tune that plays next changes nothing; "suppresspause" starts at once.
	music->OverrideTune = NString();
	music->ChangeDelay = -1.0f;
	// With no override the next tune is the room's "cave". Asking for "cave" therefore changes
	// nothing, and the marker of -1 survives.
	Act("setbgmusic cave");
	EXPECT_FLOAT_EQ(music->ChangeDelay, -1.0f) << "the room's own tune: nothing";
	// The marker stays at -1 here too, but for another reason: the tune starts without any delay.
	// Background music is listed as "BGMusicTune" whatever its file, so that is the name to count.
	Act("setbgmusic blip SUPPRESSPAUSE");
	EXPECT_FLOAT_EQ(music->ChangeDelay, -1.0f);
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 1) << "blip.nm2 at once";
	Act("setbgmusic");
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 0) << "the running tune stops";
	// Clearing the override began the pause of 0.35 s. One tick of 0.2 s leaves 0.15 s to wait;
	// the second brings the total to 0.4 s and starts the room's tune.
	music->Tick_CommitUpdate(0.2f, 4);
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 0) << "0.2 s: still waiting";
	music->Tick_CommitUpdate(0.2f, 4);
	EXPECT_EQ(Playing("BGMusicTune", NMSTuneUsage_Music), 1) << "the room's tune after 0.35 s";

	// The player lives on this test's stack, so the game's pointer must be dropped before the test
	// returns. The override is already empty from the bare "setbgmusic" above and has to stay so.
	Game.playerEntity = nullptr;
	Act("setbgmusic blip");
	EXPECT_EQ(music->OverrideTune, "") << "no player: nothing";
}

TEST_F(EffectVerbs, ShakeSetsTheSharedRecordOnlyFromACamerasEntity)
{
	// The shake record is static and shared by all cameras, so it would carry over into later
	// tests. The copy is put back at the end; the ASSERT below can return early only before the
	// record is touched.
	const NCameraShake saved = NCameraComponent::Shake;
	Defs.Add("Lens.ndd", "<Spatial/><Camera/>");
	Defs.Add("Rock.ndd", "<Spatial/>");
	NEntity* lens = Build("Lens.ndd");
	NEntity* rock = Build("Rock.ndd");
	ASSERT_TRUE(lens != nullptr && rock != nullptr);
	NCameraShake& shake = NCameraComponent::Shake;

	shake = NCameraShake();
	// These two values mark a shake in progress. They must outlive the verb, which sets the
	// strength and shape but does not restart the motion.
	shake.LastUpdateTime = 5.0f;
	shake.OffsetX = 2.0f;
	Act("shake 8 4", rock->GetHandle());
	EXPECT_EQ(shake.Intensity, 0.0f) << "no camera: nothing";
	// The verb itself counts as a token: "shake 8" has two and is refused, while "shake 8 4" has
	// three and is enough.
	Act("shake 8", lens->GetHandle());
	EXPECT_EQ(shake.Intensity, 0.0f) << "count 2: nothing";
	// Filled with values the verb does not use, so the checks below show that it writes its
	// defaults instead of finding them there.
	shake.XScale = shake.YScale = 9.0f;
	shake.ZFactor = 3.0f;
	shake.Period = 1.0f;
	Act("shake 8 4", lens->GetHandle());
	EXPECT_EQ(shake.Intensity, 8.0f);
	EXPECT_EQ(shake.FadeRate, 4.0f);
	EXPECT_EQ(shake.XScale, 1.0f);
	EXPECT_EQ(shake.YScale, 1.0f);
	EXPECT_EQ(shake.ZFactor, 0.0f);
	EXPECT_FLOAT_EQ(shake.Period, 1.0f / 24.0f);
	EXPECT_EQ(shake.LastUpdateTime, 5.0f) << "a running shake goes on";
	EXPECT_EQ(shake.OffsetX, 2.0f);
	// Seven tokens. The weights are read from positions 4 and 5, here 0.5 and 3; the "x" at
	// position 3 is no keyword and only fills the place.
	Act("shake 6 2 x 0.5 3 extra", lens->GetHandle());
	EXPECT_EQ(shake.XScale, 0.5f) << "six tokens or more: the weights";
	EXPECT_EQ(shake.YScale, 3.0f);
	// Six tokens, so the weights would apply, but "impact" asks for speed as well. XScale keeps
	// the 0.5 of the call before until the camera moves at 200 units per second.
	Act("shake 6 2 impact 4 4", lens->GetHandle());
	EXPECT_EQ(shake.XScale, 0.5f) << "an impact of a camera at rest: nothing";
	SetMotion(lens, NVec3(), NVec3(200, 0, 0), NVec3());
	Act("shake 6 2 Impact 4 4", lens->GetHandle());
	EXPECT_EQ(shake.XScale, 4.0f);
	NCameraComponent::Shake = saved;
	NEntityFactory::DestroyEntity(lens);
	NEntityFactory::DestroyEntity(rock);
}

TEST_F(EffectVerbs, PlayFXPlacesTheEffectOnTheSelfOrInsideItsGrownBox)
{
	// Its own position differs from the torch's and the stone's on each axis, so a check can tell
	// which coordinates the verb replaced: x and y come from the self, and z stays 3 even though
	// the torch is at 9.
	Defs.Add("Spark.ndd", "<Spatial><Position><Vector X=\"1\" Y=\"2\" Z=\"3\"/></Position></Spatial>");
	Defs.Add("Smoke.ndd", "<Data/>");
	Defs.Add("Torch.ndd", "<Spatial/><Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\">"
	                      "<Extents><Vector X=\"8\" Y=\"4\"/></Extents></Primitive></Collision>");
	Defs.Add("Stone.ndd", "<Spatial/>");
	NEntity* torch = Build("Torch.ndd");
	NEntity* stone = Build("Stone.ndd");
	ASSERT_TRUE(torch != nullptr && stone != nullptr);
	SetMotion(torch, NVec3(100, 50, 9), NVec3(), NVec3());
	SetMotion(stone, NVec3(-20, 30, 0), NVec3(), NVec3());
	// Reads the entity added last, which must have a spatial component. After "Smoke" it may be
	// called only once another spark has been added.
	auto last = [&]() { return Spatial(Host.Added.back())->Game_Curr.Position; };

	Act("playfx Spark", torch->GetHandle());
	ASSERT_EQ(Host.Added.size(), 1u);
	EXPECT_VEC3(last(), 100, 50, 3, "exactly on the self, z as built");
	Act("playfx Spark random 10", stone->GetHandle());
	EXPECT_VEC3(last(), -20, 30, 3, "no collision box: as without random");
	Act("playfx Spark", NHandle());
	EXPECT_VEC3(last(), 1, 2, 3, "no self: where the definition put it");
	// The fourth entity added, after three sparks. It has no position to set, so only the count is
	// checked.
	Act("playfx Smoke", torch->GetHandle());
	EXPECT_EQ(Host.Added.size(), 4u) << "an effect without a spatial component is still built";
	Act("playfx NoSuchEffect", torch->GetHandle());
	Act("playfx", torch->GetHandle());
	EXPECT_EQ(Host.Added.size(), 4u) << "an effect whose definition is missing is not built";

	// Seeds the C library's generator so that draws taken from it repeat from run to run. The 40
	// rounds below check bounds, not exact places.
	std::srand(56);
	for (int i = 0; i < 40; ++i)
	{
		Act("playfx Spark random", torch->GetHandle());
		const NVec3 at = last();
		EXPECT_TRUE(at.x >= 92 && at.x <= 108 && at.y >= 46 && at.y <= 54) << "inside the box: " << at.x << "," << at.y;
		Act("playfx Spark RANDOM 10", torch->GetHandle());
		const NVec3 grown = last();
		// The extents 8 and 4 reach out from the centre at 100, 50. Grown by 10 they become 18 and
		// 14, which gives 82 to 118 and 36 to 64.
		EXPECT_TRUE(grown.x >= 82 && grown.x <= 118 && grown.y >= 36 && grown.y <= 64)
		    << "inside the box grown by 10: " << grown.x << "," << grown.y;
	}
	NEntityFactory::DestroyEntity(torch);
	NEntityFactory::DestroyEntity(stone);
}

TEST_F(GameEffectVerbs, ContactIncNGPAndRecordEventChangeTheirOneValue)
{
	Defs.Add("Spike.ndd", "<Contact/>");
	Defs.Add("Events.ndd", "<Succession/>");
	Defs.Add("Heir.ndd", "<NewGamePlus/>");
	NEntity* spike = Build("Spike.ndd");
	NEntity* events = Build("Events.ndd");
	NEntity* heir = Build("Heir.ndd");
	ASSERT_TRUE(spike != nullptr && events != nullptr && heir != nullptr);

	ContactComponent* contact = spike->GetComponent<ContactComponent>();
	// Only "enable" and "on", in either case, let the damage through; "disable", "off" and a
	// missing word suppress it. The rows share one component, and the last one shows that it can
	// be switched back.
	const struct
	{
		const char* Line;
		bool Suppressed;
	} contacts[] = {{"contact Self Disable", true}, {"contact Self off", true}, {"contact Self", true},
	                {"contact Self ENABLE", false}, {"contact Self on", false}, {"contact Self disable", true}};
	for (const auto& c : contacts)
	{
		Act(c.Line, spike->GetHandle());
		EXPECT_EQ(contact->bSuppressContactDamage, c.Suppressed) << c.Line;
	}

	// No player is set yet, so this call must not count. The two calls after it give the level of
	// 2, and "incngp 5" adds one, not five.
	Act("incngp");
	Game.playerEntity = heir;
	Act("incngp 5");
	Act("incngp");
	EXPECT_EQ(heir->GetComponent<NewGamePlusComponent>()->PotentialLevel, 2) << "one step each, arguments ignored";

	SuccessionComponent* succession = events->GetComponent<SuccessionComponent>();
	Act("recordevent BossSlain");
	EXPECT_EQ(succession->GetEventCount(NHashedString("BossSlain")), 0) << "no session event entity: nothing";
	Game.PersistentEntities[NHashedString("Session Event Entity")] = events;
	Act("recordevent BossSlain");
	// Event names match whatever their case, so this raises the count of the same entry: 2 in all,
	// with one entry in CurrentEvents. The bare verb after it records nothing.
	Act("recordevent BOSSSLAIN");
	Act("recordevent");
	EXPECT_EQ(succession->GetEventCount(NHashedString("bossslain")), 2);
	EXPECT_EQ(succession->CurrentEvents.Count, 1u);
	// Taken out of the game's map before the entity is destroyed, so that the map does not keep a
	// pointer to it.
	Game.PersistentEntities.remove(NHashedString("Session Event Entity"));

	for (NEntity* entity : {spike, events, heir})
		NEntityFactory::DestroyEntity(entity);
}

namespace
{
// A boss whose spawner builds its two clones, three spawn points and a recorder of the script
// functions the three run.
class OrbisHack : public EffectVerbs
{
protected:
	void SetUp() override
	{
		EffectVerbs::SetUp();
		// The list is static and outlives each test, so it must be emptied before the next one
		// counts its runs.
		gRuns.clear();
		NLogicApplicator::AddActionCallback(&Record);
		// Each function holds a single "record" action that carries the function's own name, so
		// every run of one adds one entry to gRuns by way of Record.
		const std::string script = "<Script><Function Name=\"Hurt\"><Action Text=\"record Hurt\"/></Function>"
		                           "<Function Name=\"HurtBad\"><Action Text=\"record HurtBad\"/></Function></Script>";
		Defs.Add("OrbClone.ndd", "<Spatial/>" + script);
		Defs.Add("Orbis.ndd", "<Spatial/><RNG><Rand Name=\"orbis\" Seed=\"1d\"/></RNG>"
		                      "<Spawn Template=\"OrbClone\" RNG=\"orbis\" Autonomous=\"false\"/><Data/>" +
		                          script);
		Defs.Add("OrbisSpawnPt.ndd", "<Spatial/><Tag><Tag Name=\"OrbisSpawnPt\"/></Tag>");
		Boss = Build("Orbis.ndd");
		ASSERT_NE(Boss, nullptr);
		for (int i = 0; i < 3; ++i)
		{
			Points.push_back(Build("OrbisSpawnPt.ndd"));
			ASSERT_NE(Points.back(), nullptr);
			// The points lie at x = 100, 200 and 300 with the same y and z, so x alone tells which
			// point an entity was put on.
			SetMotion(Points.back(), NVec3(100.0f * static_cast<float>(i + 1), 40, 2), NVec3(), NVec3());
		}
		// Starts the boss off moving, so that zeros after the verb prove it was stopped, and an
		// unchanged velocity proves the verb refused.
		SetMotion(Boss, NVec3(), NVec3(5, 5, 0), NVec3(1, 1, 0));
	}
	void TearDown() override
	{
		// The clones go before the boss, because Clones() finds them through the boss's data
		// component.
		for (NEntity* clone : Clones())
			NEntityFactory::DestroyEntity(clone);
		for (NEntity* point : Points)
			NEntityFactory::DestroyEntity(point);
		NEntityFactory::DestroyEntity(Boss);
		EffectVerbs::TearDown();
	}
	// The clones the boss stored, those that live.
	std::vector<NEntity*> Clones()
	{
		// Lists "Clone1" before "Clone2", an order the tests rely on when they index the result. A
		// name without a value is passed over, so the list is empty until the verb has built the
		// clones.
		std::vector<NEntity*> clones;
		NDataComponent* data = Boss->GetComponent<NDataComponent>();
		for (const char* name : {"Clone1", "Clone2"})
		{
			GenericData value;
			if (data->GetValue(NHashedString(name), value))
				if (NEntity* clone = Cast<NEntity>(value.GetHandle().Get()))
					clones.push_back(clone);
		}
		return clones;
	}
	void SetHurtLevel(int level)
	{
		NDataComponent* data = Boss->GetComponent<NDataComponent>();
		GenericData value;
		value.Type = GenDataType_Int;
		value.Data.Int = level;
		// The name has to be mapped before a value can be set under it. The ASSERT below leaves
		// only this helper; the test that called it is marked as failed but runs on.
		data->CreateMappedValue(NHashedString("HurtLevel"));
		ASSERT_TRUE(data->SetValue(NHashedString("HurtLevel"), value));
	}

	// One script function run. The pointers are there to be compared with the entities of the
	// test, not to be followed.
	struct Run
	{
		std::string Function;
		NRTTIBase* Self;
		NRTTIBase* Other;
	};
	static inline std::vector<Run> gRuns;
	// Static, so that it can be registered as a plain function; gRuns is static for the same
	// reason. It claims only "record" and reads the word after it without a check, so each
	// "record" action must name its function.
	static bool Record(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
	{
		if (verb != NHashedString("record"))
			return false;
		gRuns.push_back({tokens.Data[1].getString(), self.Get(), other.Get()});
		return true;
	}

	NEntity* Boss = nullptr;
	std::vector<NEntity*> Points;
};
} // namespace

TEST_F(OrbisHack, PlacesTheBossAndItsTwoClonesOnTheThreePointsAtRest)
{
	Act("orbishack", Boss->GetHandle());
	const std::vector<NEntity*> clones = Clones();
	ASSERT_EQ(clones.size(), 2u) << "\"Clone1\" and \"Clone2\" hold the two clones";
	std::vector<float> xs;
	for (NEntity* placed : {Boss, clones[0], clones[1]})
	{
		const NSpatialState& state = Spatial(placed)->Game_Curr;
		xs.push_back(state.Position.x);
		EXPECT_EQ(state.Position.y, 40.0f);
		EXPECT_EQ(state.Position.z, 2.0f) << "x, y and z of the point";
		EXPECT_VEC3(state.Velocity, 0, 0, 0, "at rest");
		EXPECT_VEC3(state.Acceleration, 0, 0, 0, "at rest");
	}
	// Which of the three lands on which point is left open, so the x values are sorted before they
	// are compared.
	std::sort(xs.begin(), xs.end());
	EXPECT_EQ(xs, (std::vector<float>{100, 200, 300})) << "one on each point";
	EXPECT_TRUE(gRuns.empty()) << "no HurtLevel: no script function";
}

TEST_F(OrbisHack, HurtLevelRunsHurtOrHurtBadOnTheClonesThenTheBoss)
{
	NEntity other(EEnforcement_None);
	const struct
	{
		int Level;
		const char* Function;
	} cases[] = {{1, "Hurt"}, {2, "HurtBad"}, {3, nullptr}};
	for (const auto& c : cases)
	{
		// The next call stores new clones under the same two names. The old pair would then be out
		// of reach of Clones() and of TearDown, so it is destroyed first; the first round finds
		// none.
		for (NEntity* clone : Clones())
			NEntityFactory::DestroyEntity(clone);
		gRuns.clear();
		SetHurtLevel(c.Level);
		Act("orbishack", Boss->GetHandle(), other.GetHandle());
		const std::vector<NEntity*> clones = Clones();
		ASSERT_EQ(clones.size(), 2u);
		// Checked after the clones: a level of 3 still builds and stores both, and only the script
		// functions stay away.
		if (c.Function == nullptr)
		{
			EXPECT_TRUE(gRuns.empty()) << "HurtLevel 3 runs nothing";
			continue;
		}
		ASSERT_EQ(gRuns.size(), 3u) << c.Level;
		// The expected order and partners: each clone runs with the boss as its other, then the
		// boss runs with the other that was given to the verb.
		const NRTTIBase* selves[] = {clones[0], clones[1], Boss};
		const NRTTIBase* others[] = {Boss, Boss, &other};
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_EQ(gRuns[i].Function, c.Function) << c.Level;
			EXPECT_EQ(gRuns[i].Self, selves[i]) << c.Level << " run " << i;
			EXPECT_EQ(gRuns[i].Other, others[i]) << c.Level << " run " << i;
		}
	}
}

TEST_F(OrbisHack, ClonesWithoutAPositionOrAScriptAreSkipped)
{
	// A spawner whose clones have neither a spatial nor a script component.
	Defs.Add("Husk.ndd", "<Data/>");
	// HurtLevel is 1 from the definition on, so "Hurt" is due for all three, but the clones have
	// no script to run it.
	Defs.Add("HuskBoss.ndd", "<Spatial/><RNG/><Spawn Template=\"Husk\" Autonomous=\"false\"/>"
	                         "<Data><Datum Name=\"HurtLevel\" Type=\"Int\" Value=\"1\"/></Data>"
	                         "<Script><Function Name=\"Hurt\"><Action Text=\"record Hurt\"/></Function></Script>");
	NEntity* boss = Build("HuskBoss.ndd");
	ASSERT_NE(boss, nullptr);
	SetMotion(boss, NVec3(), NVec3(5, 5, 0), NVec3());
	Act("orbishack", boss->GetHandle());
	const float x = Spatial(boss)->Game_Curr.Position.x;
	EXPECT_TRUE(x == 100.0f || x == 200.0f || x == 300.0f) << "the boss is placed: " << x;
	EXPECT_VEC3(Spatial(boss)->Game_Curr.Velocity, 0, 0, 0, "at rest");
	ASSERT_EQ(gRuns.size(), 1u) << "\"Hurt\" runs only where a script component exists";
	EXPECT_EQ(gRuns[0].Self, boss);
	NDataComponent* data = boss->GetComponent<NDataComponent>();
	// These clones belong to this local boss, so TearDown does not find them. They are fetched and
	// destroyed while its data component still exists, which also shows that clones without a
	// position are stored.
	for (const char* name : {"Clone1", "Clone2"})
	{
		GenericData clone;
		ASSERT_TRUE(data->GetValue(NHashedString(name), clone)) << name;
		NEntityFactory::DestroyEntity(Cast<NEntity>(clone.GetHandle().Get()));
	}
	NEntityFactory::DestroyEntity(boss);
}

TEST_F(OrbisHack, RefusesWithoutThreePointsOrTheBossesComponents)
{
	// Two points left: the boss is not shared out and builds no clone.
	NEntityFactory::DestroyEntity(Points.back());
	// Dropped from the list as well, or TearDown would destroy the same point twice.
	Points.pop_back();
	Act("orbishack", Boss->GetHandle());
	EXPECT_TRUE(Clones().empty());
	EXPECT_VEC3(Spatial(Boss)->Game_Curr.Velocity, 5, 5, 0, "untouched");

	// A boss without a spawner or random component: nothing, whatever the points.
	Points.push_back(Build("OrbisSpawnPt.ndd"));
	// Three points exist again, so the refusal of this boss can only come from the components it
	// lacks. The two calls below have no check of their own; they need only return.
	Defs.Add("Lone.ndd", "<Spatial/><Data/>");
	NEntity* lone = Build("Lone.ndd");
	ASSERT_NE(lone, nullptr);
	Act("orbishack", lone->GetHandle());
	Act("orbishack");
	NEntityFactory::DestroyEntity(lone);

	// A point deleted for good does not count.
	Defs.Add("DeadPt.ndd", "<Spatial/><Delete/><Tag><Tag Name=\"OrbisSpawnPt\"/></Tag>");
	NEntityFactory::DestroyEntity(Points.back());
	Points.pop_back();
	NEntity* dead = Build("DeadPt.ndd");
	ASSERT_NE(dead, nullptr);
	// The entity still exists after this and still carries the tag, so a count by tag alone would
	// find three points.
	dead->GetComponent<NDeleteComponent>()->TryDelete(true);
	Act("orbishack", Boss->GetHandle());
	EXPECT_TRUE(Clones().empty()) << "two live points and a dead one";
	NEntityFactory::DestroyEntity(dead);
}
