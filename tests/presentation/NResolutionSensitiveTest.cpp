// Resolution-sensitive objects: the list, the camera's aspect, the quad's size and the target's.
#include <gtest/gtest.h>

#include <vector>

#include "RenderPathTestSupport.h"
#include "core/NHashedString.h"
#include "data/NConfigFile.h"
#include "presentation/NResSensCamera.h"
#include "presentation/NResSensQuad.h"
#include "presentation/NResSensTarget.h"
#include "presentation/NResolutionSensitive.h"
#include "render/NVertBuf.h"

using namespace renderpathtest;

namespace
{

// Records the sizes it was told.
class NRecorder : public NResolutionSensitive
{
public:
	// Constructing the base is enough to join the notification list; the recorder makes no further
	// call. The log is shared between recorders, so the ids in it show the order of the calls.
	explicit NRecorder(std::vector<int>* log, int id) : Log(log), Id(id) {}
	void ResolutionChanged(int width, int height) override
	{
		Log->push_back(Id);
		Width = width;
		Height = height;
	}
	std::vector<int>* Log;
	int Id;
	int Width = 0;
	int Height = 0;
};

} // namespace

TEST(NResolutionSensitive, ObjectsAreToldInOrderOfMakingUntilDestroyed)
{
	std::vector<int> order;
	// On the heap so that it can leave the list in the middle of the test, ahead of the two made
	// after it.
	NRecorder* first = new NRecorder(&order, 1);
	NRecorder second(&order, 2);
	NRecorder third(&order, 3);
	NResolutionSensitive::NotifyResolutionChanged(320, 180);
	EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
	EXPECT_EQ(third.Width, 320);
	EXPECT_EQ(third.Height, 180);
	delete first;
	order.clear();
	NResolutionSensitive::NotifyResolutionChanged(640, 360);
	EXPECT_EQ(order, std::vector<int>({2, 3})) << "the destroyed object left; the others kept their order";
}

TEST(NResolutionSensitive, CameraTakesTheRenderAspect)
{
	NResSensCamera camera(75.0f, 1.0f, 1.0f, 100.0f);
	// The constructor takes degrees and the camera stores radians: 75 times pi / 180 is about
	// 1.309.
	EXPECT_FLOAT_EQ(camera.FOV, 75.0f * 0.017453292f);
	NResolutionSensitive::NotifyResolutionChanged(320, 180);
	EXPECT_EQ(camera.AspectRatio, 1.7777778f);
	// Rebuilds the projection from the new aspect before its elements are read. In a perspective
	// matrix the y scale divided by the x scale is width over height.
	camera.getViewProjMatrix();
	EXPECT_FLOAT_EQ(camera.Projection.m[5] / camera.Projection.m[0], 1.7777778f) << "the projection follows the aspect";
	// A height of zero would mean dividing by zero, so the call must leave the ratio from 320 x
	// 180 in place.
	camera.ResolutionChanged(320, 0);
	EXPECT_EQ(camera.AspectRatio, 1.7777778f) << "no height: the aspect is kept";
}

TEST(NResolutionSensitive, ScaledSizesTruncate)
{
	// Truncation goes toward zero: 641 x 0.5 is 320.5 and gives 320, and -3 x 0.5 is -1.5 and
	// gives -1, where rounding down would give -2. Products beyond the int range stop at its
	// limits.
	const struct
	{
		int N;
		float Scale;
		int Expected;
	} cases[] = {{641, 0.5f, 320}, {361, 0.5f, 180},       {100, 0.333f, 33},
	             {-3, 0.5f, -1},   {5, 1e30f, 2147483647}, {5, -1e30f, -2147483647 - 1}};
	for (const auto& c : cases)
		EXPECT_EQ(NResolutionSensitive::ScaleDimension(c.N, c.Scale), c.Expected) << c.N << " x " << c.Scale;
}

TEST_F(RenderPathTest, TargetFollowsTheRenderResolution)
{
	// Set before the target is built, since the constructor takes its first size from here. Odd
	// sizes make the halving truncate: 641 gives 320 and 361 gives 180.
	View.Width = 641;
	View.Height = 361;
	NResSensTarget* target =
	    new NResSensTarget(EEnforcement_None, 0.5f, 0.5f, NHashedString("HalfTarget"), NTF_ARGB8, false, false);
	EXPECT_EQ(target->Width, 320);
	EXPECT_EQ(target->Height, 180);
	NResolutionSensitive::NotifyResolutionChanged(1281, 721);
	EXPECT_EQ(target->Width, 640);
	EXPECT_EQ(target->Height, 360);
	// The renderer owns and deletes its targets at the reset of TearDown.
}

TEST_F(RenderPathTest, QuadSizeTurnsBackForNonVirtualTate)
{
	NConfigFile* config = NConfigFile::GetInstance();
	// The variable has to be registered before Access can hand out its value in the loop.
	config->RegisterConfigVariable(NHashedString("Video"), NHashedString("Tate"), 0, nullptr);
	NResSensQuad quad(EEnforcement_None, 0.5f, 0.25f, true);
	NResSensQuad plain(EEnforcement_None, 0.5f, 0.25f, false);
	EXPECT_NE(quad.VertBuf, nullptr);
	EXPECT_NE(quad.IndBuf, nullptr);
	// For 180 x 320 the plain result is 180 x 0.5 = 90 by 320 x 0.25 = 80. Tate 1 and 3 on the
	// non-virtual quad swap the sides before scaling: 320 x 0.5 = 160 by 180 x 0.25 = 45.
	const struct
	{
		int Tate;
		bool NonVirtual;
		int Width, Height;
	} cases[] = {{1, true, 160, 45}, {3, true, 160, 45}, {2, true, 90, 80}, {0, true, 90, 80}, {1, false, 90, 80}};
	for (const auto& c : cases)
	{
		// Both quads already exist, so BufferSize must read the setting at each call.
		config->Access(NHashedString("Video"), NHashedString("Tate"))->Value.Int = c.Tate;
		int width = 0, height = 0;
		(c.NonVirtual ? quad : plain).BufferSize(180, 320, width, height);
		EXPECT_EQ(width, c.Width) << "Tate " << c.Tate << (c.NonVirtual ? " non-virtual" : "");
		EXPECT_EQ(height, c.Height) << "Tate " << c.Tate << (c.NonVirtual ? " non-virtual" : "");
	}
	NResolutionSensitive::NotifyResolutionChanged(180, 320);
	EXPECT_NE(quad.VertBuf, nullptr) << "new buffers after a change";
	quad.SetScale(1.0f, 1.0f);
	EXPECT_FLOAT_EQ(quad.XScale, 1.0f);
}
