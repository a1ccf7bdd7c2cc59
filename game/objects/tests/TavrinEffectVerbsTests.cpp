// The world objects' effect verbs: script sounds on a multi-synth voice of SDL's audio driver, the
// camera shake, effect entities and the new-game-plus level, on entities built with the objects' rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ObjectsRowsSupport.h"
#include "SynthGameHost.h"
#include "VerbsTestSupport.h"
#include "components/NCameraComponent.h"
#include "objects/NewGamePlusComponent.h"

namespace
{
// Two short tunes, "blip.nm2" and "cave.nm2", in a folder of the stream manager, and the multi-synth
// voice on SDL's audio driver (the test's environment names it), which the game's fake plays them on.
class SynthVerbs : public AreaVerbsFixture
{
protected:
	SynthVerbs() : AreaVerbsFixture(ObjectsTierRows()) {}

	void SetUp() override
	{
		// The base goes first, since the steps below build on its fixture.
		AreaVerbsFixture::SetUp();
		// A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
		// stop as well, so no case runs with half of its tunes or without a voice.
		ASSERT_NO_FATAL_FAILURE(WriteShortTunes(Tunes, {"blip", "cave"}));
		ASSERT_NO_FATAL_FAILURE(Voice.Start());
		// Handed over only once Start has succeeded. While this is null, the fake records tune
		// requests and plays nothing.
		Tuned.Synth = Voice.Synth;
	}
	void TearDown() override
	{
		// Cleared before Stop unloads the sound that the pointer leads to, so a late request is
		// only recorded.
		Tuned.Synth = nullptr;
		Voice.Stop();
		AreaVerbsFixture::TearDown();
	}
	// The tunes playing of that name with that usage.
	int Playing(const char* name, int32_t usage) const { return Voice.Playing(name, usage); }

	testsupport::TempDir Tunes;
	// Installed after the fixture's fake, and so in its place: the game's fake whose tunes play on the voice.
	SynthGameHost Tuned;
	// Declared last and so destroyed first: the voice stops while the folder of its tunes still
	// exists.
	SynthVoice Voice;
};

class EffectVerbs : public AreaVerbsFixture
{
protected:
	EffectVerbs() : AreaVerbsFixture(ObjectsTierRows()) {}
};
} // namespace

TEST_F(SynthVerbs, PlaySoundQueuesEffectTunesUniqueAndImpactOnesOnceAtATime)
{
	Defs.Add("Rock.ndd", "<Spatial/>");
	NEntity* rock = Build("Rock.ndd");
	ASSERT_NE(rock, nullptr);
	const NHandle self = rock->GetHandle();

	// Without "unique" or "impact" a tune plays under the null name, which is why the count below
	// asks for nullptr and finds both.
	Act("playsound blip", self);
	Act("playsound blip", self);
	EXPECT_EQ(Playing(nullptr, NMSTuneUsage_Sound), 2) << "unnamed tunes overlap";
	Act("playsound nosuchtune", self);
	EXPECT_EQ(Playing(nullptr, NMSTuneUsage_Sound), 2) << "a tune whose file is missing plays nothing";

	// With "unique" the tune plays under its own name, and that name is how the second line finds
	// it still playing.
	Act("playsound blip 0 unique", self);
	Act("playsound blip word unique", self);
	EXPECT_EQ(Playing("blip", NMSTuneUsage_Sound), 1) << "unique: once at a time, whatever position 2 holds";

	Act("playsound cave 1 impact", self);
	EXPECT_EQ(Playing("cave", NMSTuneUsage_Sound), 0) << "at rest: no impact";
	// The speed is the length of the velocity: the square root of 100² + 70² is about 122. Adding
	// the components would give 170 and wrongly pass the limit of 128.
	SetMotion(rock, NVec3(), NVec3(100, 70, 0), NVec3()); // 122 units per second
	Act("playsound cave 1 IMPACT", self);
	EXPECT_EQ(Playing("cave", NMSTuneUsage_Sound), 0) << "below 128 units per second";
	// Exactly 128 already counts as an impact, and a negative component shows that the direction
	// does not matter.
	SetMotion(rock, NVec3(), NVec3(0, -128, 0), NVec3());
	Act("playsound cave 1 impact", self);
	Act("playsound cave 1 impact", self);
	EXPECT_EQ(Playing("cave", NMSTuneUsage_Sound), 1) << "fast enough, and once at a time";
	// Neither a tune nor a self: the two unnamed tunes from the start remain the only ones.
	Act("playsound");
	EXPECT_EQ(Playing(nullptr, NMSTuneUsage_Sound), 2);
	NEntityFactory::DestroyEntity(rock);
}

