/*
 * Checks a melee attack in its three parts: the phase clock with its movement fade, the sweep that
 * looks for something to strike, and the matrix of the drawn blade. Attack starts the wind-up,
 * OverrideMoveAttempt moves the phases on and scales the caller's move, and Tick sweeps during the
 * swing and stores what it found in the Struck fields. The tests call them in that order, and
 * write PhaseElapsed directly when they need an exact point of the swing. Shader parameters are
 * sent through the component to see whether it answers them or hands them down the chain.
 */
#include "components/NMeleeComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AudioTestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "components/NCameraComponent.h"
#include "components/NHealthComponent.h"
#include "components/NShieldComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "render/NShaderParam.h"
#include "support/TestSupport.h"

namespace
{
const NHashedString kThrow("Throw", false);

bool Yes(NCollisionInterface*, NCollisionInterface*)
{
	return true;
}

// A sphere that blocks and answers every mover, placed by controller.
NCollisionSphere* TargetSphere(NCollisionInterfaceController* controller, float radius)
{
	auto* sphere = new NCollisionSphere(EEnforcement_None);
	sphere->Radius = radius;
	sphere->SetController(controller);
	sphere->dIBlockOther.Functions.push(&Yes);
	sphere->dIRespondTo.Functions.push(&Yes);
	// The caller gets a raw pointer to place: the sweep test passes one sphere to AddPrimitive and
	// keeps the other in a unique_ptr.
	return sphere;
}

// Places a primitive where the test says; its collision owner is the given object.
class PlacedController : public NCollisionInterfaceController
{
public:
	NVec3 GetPosition() const override { return Position; }
	NQuat GetRotation() const override { return NQuat(1.0f, NVec3()); }
	NVec3 GetScale() const override { return NVec3(1.0f, 1.0f, 1.0f); }
	NRTTIBase* GetCollisionOwner() override { return Owner; }
	void OverrideCollisionResult(NCollisionResult&) override {}
	void OverrideSlideAlphas(float&, float&, bool) override {}

	NVec3 Position;
	// Leads from a hit primitive to the struck entity: the loose sphere is no component's
	// primitive, yet hitting it yields this object's health.
	NRTTIBase* Owner = nullptr;
};

// Records the matrix it is given.
class RecordingMapping : public NShaderParamMapping
{
public:
	explicit RecordingMapping(const char* name) : NShaderParamMapping(name, nullptr, SPT_NONE, 1) {}
	void SetMatrixValue(const NMat4& value) override
	{
		Matrix = value;
		++Calls;
	}
	NMat4 Matrix;
	int Calls = 0;
};

// The end of the informant chain: counts the requests that reach it.
class CountingInformant : public NShaderParamInformant
{
public:
	// Returns true just as an answered request does, so the tests tell the two paths apart by the
	// counters and not by the result.
	bool SetParam(NShaderParamMapping*, NHashedString, NShaderParamInformant*) override
	{
		++Calls;
		return true;
	}
	int Calls = 0;
};

class NMeleeComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir.Write("throw.wav", audiotest::WaveBytes16(audiotest::Sine(4410, 700.0, 8000.0)));
		Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path());
		Owner = std::make_unique<NEntity>(EEnforcement_None);
		Spatial = Owner->AddComponent<NSpatialComponent>();
		Melee = Owner->AddComponent<NMeleeComponent>();
	}
	// Destroys the entity and its components while the audio fixture, the stream folder and the
	// directory still exist.
	void TearDown() override { Owner.reset(); }

	// Members are destroyed in reverse order, so the directory outlasts the stream folder made
	// from its path.
	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Fresh;
	std::unique_ptr<NEntity> Owner;
	NSpatialComponent* Spatial = nullptr;
	NMeleeComponent* Melee = nullptr;
};

// True when the nine rotation and scale entries (indices 0 to 2, 4 to 6 and 8 to 10) are exactly
// zero. The other entries are ignored, so a hidden blade may still carry a position.
bool ZeroScale(const NMat4& m)
{
	for (int row = 0; row < 3; ++row)
	{
		for (int column = 0; column < 3; ++column)
		{
			if (m.m[row * 4 + column] != 0.0f)
				return false;
		}
	}
	return true;
}
} // namespace

