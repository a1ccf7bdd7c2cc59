/*
 * Tests the console and menu backdrops from their vertex data up to the pixels they draw. The
 * earlier tests read buffers and matrices directly, or pass a RecordingMapping to SetParam and
 * look at the value it kept. The last test renders through hudtest::DrawGroups and checks the
 * covered rows and corner colours. The fixture installs a TestView, so screen sizes come from the
 * test, and tests that build a backdrop release it through Destroy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "HUDTestSupport.h"
#include "render/NIndBuf.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NVertBuf.h"
#include "ui/NConsoleBackdrop.h"
#include "ui/NConsoleBackdropMaterial.h"
#include "ui/NMenuMgr.h"

using hudtest::Picture;
using hudtest::RecordingMapping;
using hudtest::TestView;

namespace
{

const NColor8 White(255, 255, 255, 255);

class ConsoleBackdropTest : public testing::Test
{
protected:
	// The macro's FAIL is fatal, so without a renderer googletest skips the test body but still
	// runs TearDown.
	void SetUp() override { REQUIRE_HUD_GL(); }
	// Drops the menu manager so that no menu state carries over into the next test.
	void TearDown() override { NMenuMgr::DestroyInstance(); }

	// The builder's part of the ownership: material, buffers, then the backdrop.
	static void Destroy(NConsoleBackdrop* backdrop) { NMesh::DeleteWithResources(backdrop); }

	// Compares bytes, not values, so there is no tolerance and 0.0f differs from -0.0f. The
	// zero-height case of the SetHeight test relies on this: it expects -0.0f as the y scale.
	static bool SameMatrix(const NMat4& a, const NMat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

	// A new mapping already holds 0.0f, so the check on SetParam's result is what tells an
	// answered opacity of 0 from a name the material did not answer.
	static float Opacity(NConsoleBackdropMaterial& material)
	{
		RecordingMapping mapping("BackdropOpacity");
		EXPECT_TRUE(material.SetParam(&mapping, gNullStr, nullptr));
		return mapping.FloatValue;
	}

	TestView View;
};

// Sets the whole diagonal and leaves the other elements as NMat4's default constructor made them;
// SameMatrix compares those too.
NMat4 Scale(float x, float y, float z)
{
	NMat4 m;
	m.m[0] = x;
	m.m[5] = y;
	m.m[10] = z;
	m.m[15] = 1.0f;
	return m;
}

} // namespace

TEST_F(ConsoleBackdropTest, BuildsAScreenWideQuadWithItsCornerColours)
{
	struct Case
	{
		bool bMenu;
		const char* ClassName;
		// Colours follow the vertex order: left and right at y 0, then left and right at y 1. The
		// console fades from alpha 255 on the left to 192 on the right, the menu from 128 at y 0
		// to 192 at y 1.
		NColor8 Colors[4];
	} cases[] = {
	    {false,
	     "NConsoleBackdrop",
	     {NColor8(0, 0, 0, 255), NColor8(0, 0, 0, 192), NColor8(32, 32, 32, 255), NColor8(32, 32, 32, 192)}},
	    {true,
	     "NMenuBackdrop",
	     {NColor8(0, 0, 0, 128), NColor8(0, 0, 0, 128), NColor8(0, 0, 0, 192), NColor8(0, 0, 0, 192)}},
	};
	for (const Case& c : cases)
	{
		NConsoleBackdrop* backdrop =
		    c.bMenu ? new NMenuBackdrop(EEnforcement_None) : new NConsoleBackdrop(EEnforcement_None);
		EXPECT_EQ(backdrop->GetClassName(), NHashedString(c.ClassName));
		EXPECT_TRUE(backdrop->IsA(NHashedString("NConsoleBackdrop"))) << c.ClassName;
		EXPECT_TRUE(backdrop->IsA(NHashedString("NMesh"))) << c.ClassName;
		EXPECT_TRUE(SameMatrix(backdrop->HeightMatrix, Scale(1, 1, 1))) << c.ClassName << ": the identity at first";
		EXPECT_EQ(backdrop->Material, nullptr) << c.ClassName;
		EXPECT_TRUE(backdrop->bVisible) << c.ClassName << ": the builder hides it";

		NVertBuf* vb = backdrop->VertBuf;
		ASSERT_NE(vb, nullptr);
		ASSERT_EQ(vb->StreamCount, 2) << c.ClassName;
		EXPECT_EQ(vb->VertexCount, 4) << c.ClassName;
		EXPECT_EQ(vb->Usages[0], SU_POSITION);
		EXPECT_EQ(vb->ElementSizes[0], 12);
		EXPECT_EQ(vb->Usages[1], SU_COLOR);
		EXPECT_EQ(vb->ElementSizes[1], 4);
		const float* positions = static_cast<const float*>(vb->lockStream(0, false, false));
		ASSERT_NE(positions, nullptr);
		// Four x, y, z corners: x spans -1 to 1 and y only 0 to 1, so scaling y moves one edge and
		// leaves the edge at y 0 in place.
		const float wantPositions[12] = {-1, 0, 0, 1, 0, 0, -1, 1, 0, 1, 1, 0};
		for (int i = 0; i < 12; ++i)
			EXPECT_EQ(positions[i], wantPositions[i]) << c.ClassName << " position element " << i;
		vb->unlockStream(0);
		const NColor8* colors = static_cast<const NColor8*>(vb->lockStream(1, false, false));
		ASSERT_NE(colors, nullptr);
		for (int i = 0; i < 4; ++i)
			EXPECT_TRUE(colors[i] == c.Colors[i]) << c.ClassName << " colour of vertex " << i;
		vb->unlockStream(1);

		ASSERT_NE(backdrop->IndBuf, nullptr);
		ASSERT_EQ(backdrop->IndBuf->Count, 6);
		const unsigned short* indices = static_cast<const unsigned short*>(backdrop->IndBuf->lock());
		ASSERT_NE(indices, nullptr);
		// Two triangles sharing the diagonal from vertex 1 to vertex 2, both wound the same way.
		const unsigned short wantIndices[6] = {0, 2, 1, 1, 2, 3};
		for (int i = 0; i < 6; ++i)
			EXPECT_EQ(indices[i], wantIndices[i]) << c.ClassName << " index " << i;
		backdrop->IndBuf->unlock();
		Destroy(backdrop);
	}
}

TEST_F(ConsoleBackdropTest, SetHeightIsAPureScaleThatTheBackdropHandsItsShader)
{
	NConsoleBackdrop* backdrop = new NConsoleBackdrop(EEnforcement_None);
	NVertBuf* vb = backdrop->VertBuf;
	NIndBuf* ib = backdrop->IndBuf;
	struct Case
	{
		const char* Name;
		float Height;
	} cases[] = {
	    {"no height", 0.0f},
	    // The console's height for four lines of 10 pixels: line height x (3 + lines).
	    {"four console lines of 10 pixels", 10.0f * (3 + 4)},
	    {"the whole 720-pixel screen", 720.0f},
	    {"a fraction of a pixel", 12.5f},
	};
	for (const Case& c : cases)
	{
		backdrop->SetHeight(c.Height);
		// The y scale is negative so the quad grows downwards: at height 70 the vertices at y 1
		// move to -70 while those at y 0 stay. The z scale of 0 flattens it.
		EXPECT_TRUE(SameMatrix(backdrop->HeightMatrix, Scale(1, -c.Height, 0))) << c.Name;
		RecordingMapping wvp("wvpMat");
		EXPECT_TRUE(backdrop->SetParam(&wvp, gNullStr, nullptr)) << c.Name;
		ASSERT_EQ(wvp.Kind, RecordingMapping::Matrix) << c.Name;
		EXPECT_TRUE(SameMatrix(wvp.MatrixValue, Scale(1, -c.Height, 0))) << c.Name;
		EXPECT_EQ(backdrop->VertBuf, vb) << c.Name << ": nothing else changes";
		EXPECT_EQ(backdrop->IndBuf, ib) << c.Name;
		EXPECT_TRUE(backdrop->bVisible) << c.Name;
	}
	// The backdrop answers the matrix and its material answers the screen height, so a false
	// result and an untouched mapping show that the two sets of names stay apart.
	RecordingMapping other("invHalfScreenHeight");
	EXPECT_FALSE(backdrop->SetParam(&other, gNullStr, nullptr)) << "the material's names are not the backdrop's";
	EXPECT_EQ(other.Kind, RecordingMapping::None);
	Destroy(backdrop);
}

TEST_F(ConsoleBackdropTest, MaterialAnswersTheScreenHeightAndTheMenusOpacity)
{
	NConsoleBackdropMaterial console(EEnforcement_None, false);
	NConsoleBackdropMaterial menu(EEnforcement_None, true);
	EXPECT_EQ(console.GetClassName(), NHashedString("NConsoleBackdropMaterial"));
	EXPECT_NE(console.DefaultTechnique, nullptr) << "\"__Vorn_Console_Backdrop.fxo\" loads with \"Backdrop\"";
	EXPECT_EQ(console.DefaultTechnique, menu.DefaultTechnique) << "both share one loaded shader";
	EXPECT_FALSE(console.FollowsMenuOpacity);
	EXPECT_TRUE(menu.FollowsMenuOpacity);

	// Differs from the 720-pixel window on purpose: the expected 2 / 1080 can only come from the
	// installed view's height.
	View.Height = 1080;
	RecordingMapping height("invHalfScreenHeight");
	EXPECT_TRUE(console.SetParam(&height, gNullStr, nullptr));
	EXPECT_FLOAT_EQ(height.FloatValue, 2.0f / 1080.0f);
	EXPECT_EQ(Opacity(console), 1.0f) << "the console backdrop is always opaque";
	EXPECT_EQ(Opacity(menu), 0.0f) << "no menu is open";
	RecordingMapping unknown("wvpMat");
	EXPECT_FALSE(menu.SetParam(&unknown, gNullStr, nullptr)) << "other names go to the (absent) fallback";
	EXPECT_EQ(unknown.Kind, RecordingMapping::None);
}

TEST_F(ConsoleBackdropTest, ShaderReleasedWithTheLastMaterial)
{
	// The shader is looked up by this name and stays loaded while a material uses it. The final
	// check needs every material made by earlier tests to be deleted already, since one left alive
	// would keep the shader loaded.
	const NHashedString name("__Console_Backdrop Shader");
	NConsoleBackdropMaterial* first = new NConsoleBackdropMaterial(EEnforcement_None, false);
	NConsoleBackdropMaterial* second = new NConsoleBackdropMaterial(EEnforcement_None, true);
	delete first;
	EXPECT_TRUE(NShaderMgr::GetInstance()->isLoaded(name)) << "the second material still uses it";
	delete second;
	EXPECT_FALSE(NShaderMgr::GetInstance()->isLoaded(name));
}

// On 1280 x 720 the console backdrop covers the full width from the top edge down to its height;
// the menu backdrop follows the menus' opacity, 0 without menus.
TEST_F(ConsoleBackdropTest, DrawsFromTheTopEdgeDownToItsHeight)
{
	struct Case
	{
		const char* Name;
		bool bMenuBackdrop;
		bool bFollowsMenus;
		float Height;
		int CoveredRows;
		// Expected red at the top-left and top-right corners of the covered area (over white).
		int TopLeftRed, TopRightRed;
	} cases[] = {
	    {"console, four lines of 10 pixels", false, false, 70.0f, 70, 0, 63},
	    {"menu backdrop with an opaque material, whole screen", true, false, 720.0f, 720, 127, 127},
	    {"menu backdrop without menus", true, true, 720.0f, 0, 255, 255},
	};
	for (const Case& c : cases)
	{
		NConsoleBackdrop* backdrop =
		    c.bMenuBackdrop ? new NMenuBackdrop(EEnforcement_None) : new NConsoleBackdrop(EEnforcement_None);
		// The material, not the backdrop class, decides whether opacity follows the menus, which
		// lets the second case draw a menu backdrop at full opacity with no menu open.
		backdrop->Material = new NConsoleBackdropMaterial(EEnforcement_None, c.bFollowsMenus);
		backdrop->SetHeight(c.Height);
		NRenderGroup* group = hudtest::Renderer()->CreateRenderGroup(NHashedString("__HUDTestBackdrop"));
		group->AddRenderable(backdrop);
		const Picture picture = hudtest::DrawGroups({group}, hudtest::WindowWidth, hudtest::WindowHeight, White);
		// The group goes before the backdrop it lists is deleted, and its name is free again for
		// the next case.
		hudtest::Renderer()->DestroyRenderGroup(NHashedString("__HUDTestBackdrop"));

		int coveredRows = 0;
		for (int y = 0; y < picture.Height; ++y)
		{
			// Both flags start true and each pixel clears one of them, so a row that mixes white
			// and drawn pixels ends with both false and fails the check below.
			bool rowCovered = true, rowClear = true;
			for (int x = 0; x < picture.Width; ++x)
			{
				const bool clear = picture.At(x, y) == White;
				rowCovered = rowCovered && !clear;
				rowClear = rowClear && clear;
			}
			EXPECT_TRUE(rowCovered || rowClear)
			    << c.Name << ": row " << y << " is covered across the full width or not at all";
			coveredRows += rowCovered;
			if (rowCovered)
			{
				// Holds only while no clear row came earlier: if row 0 were clear and row 1
				// covered, coveredRows would be 1 and y would be 1 instead of 0.
				EXPECT_EQ(y, coveredRows - 1) << c.Name << ": the covered rows hang from the top edge";
			}
		}
		EXPECT_EQ(coveredRows, c.CoveredRows) << c.Name;
		// The tolerance of 3 allows for rounding and for colours interpolated at pixel centres,
		// which lie slightly inside the quad's corners.
		EXPECT_NEAR(picture.At(0, 0).r, c.TopLeftRed, 3) << c.Name;
		EXPECT_NEAR(picture.At(picture.Width - 1, 0).r, c.TopRightRed, 3) << c.Name;
		Destroy(backdrop);
	}
}