TEST_F(EffectVerbs, ShakeSetsTheSharedRecordOnlyFromACamerasEntity)
{
	// The record is static and outlives the case, so it is put back at the end for the tests that
	// follow.
	const NCameraShake saved = NCameraComponent::Shake;
	Defs.Add("Lens.ndd", "<Spatial/><Camera/>");
	Defs.Add("Rock.ndd", "<Spatial/>");
	NEntity* lens = Build("Lens.ndd");
	NEntity* rock = Build("Rock.ndd");
	ASSERT_TRUE(lens != nullptr && rock != nullptr);
	NCameraShake& shake = NCameraComponent::Shake;

	// LastUpdateTime and OffsetX get values that a fresh record would not keep, to show later that
	// a new shake leaves the running one's progress alone.
	shake = NCameraShake();
	shake.LastUpdateTime = 5.0f;
	shake.OffsetX = 2.0f;
	Act("shake 8 4", rock->GetHandle());
	EXPECT_EQ(shake.Intensity, 0.0f) << "no camera: nothing";
	Act("shake 8", lens->GetHandle());
	EXPECT_EQ(shake.Intensity, 0.0f) << "count 2: nothing";
	// Values unlike the verb's defaults, so that the short form is seen to write them: both scales
	// go to 1, ZFactor to 0 and Period to 1/24.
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
	// The fourth token, "x", is not "impact" and is passed over; the fifth and sixth give XScale
	// 0.5 and YScale 3, and the seventh is ignored.
	Act("shake 6 2 x 0.5 3 extra", lens->GetHandle());
	EXPECT_EQ(shake.XScale, 0.5f) << "six tokens or more: the weights";
	EXPECT_EQ(shake.YScale, 3.0f);
	Act("shake 6 2 impact 4 4", lens->GetHandle());
	EXPECT_EQ(shake.XScale, 0.5f) << "an impact of a camera at rest: nothing";
	// 200 units per second is enough for an impact, so the same line in another letter case now
	// sets the weights to 4.
	SetMotion(lens, NVec3(), NVec3(200, 0, 0), NVec3());
	Act("shake 6 2 Impact 4 4", lens->GetHandle());
	EXPECT_EQ(shake.XScale, 4.0f);
	NCameraComponent::Shake = saved;
	NEntityFactory::DestroyEntity(lens);
	NEntityFactory::DestroyEntity(rock);
}

TEST_F(EffectVerbs, PlayFXPlacesTheEffectOnTheSelfOrInsideItsGrownBox)
{
	Defs.Add("Spark.ndd", "<Spatial><Position><Vector X=\"1\" Y=\"2\" Z=\"3\"/></Position></Spatial>");
	Defs.Add("Smoke.ndd", "<Data/>");
	// The extents are half sizes: 8 and 4 around (100, 50) give x from 92 to 108 and y from 46 to
	// 54, the limits checked in the loop.
	Defs.Add("Torch.ndd", "<Spatial/><Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\">"
	                      "<Extents><Vector X=\"8\" Y=\"4\"/></Extents></Primitive></Collision>");
	Defs.Add("Stone.ndd", "<Spatial/>");
	NEntity* torch = Build("Torch.ndd");
	NEntity* stone = Build("Stone.ndd");
	ASSERT_TRUE(torch != nullptr && stone != nullptr);
	SetMotion(torch, NVec3(100, 50, 9), NVec3(), NVec3());
	SetMotion(stone, NVec3(-20, 30, 0), NVec3(), NVec3());
	// Reads the entity built last through its spatial component, so it is not called right after
	// Smoke, which has none.
	auto last = [&]() { return Spatial(Host.Added.back())->Game_Curr.Position; };

	Act("playfx Spark", torch->GetHandle());
	ASSERT_EQ(Host.Added.size(), 1u);
	EXPECT_VEC3(last(), 100, 50, 3, "exactly on the self, z as built");
	Act("playfx Spark random 10", stone->GetHandle());
	EXPECT_VEC3(last(), -20, 30, 3, "no collision box: as without random");
	Act("playfx Spark", NHandle());
	EXPECT_VEC3(last(), 1, 2, 3, "no self: where the definition put it");
	Act("playfx Smoke", torch->GetHandle());
	EXPECT_EQ(Host.Added.size(), 4u) << "an effect without a spatial component is still built";
	Act("playfx NoSuchEffect", torch->GetHandle());
	Act("playfx", torch->GetHandle());
	EXPECT_EQ(Host.Added.size(), 4u) << "an effect whose definition is missing is not built";

	// A fixed seed repeats the same std::rand sequence on each run.
	std::srand(56);
	for (int i = 0; i < 40; ++i)
	{
		Act("playfx Spark random", torch->GetHandle());
		const NVec3 at = last();
		EXPECT_TRUE(at.x >= 92 && at.x <= 108 && at.y >= 46 && at.y <= 54) << "inside the box: " << at.x << "," << at.y;
		// The 10 widens the box on each side: x from 92 - 10 = 82 to 118, y from 46 - 10 = 36 to
		// 64.
		Act("playfx Spark RANDOM 10", torch->GetHandle());
		const NVec3 grown = last();
		EXPECT_TRUE(grown.x >= 82 && grown.x <= 118 && grown.y >= 36 && grown.y <= 64)
		    << "inside the box grown by 10: " << grown.x << "," << grown.y;
	}
	NEntityFactory::DestroyEntity(torch);
	NEntityFactory::DestroyEntity(stone);
}

TEST_F(EffectVerbs, IncNGPRaisesThePlayersPotentialLevelOneStepALine)
{
	Defs.Add("Heir.ndd", "<NewGamePlus/>");
	NEntity* heir = Build("Heir.ndd");
	ASSERT_NE(heir, nullptr);
	// Runs before the host has a player and must count for nothing: the two lines after it alone
	// make the level 2.
	Act("incngp");
	Host.Player = heir;
	Act("incngp 5");
	Act("incngp");
	EXPECT_EQ(heir->GetComponent<NewGamePlusComponent>()->PotentialLevel, 2) << "one step each, arguments ignored";
	// The host must not keep a pointer to the entity destroyed next.
	Host.Player = nullptr;
	NEntityFactory::DestroyEntity(heir);
}