TEST_F(NMeleeComponentTest, ASwingFadesTheMoveOutAndInAndPlaysItsSoundOnce)
{
	NAudioMgr::GetInstance()->LoadSound("throw.wav", kThrow, gNullStr, false);
	auto* sound = static_cast<NSound*>(NAudioMgr::GetInstance()->GetSound(kThrow));
	ASSERT_NE(sound, nullptr);

	NVec3 idle(1.0f, 2.0f, 0.0f);
	Melee->OverrideMoveAttempt(0.03f, idle);
	EXPECT_EQ(idle, NVec3(1.0f, 2.0f, 0.0f)) << "idle: the move is the caller's";

	Melee->Attack();
	// Call 1 fades to 0.4; calls 2 to 7 stop the move (the wind-up ends at call 2, the swing at
	// call 7); calls 8 to 10 fade back in; call 11 ends the recovery.
	const float scales[] = {0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.6f, 0.9f, 1.0f};
	// The phase after each call: 0 is idle, 1 the wind-up, 2 the swing and 3 the recovery.
	const int phases[] = {1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 0};
	for (int call = 0; call < 11; ++call)
	{
		NVec3 move(10.0f, -10.0f, 0.0f);
		Melee->OverrideMoveAttempt(0.03f, move);
		EXPECT_NEAR(move.x, 10.0f * scales[call], 1e-4f) << "call " << call + 1;
		EXPECT_NEAR(move.y, -10.0f * scales[call], 1e-4f) << "call " << call + 1;
		EXPECT_EQ(Melee->Phase, phases[call]) << "call " << call + 1;
		if (call == 1)
		{
			ASSERT_EQ(sound->instances.Count, 1u) << "the swing begins with \"Throw\"";
			EXPECT_FLOAT_EQ(sound->instances.Data[0]->volume, 0.45f);
		}
		if (call == 2)
			Melee->Attack();
	}
	EXPECT_EQ(sound->instances.Count, 1u) << "played once, and an attack during the swing changed nothing";

	Melee->Attack();
	NVec3 move(5.0f, 5.0f, 5.0f);
	// One second outlasts all three phases together (0.275 s), yet the call makes a single phase
	// change.
	Melee->OverrideMoveAttempt(1.0f, move);
	EXPECT_EQ(Melee->Phase, 2) << "a long step ends only the wind-up";
	EXPECT_EQ(move, NVec3());
}

TEST_F(NMeleeComponentTest, NoSoundPlaysWhenThrowIsNotRegistered)
{
	Melee->Attack();
	NVec3 move(1.0f, 0.0f, 0.0f);
	// Long enough to end the wind-up, the moment at which the sound would start. A missing sound
	// must not hold back the phase.
	Melee->OverrideMoveAttempt(0.06f, move);
	EXPECT_EQ(Melee->Phase, 2);
	EXPECT_EQ(NAudioMgr::GetInstance()->GetSound(kThrow), nullptr);
}

TEST_F(NMeleeComponentTest, TheSweepReachesOutAlongTheArcAndFindsHealth)
{
	// A target with health and a sphere three units along +x from the owner.
	NEntity target(EEnforcement_None);
	NSpatialComponent* targetSpatial = target.AddComponent<NSpatialComponent>();
	// With a radius of 0.5 the near side of the sphere lies at x = 3.0, exactly where the blade
	// ends at full reach.
	targetSpatial->Game_Curr.Position = NVec3(3.5f, 0.0f, 0.0f);
	target.AddComponent<NHealthComponent>();
	target.AddComponent<NShieldComponent>()->SetShielded(true);
	NCollisionComponent* collision = target.AddComponent<NCollisionComponent>();
	collision->AddPrimitive(TargetSphere(targetSpatial, 0.5f), NHashedString("Body", false));

	Melee->Tick(0.0f);
	EXPECT_EQ(Melee->StruckHealth.Get(), nullptr) << "idle: no sweep";
	Melee->Attack();
	NVec3 move;
	// Exactly the length of the wind-up, so the swing begins with no time elapsed.
	Melee->OverrideMoveAttempt(0.05f, move);
	ASSERT_EQ(Melee->Phase, 2);
	Melee->Tick(0.0f);
	EXPECT_NEAR(Melee->SweepEnd.length(), 1.05f, 1e-4f) << "the swing starts at 0.35 of the reach";
	EXPECT_EQ(Melee->StruckHealth.Get(), nullptr) << "short of the target";

	// Four thirds of a power of a half into the swing the reach is full and the blade points along +x.
	Melee->PhaseElapsed[2] = std::pow(0.5f, 4.0f / 3.0f) * 0.125f;
	// The elapsed time is now about 0.397 * 0.125 = 0.0496 s. Raising 0.397 to the power 3/4 gives
	// 0.5 again, the middle of the eased swing.
	Melee->Tick(0.0f);
	EXPECT_NEAR(Melee->SweepEnd.x, 3.0f, 1e-3f);
	EXPECT_NEAR(Melee->SweepEnd.y, 0.0f, 1e-3f);
	ASSERT_EQ(Melee->StruckHealth.Get(), target.GetComponent<NHealthComponent>());
	EXPECT_EQ(Melee->StruckShield.Get(), target.GetComponent<NShieldComponent>());
	EXPECT_EQ(Melee->StruckDirection, NVec3(-1.0f, 0.0f, 0.0f)) << "from the struck entity to the attacker";
	EXPECT_FALSE(Melee->bStruckShielded) << "the target's shield faces +x, away from the attacker";
	EXPECT_EQ(target.GetComponent<NHealthComponent>()->Health, 1.0f) << "a strike deals nothing here";

	// Taken after a sweep that found a hit, so the list already has storage. It is a static
	// member, shared by the melee components, and later sweeps must reuse its memory.
	const NCollisionResult* storage = NMeleeComponent::HitResults.Data;
	for (int i = 0; i < 5; ++i)
		Melee->Tick(0.0f);
	EXPECT_EQ(NMeleeComponent::HitResults.Data, storage) << "the shared list keeps its storage";

	// The full length of the swing; the reach is back at 0.35 * 3 = 1.05.
	Melee->PhaseElapsed[2] = 0.125f;
	Melee->Tick(0.0f);
	EXPECT_NEAR(Melee->SweepEnd.length(), 1.05f, 1e-4f) << "and ends at 0.35 again";

	// A struck entity without a place of its own gets no direction.
	NEntity placeless(EEnforcement_None);
	placeless.AddComponent<NHealthComponent>();
	PlacedController where;
	where.Position = NVec3(3.5f, 0.0f, 0.0f);
	where.Owner = &placeless;
	// Declared after its controller and the owner, so it is destroyed before either of them.
	std::unique_ptr<NCollisionSphere> loose(TargetSphere(&where, 0.5f));
	// Moves the first target out of reach, which leaves the loose sphere as the one to hit.
	targetSpatial->Game_Curr.Position = NVec3(50.0f, 0.0f, 0.0f);
	Melee->PhaseElapsed[2] = std::pow(0.5f, 4.0f / 3.0f) * 0.125f;
	Melee->Tick(0.0f);
	ASSERT_EQ(Melee->StruckHealth.Get(), placeless.GetComponent<NHealthComponent>());
	EXPECT_EQ(Melee->StruckDirection, NVec3());
}

