/*
 * Tests the camera's axes, projections and limits, and the screen shake that camera components add
 * to them. The camera tests work on plain camera objects and compare vectors and matrices with
 * values worked out by hand. The shake lives in one static state shared by all camera components:
 * fixed-step ticks advance it by the game clock, and the getters mix its offset into the view. The
 * shake fixture therefore resets that state before and after each test and installs a clock which
 * the tests set by hand. The last test checks the sine table with its interpolation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "components/NCameraComponent.h"
#include "components/FakeComponentGameHost.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "physics/NPhysicsClock.h"
#include "render/NCamera.h"

namespace
{

// Checks each axis separately, so a failure names the one that is off; a tolerance of 0 asks for
// equality.
void ExpectNear(const NVec3& got, const NVec3& want, float tolerance, const char* what)
{
	EXPECT_NEAR(got.x, want.x, tolerance) << what;
	EXPECT_NEAR(got.y, want.y, tolerance) << what;
	EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Compares element by element; callers pass a tolerance of 0 where the matrix must come through
// untouched.
bool SameMatrix(const NMat4& a, const NMat4& b, float tolerance = 1e-5f)
{
	for (int i = 0; i < 16; ++i)
	{
		if (std::fabs(a.m[i] - b.m[i]) > tolerance)
			return false;
	}
	return true;
}

// A game clock the test sets.
class TestClock final : public NPhysicsClock
{
public:
	// Registers itself as the installed clock for its lifetime, so one instance at a time, and
	// code asking for the game time sees whatever the test last wrote to Time.
	TestClock() { Installed = this; }
	~TestClock() override { Installed = nullptr; }
	float GetGameTime() const override { return Time; }
	float GetStepLength() const override { return 1.0f / 60.0f; }
	float GetInterpolationFraction() const override { return 1.0f; }
	float Time = 0.0f;
};

} // namespace

TEST(NCameraTest, ANewCameraLooksAlongXWithZUp)
{
	NCamera camera(90.0f, 1.0f, 1.0f, 1000.0f);
	// Left is up x forward: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
	ExpectNear(camera.Left, NVec3(0, 1, 0), 1e-6f, "left");
	ExpectNear(camera.Up, NVec3(0, 0, 1), 1e-6f, "up");
	EXPECT_TRUE(camera.bWorldUpLock);
	const NVec3 inCamera = NCamera::RowTransform(NVec3(1, 0, 0), camera.getViewMatrix());
	ExpectNear(inCamera, NVec3(0, 0, -1), 1e-6f, "forward maps to camera z -1");
}

// The size of 208 is the view's height: 50 - 104 = -54 and 50 + 104 = 154. The width is 208 * 4 /
// 3 = 277.33, so x runs from 100 - 138.67 to 100 + 138.67.
TEST(NCameraTest, OrthographicBoundsAndProjectionOfAViewAlongZ)
{
	NCamera camera(90.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
	camera.toggleOrthographic(true, 208.0f);
	camera.setPos(NVec3(100, 50, -17));
	float minY, maxY, minX, maxX;
	// Called while the camera still has its default direction along x, so these bounds come from
	// position, size and aspect ratio, not from where it looks.
	camera.GetOrthoBounds(minY, maxY, minX, maxX);
	EXPECT_FLOAT_EQ(minY, -54.0f);
	EXPECT_FLOAT_EQ(maxY, 154.0f);
	EXPECT_NEAR(minX, -38.666667f, 1e-4f);
	EXPECT_NEAR(maxX, 238.666667f, 1e-4f);

	camera.setForward(NVec3(0, 0, 1));
	// Up pointing to -y makes left (0, -1, 0) x (0, 0, 1) = (-1, 0, 0), so x grows to the right
	// and y downward on the screen.
	camera.setUp(NVec3(0, -1, 0));
	camera.bWorldUpLock = false;
	EXPECT_NEAR(camera.project(NVec3(238.666667f, 50, 0)).x, 1.0f, 1e-5f) << "right edge";
	EXPECT_NEAR(camera.project(NVec3(100, 154, 0)).y, -1.0f, 1e-5f) << "y grows downward";
	ExpectNear(camera.Left, NVec3(-1, 0, 0), 1e-6f, "left");
	ExpectNear(camera.unproject(camera.project(NVec3(3, 4, 5))), NVec3(3, 4, 5), 1e-3f, "unproject");

	NCamera perspective(90.0f, 1.0f, 1.0f, 10.0f);
	// The variables still hold the orthographic bounds from above, so the call has to overwrite
	// them.
	perspective.GetOrthoBounds(minY, maxY, minX, maxX);
	EXPECT_EQ(minY + maxY + minX + maxX, 0.0f) << "a perspective camera has no bounds";
}

// Halves go up, also below zero: 10.5 becomes 11 and -3.5 becomes -3. The snapped camera must give
// the view of one that really stands at the whole position, while its own Pos keeps the fraction.
TEST(NCameraTest, QuantizingSnapsOnlyTheViewPosition)
{
	NCamera snapped(90.0f, 1.0f, 1.0f, 100.0f);
	snapped.toggleOrthographic(true, 100.0f);
	snapped.setPos(NVec3(10.5f, -3.5f, 2.0f));
	snapped.toggleOrthoQuantized(true);
	NCamera whole(90.0f, 1.0f, 1.0f, 100.0f);
	whole.toggleOrthographic(true, 100.0f);
	whole.setPos(NVec3(11.0f, -3.0f, 2.0f));
	EXPECT_TRUE(SameMatrix(snapped.getViewMatrix(), whole.getViewMatrix()));
	ExpectNear(snapped.Pos, NVec3(10.5f, -3.5f, 2.0f), 0.0f, "stored position kept");

	NCamera perspective(90.0f, 1.0f, 1.0f, 100.0f);
	// Updating clears the dirty flag first; otherwise the check could not tell whether the toggle
	// had set it.
	perspective.update();
	perspective.toggleOrthoQuantized(true);
	EXPECT_FALSE(perspective.bDirty) << "a perspective camera is not dirtied";
}

// Elements 0 and 5 are the horizontal and vertical scales, and a smaller scale shows more. With
// equal horizontal scales, the 4:3 camera's vertical scale is 4/3 of the square one's, so the
// square screen sees more above and below.
TEST(NCameraTest, ANarrowScreenKeepsTheTargetsHorizontalView)
{
	NCamera square(60.0f, 1.0f, 1.0f, 100.0f);
	square.setTargetAspectRatio(4.0f / 3.0f);
	NCamera wide(60.0f, 4.0f / 3.0f, 1.0f, 100.0f);
	wide.setTargetAspectRatio(4.0f / 3.0f);
	EXPECT_NEAR(square.getProjMatrix().m[0], wide.getProjMatrix().m[0], 1e-6f) << "same horizontal scale";
	EXPECT_GT(wide.getProjMatrix().m[5], square.getProjMatrix().m[5]) << "the vertical view grows";
}

TEST(NCameraTest, PitchStopsAtTheLimitAboveAndBelow)
{
	// The factor turns degrees into radians; the sine of the pitch is the height of a unit forward
	// vector.
	const float limit = std::sin(89.0f * 0.017453292f);
	for (float sign : {1.0f, -1.0f})
	{
		NCamera camera(90.0f, 1.0f, 1.0f, 100.0f);
		// 1.56 radians is about 89.4 degrees: past the limit but short of the pole, so the clamp
		// is what gets tested.
		camera.adjustPitch(sign * 1.56f);
		camera.update();
		EXPECT_NEAR(camera.Forward.z, sign * limit, 1e-5f) << sign;
		for (int i = 0; i < 3; ++i)
		{
			// Unclamped, the three extra steps would bring the pitch to 1.86 radians, beyond the
			// pole at 1.57, and Forward.x would turn negative.
			camera.adjustPitch(sign * 0.1f);
			camera.update();
		}
		EXPECT_NEAR(camera.Forward.z, sign * limit, 1e-5f) << "repeated pitches stay at the limit " << sign;
		EXPECT_GT(camera.Forward.x, 0.0f) << "not carried over the pole " << sign;
	}
	NCamera small(90.0f, 1.0f, 1.0f, 100.0f);
	small.adjustPitch(0.5f);
	// Read without an update in between, so adjustPitch itself must have changed Forward.
	EXPECT_NEAR(small.Forward.z, std::sin(0.5f), 1e-5f) << "a small pitch turns up toward the world's up";
}

// Records that a zero direction stays zero, without a fallback axis or a division by its length:
// the left axis, a cross product with it, is zero too.
TEST(NCameraTest, AZeroForwardDegeneratesUnguarded)
{
	NCamera camera(90.0f, 1.0f, 1.0f, 100.0f);
	camera.setForward(NVec3());
	camera.update();
	ExpectNear(camera.Forward, NVec3(), 0.0f, "forward");
	ExpectNear(camera.Left, NVec3(), 0.0f, "left");
}

// The shake state is static and would leak from one test into the next, so it is reset on both
// sides.
class NCameraShakeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The shake draws random angles; a fixed seed makes each run see the same ones.
		std::srand(7);
		NCameraComponent::Shake = NCameraShake();
		Camera.setPos(NVec3(5, 6, 7));
	}
	void TearDown() override { NCameraComponent::Shake = NCameraShake(); }
	// Has each component borrow the fixture's camera. The tests' entities are locals and are gone
	// before the camera is.
	NCameraComponent* AddCameraTo(NEntity& entity)
	{
		NCameraComponent* component = entity.AddComponent<NCameraComponent>();
		component->SetCamera(&Camera);
		return component;
	}

	TestClock Clock;
	NCamera Camera{60.0f, 4.0f / 3.0f, 1.0f, 100.0f};
};

// Steps the clock in sixtieths of a second until the shake dies. At step 3, 0.05 s have passed
// since the last update, so at a fade rate of 3 the intensity drops by 15 percent, from 8 to 6.8.
// Later updates shrink it further until it falls under 0.5 and is set to 0.
TEST_F(NCameraShakeTest, TheShakeFadesOncePerPeriodUntilItStops)
{
	NEntity entity(EEnforcement_None);
	NCameraComponent* component = AddCameraTo(entity);
	NCameraShake& shake = NCameraComponent::Shake;
	Clock.Time = 1.0f;
	// Level with the clock, so the first tick has no backlog to work through.
	shake.LastUpdateTime = 1.0f;
	shake.Intensity = 8.0f;
	shake.FadeRate = 3.0f;

	int updates = 0;
	int step = 0;
	float lastIntensity = shake.Intensity;
	// The step limit, ten seconds of game time, ends the loop if the fade does not.
	while (shake.Intensity > 0.0f && step < 600)
	{
		++step;
		Clock.Time = 1.0f + static_cast<float>(step) / 60.0f;
		const float before = shake.LastUpdateTime;
		component->Tick_CommitUpdate(1.0f / 60.0f, ETickGroup_GameFixed);
		if (shake.LastUpdateTime != before)
		{
			++updates;
			EXPECT_GT(Clock.Time - before, shake.Period) << "only after more than a period, step " << step;
			EXPECT_LT(shake.Intensity, lastIntensity) << step;
			lastIntensity = shake.Intensity;
			if (updates == 1)
			{
				EXPECT_EQ(step, 3) << "1/60 and 2/60 are within a period";
				EXPECT_NEAR(shake.Intensity, 8.0f * (1.0f - 0.05f * 3.0f), 1e-4f) << "elapsed x fade is removed";
			}
		}
		// Before the first update no offset has been drawn yet, so the picture need not differ
		// until then.
		if (updates > 0 && shake.Intensity > 0.0f)
		{
			EXPECT_GE(shake.Intensity, 0.5f);
			// A very tight tolerance, so that even a small shift counts as a difference.
			EXPECT_FALSE(SameMatrix(component->GetModifiedViewProj(), Camera.getViewProjMatrix(), 1e-7f))
			    << "shaking at step " << step;
		}
	}
	EXPECT_EQ(shake.Intensity, 0.0f) << "below 0.5 the shake stops";
	EXPECT_TRUE(SameMatrix(component->GetModifiedViewProj(), Camera.getViewProjMatrix(), 0.0f));
	ExpectNear(component->GetModifiedPos(), NVec3(5, 6, 7), 0.0f, "position without shake");

	// Rendered frames do not advance it.
	shake.Intensity = 8.0f;
	// Far longer than a period, so the tick group is the one thing that can hold the update back.
	Clock.Time += 10.0f;
	component->Tick_CommitUpdate(0.0f, ETickGroup_Render);
	EXPECT_EQ(shake.Intensity, 8.0f);
}

// The offset is scaled by the intensity: 1 * 0.5 = 0.5 and 0.5 * 0.5 = 0.25. It goes between the
// view and projection matrices, so it shifts the picture along the screen's axes. The shift in
// camera x has the opposite sign to the move of the reported position.
TEST_F(NCameraShakeTest, TheThresholdIsHalfAndTheOffsetMovesThePictureInCameraSpace)
{
	NEntity entity(EEnforcement_None);
	NCameraComponent* component = AddCameraTo(entity);
	NCameraShake& shake = NCameraComponent::Shake;
	shake.OffsetX = 1.0f;
	shake.OffsetY = 0.5f;
	shake.Intensity = 0.5f;
	const NMat4 expected =
	    Camera.getViewMatrix() * CreateTranslationMatrix(NVec3(-0.5f, 0.25f, 0.0f)) * Camera.getProjMatrix();
	EXPECT_TRUE(SameMatrix(component->GetModifiedViewProj(), expected)) << "exactly 0.5 shakes";
	ExpectNear(component->GetModifiedPos(), NVec3(5.5f, 6.25f, 7), 1e-6f, "shaken position");

	// Just under the threshold the getters already ignore the shake, although its intensity stays
	// stored until the next update sets it to 0.
	shake.Intensity = 0.49f;
	EXPECT_TRUE(SameMatrix(component->GetModifiedViewProj(), Camera.getViewProjMatrix(), 0.0f)) << "below 0.5";
	shake.LastUpdateTime = 0.0f;
	Clock.Time = 0.05f;
	component->Tick_CommitUpdate(1.0f / 60.0f, ETickGroup_GameFixed);
	EXPECT_EQ(shake.Intensity, 0.0f) << "the next update ends it";
}

// Both components tick at the same clock time. The first tick moves LastUpdateTime forward, so the
// second finds no period elapsed and must leave intensity and offset exactly as they were.
TEST_F(NCameraShakeTest, TwoCameraComponentsAdvanceTheShakeOnce)
{
	NEntity first(EEnforcement_None);
	NEntity second(EEnforcement_None);
	NCameraComponent* a = AddCameraTo(first);
	NCameraComponent* b = AddCameraTo(second);
	NCameraShake& shake = NCameraComponent::Shake;
	shake.Intensity = 8.0f;
	shake.LastUpdateTime = 1.0f;
	Clock.Time = 1.05f;
	a->Tick_CommitUpdate(1.0f / 60.0f, ETickGroup_GameFixed);
	const float once = shake.Intensity;
	const float offsetX = shake.OffsetX;
	b->Tick_CommitUpdate(1.0f / 60.0f, ETickGroup_GameFixed);
	EXPECT_EQ(shake.Intensity, once);
	EXPECT_EQ(shake.OffsetX, offsetX) << "no second angle drawn";
}

TEST_F(NCameraShakeTest, TheAccessibilityScaleAndTheMissingCamera)
{
	NEntity entity(EEnforcement_None);
	NCameraComponent* component = AddCameraTo(entity);
	NCameraComponent::Shake.Intensity = 8.0f;
	NCameraComponent::Shake.OffsetX = 1.0f;
	ConfigVariable* scale =
	    NConfigFile::GetInstance()->Access(NHashedString("Accessibility"), NHashedString("ScreenShake"));
	// The setting lives in the shared configuration, so type and value are saved together and put
	// back before other tests read them.
	const ConfigVariable saved = *scale;
	scale->Type = ConfigVarType_Float;
	scale->Value.Float = 0.0f;
	EXPECT_TRUE(SameMatrix(component->GetModifiedViewProj(), Camera.getViewProjMatrix())) << "ScreenShake 0";
	*scale = saved;

	// Without a camera the component answers with the identity matrix and the origin, although the
	// shake is still active.
	component->SetCamera(nullptr);
	EXPECT_TRUE(SameMatrix(component->GetModifiedViewProj(), CreateScaleMatrix(1.0f), 0.0f)) << "no camera";
	ExpectNear(component->GetModifiedPos(), NVec3(), 0.0f, "no camera");
}

TEST_F(NCameraShakeTest, AdaptableDrawsInViewportPixelsAndNeverShakes)
{
	componenttest::FakeComponentGameHost host;
	// A 640 x 480 surface of which the viewport takes half the width and the full height, so the
	// drawable area is 320 x 480 pixels.
	host.Surface = [](float& W, float& H, float& w, float& h)
	{
		W = 640.0f;
		H = 480.0f;
		w = 0.5f;
		h = 1.0f;
	};
	NEntity entity(EEnforcement_None);
	NCameraComponent* component = AddCameraTo(entity);
	NDefFileNode block;
	block.Name = NHashedString("Camera");
	block.SetKeyValue(NHashedString("Adaptable"), "true");
	component->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	EXPECT_EQ(component->GetCamera(), nullptr) << "the block takes the game's camera, none here";
	// Has to follow the definition, which replaces the component's camera with the host's, here
	// null.
	component->SetCamera(&Camera);
	ASSERT_TRUE(component->Adaptable);
	NCameraComponent::Shake.Intensity = 8.0f;
	NCameraComponent::Shake.OffsetX = 1.0f;
	// Pixels map straight to clip space: x as 2x/320 - 1, y as 1 - 2y/480. Depth is z divided by
	// the range between the planes, 100 - 1 = 99, plus 0.5. The shake set just before must leave
	// no trace.
	const NMat4 m = component->GetModifiedViewProj();
	ExpectNear(NCamera::RowTransform(NVec3(0, 0, 0), m), NVec3(-1, 1, 0.5f), 1e-6f, "top-left pixel");
	ExpectNear(NCamera::RowTransform(NVec3(320, 480, 0), m), NVec3(1, -1, 0.5f), 1e-6f, "bottom-right pixel");
	EXPECT_NEAR(NCamera::RowTransform(NVec3(0, 0, 99), m).z, 99.0f / 99.0f + 0.5f, 1e-6f) << "depth";
}

TEST_F(NCameraShakeTest, TheCatchUpEndsWhenThePeriodNoLongerMovesTheClock)
{
	NCameraShake& shake = NCameraComponent::Shake;
	shake.Intensity = 8.0f;
	// Near 1e8 adjacent floats are 8 apart, so adding a period of a fraction of a second changes
	// nothing. Catching up period by period would then loop for ever; the update has to jump to
	// the given time instead.
	shake.LastUpdateTime = 1.0e8f;
	NCameraComponent::UpdateShake(1.0e8f + 16.0f);
	EXPECT_EQ(shake.LastUpdateTime, 1.0e8f + 16.0f);
	shake.Period = 0.0f;
	shake.LastUpdateTime = 0.0f;
	NCameraComponent::UpdateShake(1.0f);
	EXPECT_EQ(shake.LastUpdateTime, 1.0f) << "a zero period";

	// After a pause the loop catches up one update per period.
	shake = NCameraShake();
	shake.Intensity = 8.0f;
	// Without fading the intensity stays at 8, so the shake cannot end before the backlog is
	// worked off.
	shake.FadeRate = 0.0f;
	shake.LastUpdateTime = 0.0f;
	NCameraComponent::UpdateShake(0.25f);
	EXPECT_GT(shake.LastUpdateTime, 0.25f - shake.Period) << "caught up to within a period";
	EXPECT_LE(shake.LastUpdateTime, 0.25f);
}

// The table has 256 entries per turn: a quarter turn is entry 64 and three quarters entry 192. The
// angle 0.7 falls at about 28.5, between two entries, hence the wider tolerance there.
TEST(NCameraSineTableTest, InterpolatesAndWrapsAtTheEnd)
{
	EXPECT_NEAR(NCameraComponent::TableSine(1.5707964f), 1.0f, 1e-5f);
	EXPECT_NEAR(NCameraComponent::TableSine(3.1415927f), 0.0f, 1e-5f);
	EXPECT_NEAR(NCameraComponent::TableSine(0.7f), std::sin(0.7f), 1e-3f);
	// Between entry 255 and entry 0.
	const float nearTwoPi = 6.2831855f - 0.01f;
	// Lies at about position 255.6, so the upper neighbour has to be entry 0 rather than one past
	// the table's end.
	EXPECT_NEAR(NCameraComponent::TableSine(nearTwoPi), std::sin(nearTwoPi), 1e-3f);
	EXPECT_EQ(NCameraComponent::sintable[64], 1.0f);
	EXPECT_EQ(NCameraComponent::sintable[192], -1.0f);
}