TEST_F(NMeleeComponentTest, TheBladeShowsOnlyInTheSwingAndNeedsAPlaceAndACamera)
{
	EXPECT_TRUE(ZeroScale(Melee->GetWorldMat())) << "idle";
	Melee->Attack();
	NVec3 move;
	Melee->OverrideMoveAttempt(0.05f, move);
	EXPECT_FALSE(ZeroScale(Melee->GetWorldMat())) << "swinging";

	// The 7s match none of the expected results, so each output must really be written.
	float sweep = 7.0f;
	float progress = 7.0f;
	float extent = 7.0f;
	// Half of the 0.125 s swing. Progress here is plain elapsed time, 0.0625 / 0.125 = 0.5, and
	// the extent is full at this point, whereas the sweep in Tick has its full reach at 0.0496 s.
	Melee->PhaseElapsed[2] = 0.0625f;
	Melee->SetHandVars(sweep, progress, extent);
	EXPECT_FLOAT_EQ(sweep, 0.0f);
	EXPECT_FLOAT_EQ(progress, 0.5f);
	EXPECT_FLOAT_EQ(extent, 1.0f);

	CountingInformant chain;
	Melee->SetDeferredSPI(&chain);
	RecordingMapping wvp("wvpMat");
	EXPECT_TRUE(Melee->SetParam(&wvp, gNullStr, Melee));
	EXPECT_EQ(wvp.Calls, 0) << "no camera: the request goes along the chain";
	EXPECT_EQ(chain.Calls, 1);
	NCameraComponent* cameraComponent = Owner->AddComponent<NCameraComponent>();
	EXPECT_TRUE(Melee->SetParam(&wvp, gNullStr, Melee));
	EXPECT_EQ(chain.Calls, 2) << "a camera component without its camera: along the chain too";
	NCamera camera;
	cameraComponent->SetCamera(&camera);
	EXPECT_TRUE(Melee->SetParam(&wvp, gNullStr, Melee));
	EXPECT_EQ(wvp.Calls, 1);
	EXPECT_EQ(chain.Calls, 2);
	RecordingMapping other("uvMat");
	Melee->SetParam(&other, gNullStr, Melee);
	EXPECT_EQ(chain.Calls, 3) << "other names go along the chain";
	// The camera is a local while the owner lives on until TearDown, so the component must let go
	// of it before the test body ends.
	cameraComponent->SetCamera(nullptr);

	// Without a spatial component nothing is swept and the blade has no size.
	NEntity bare(EEnforcement_None);
	NMeleeComponent* unplaced = bare.AddComponent<NMeleeComponent>();
	unplaced->Attack();
	// The phase advances even without a place, so the checks below show the effect of the absent
	// spatial component and not of an idle blade.
	unplaced->OverrideMoveAttempt(0.05f, move);
	ASSERT_EQ(unplaced->Phase, 2);
	unplaced->Tick(0.0f);
	EXPECT_EQ(unplaced->StruckHealth.Get(), nullptr);
	EXPECT_TRUE(ZeroScale(unplaced->GetWorldMat()));
}
