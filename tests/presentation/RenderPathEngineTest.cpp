// The engine's render path as the build packed it, and damaged copies of render-path files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderPathTestSupport.h"
#include "core/NHashedString.h"
#include "data/NStreamMgr.h"
#include "presentation/NRenderPathApplicator.h"
#include "presentation/NResSensQuad.h"
#include "presentation/NResSensTarget.h"
#include "render/NPostMaterial.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

using namespace renderpathtest;

using Names = std::vector<std::string>;

namespace
{

NHashedString H(const char* text)
{
	return NHashedString(text);
}

// Keeps the order of Groups, so comparisons against a list also check the order. A null draw gives
// an empty list, which lets a missing pass show up as a name mismatch instead of a crash.
Names GroupNames(const NRenderPass_DrawGroups* draw)
{
	Names names;
	for (uint32_t i = 0; draw != nullptr && i < draw->Groups.Count; ++i)
		names.push_back(draw->Groups.Data[i]->Name.getString());
	return names;
}

// The groups of the one draw pass among a pass's sub-passes.
const NRenderPass_DrawGroups* DrawOf(const NRenderPass_Subpasses* pass)
{
	// Only direct children are searched, not passes nested deeper. If there were several draw
	// passes the last would win; a null pass or no match gives null, which GroupNames accepts.
	const NRenderPass_DrawGroups* found = nullptr;
	for (uint32_t i = 0; pass != nullptr && i < pass->Subpasses.Count; ++i)
		if (const NRenderPass_DrawGroups* draw = Cast<NRenderPass_DrawGroups>(pass->Subpasses.Data[i]))
			found = draw;
	return found;
}

} // namespace

// Extends the base fixture with the packed engine files, so tests can load a render path by its
// file name instead of handing over bytes.
class RenderPathEngineTest : public RenderPathTest
{
protected:
	void SetUp() override
	{
		RenderPathTest::SetUp();
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	}
	void TearDown() override
	{
		// Undoes SetUp in reverse order, naming the pack by the same path it was added with, so it
		// does not stay behind in the shared stream manager.
		NStreamMgr::GetInstance()->RemoveSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		RenderPathTest::TearDown();
	}
};

TEST_F(RenderPathEngineTest, EngineFileBuildsThePipeline)
{
	NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Engine.ndd");
	EXPECT_EQ(DevErrors(), 0);
	// The names are compared element by element, so a root pass that is missing, extra or out of
	// order fails here.
	EXPECT_EQ(RootNames(), Names({"__Vorn_PreHUD_RT_Setter", "__Vorn_Final_RT_Setter", "__Vorn_Actual_RT_Setter"}));

	NTexture* preHUD = NTexMgr::GetInstance()->get(H("__Vorn_PreHUD_Pass_Texture"));
	NTexture* final = NTexMgr::GetInstance()->get(H("__Vorn_Final_Pass_Texture"));
	ASSERT_NE(preHUD, nullptr);
	ASSERT_NE(final, nullptr);
	for (NTexture* texture : {preHUD, final})
	{
		// Matching sizes alone would not show that a target follows the resolution, since a
		// fixed-size one could happen to agree; the class of the target is what settles it.
		NResSensTarget* target = Cast<NResSensTarget>(texture->Target);
		ASSERT_NE(target, nullptr) << "both targets follow the render resolution";
		EXPECT_EQ(target->Width, View.Width);
		EXPECT_EQ(target->Height, View.Height);
	}

	NRenderPass_SetTarget* sceneSetter = Renderer->GetRenderPass<NRenderPass_SetTarget>(H("__Vorn_PreHUD_RT_Setter"));
	NRenderPass_SetTarget* finalSetter = Renderer->GetRenderPass<NRenderPass_SetTarget>(H("__Vorn_Final_RT_Setter"));
	NRenderPass_SetTarget* actualSetter = Renderer->GetRenderPass<NRenderPass_SetTarget>(H("__Vorn_Actual_RT_Setter"));
	ASSERT_NE(sceneSetter, nullptr);
	ASSERT_NE(finalSetter, nullptr);
	ASSERT_NE(actualSetter, nullptr);
	// Compares pointers: the setter must hold the very target behind the texture, not merely one
	// of equal size.
	EXPECT_EQ(sceneSetter->Target, preHUD->Target) << "the scene goes into the pre-HUD texture";
	EXPECT_EQ(finalSetter->Target, final->Target);
	EXPECT_EQ(actualSetter->Target, nullptr) << "the final pass draws to the back buffer";

	EXPECT_EQ(SubpassNames(sceneSetter), Names({"__Vorn_Default_Pass"}));
	// No assertion is needed on the looked-up pass: a null goes through DrawOf and GroupNames as
	// an empty list and fails the comparison.
	EXPECT_EQ(GroupNames(DrawOf(Renderer->GetRenderPass<NRenderPass_Subpasses>(H("__Vorn_Default_Pass")))),
	          Names({"__Vorn_Default_Backdrop_Group", "__Vorn_Default_Group", "__Vorn_Default_Alpha_Group"}));
	EXPECT_EQ(SubpassNames(finalSetter),
	          Names({"__Vorn_PreHUD_Pass", "__Vorn_HUD_Pass", "__Vorn_Menu_Pass", "__Vorn_Console_Pass"}));
	// Each row pairs a pass with its groups in the order they must be listed; a failure prints the
	// pass name.
	const struct
	{
		const char* Pass;
		Names Groups;
	} draws[] = {
	    {"__Vorn_PreHUD_Pass", {"__Vorn_PreHUD_Group"}},
	    {"__Vorn_HUD_Pass", {"__Vorn_HUD_Group", "__Vorn_HUD_Glyph_Group"}},
	    {"__Vorn_Menu_Pass",
	     {"__Vorn_Default_Title_Screen_Group", "__Vorn_Menu_Underlay_Group", "__Vorn_Menu_Backdrop_Group",
	      "__Vorn_Menu_Group", "__Vorn_Menu_Glyph_Group"}},
	    {"__Vorn_Console_Pass",
	     {"__Vorn_Console_Backdrop_Group", "__Vorn_Console_Group", "__Vorn_Console_Glyph_Group"}},
	};
	for (const auto& d : draws)
		EXPECT_EQ(GroupNames(DrawOf(Renderer->GetRenderPass<NRenderPass_Subpasses>(H(d.Pass)))), d.Groups) << d.Pass;

	// The back buffer is cleared black, then the letterboxed viewport gets its own clear and the
	// final quad.
	NRenderPass_Subpasses* finalPass = Renderer->GetRenderPass<NRenderPass_Subpasses>(H("__Vorn_Final_Pass"));
	// Must stop the test on a mismatch, because the next line dereferences finalPass. The count
	// check after it likewise has to come before Data[0] and Data[1] are read.
	ASSERT_EQ(SubpassNames(actualSetter), Names({"__Vorn_Final_Pass"}));
	ASSERT_EQ(finalPass->Subpasses.Count, 2u);
	NRenderPass_Clear* black = Cast<NRenderPass_Clear>(finalPass->Subpasses.Data[0]);
	ASSERT_NE(black, nullptr);
	EXPECT_TRUE(black->bClearColor);
	EXPECT_EQ(black->Color, NColor8(0, 0, 0, 255));
	NRenderPass_SetViewport* viewport =
	    Renderer->GetRenderPass<NRenderPass_SetViewport>(H("__Vorn_Final_Pass_Viewport"));
	// The viewport found by name has to be the second child itself, so the checks on its
	// sub-passes below describe what the final pass really runs.
	ASSERT_EQ(finalPass->Subpasses.Data[1], viewport);
	NRenderPass_Clear* backgroundClear = Renderer->GetRenderPass<NRenderPass_Clear>(H("__Vorn_Final_Pass_Clear"));
	ASSERT_NE(backgroundClear, nullptr);
	ASSERT_EQ(viewport->Subpasses.Count, 2u);
	EXPECT_EQ(viewport->Subpasses.Data[0], backgroundClear);
	EXPECT_TRUE(backgroundClear->bClearColor);
	// The viewport has two sub-passes and index 0 is the clear, so the draw found here sits at
	// index 1, after the clear.
	EXPECT_EQ(GroupNames(DrawOf(viewport)), Names({"__Vorn_Final_Group"}));

	// One quad with its post material in each of the two post groups.
	EXPECT_EQ(AskedClasses(), std::vector<std::string>({"NPreHUDPassMaterial", "NFinalPassMaterial"}));
	for (const char* group : {"__Vorn_PreHUD_Group", "__Vorn_Final_Group"})
	{
		NRenderableInterface* quad = Renderer->ExpectSingleItemInGroup(H(group));
		ASSERT_NE(Cast<NResSensQuad>(quad), nullptr) << group;
		EXPECT_NE(Cast<NPostMaterial>(quad->GetMaterial()), nullptr) << group;
	}
	// Nothing is checked afterwards; this step shows that the finished pipeline can be drawn
	// without crashing.
	Renderer->RenderAll();
}

TEST_F(RenderPathEngineTest, EngineFileAppliedAgainKeepsOneEntryPerPass)
{
	NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Engine.ndd");
	// Taken after the first application as a baseline, so the test does not depend on how many
	// quads the file makes.
	const uint32_t quads = Renderer->ManagedQuads.Count;
	NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Engine.ndd");
	// Passes are matched by name the second time, so the counts stay at 3 roots and 4 sub-passes
	// rather than growing to 6 and 8. Quads have no such matching: the final group goes from 1 to
	// 2, and the managed total doubles.
	EXPECT_EQ(RootNames().size(), 3u);
	EXPECT_EQ(SubpassNames(Renderer->GetRenderPass<NRenderPass_SetTarget>(H("__Vorn_Final_RT_Setter"))).size(), 4u);
	EXPECT_EQ(Renderer->GetRenderGroup(H("__Vorn_Final_Group"))->Renderables.Count, 2u) << "postquads are made anew";
	EXPECT_EQ(Renderer->ManagedQuads.Count, 2 * quads);
}

TEST_F(RenderPathEngineTest, DamagedEngineFilesApplyWithoutHarm)
{
	unsigned char* buffer = nullptr;
	int length = -1;
	NStreamMgr::GetInstance()->ReadContentsAlloc("RenderPath_Engine.ndd", buffer, length, 3, false);
	// Has to come before the string is built, which would otherwise read from a null pointer.
	ASSERT_NE(buffer, nullptr);
	// The explicit length keeps zero bytes in the file from cutting the copy short. The buffer
	// belongs to the caller and can go once the string holds the contents.
	const std::string original(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
	delete[] buffer;

	const std::vector<testsupport::Mutation> mutations = testsupport::Mutations(original, 0x9101u, 150);
	for (const testsupport::Mutation& m : mutations)
	{
		// Adds the description of the damage to any failure reported inside this round.
		SCOPED_TRACE(m.What);
		ApplyBytes(m.Bytes);
		Renderer->RenderAll();
		// Applying a file adds to the passes and quads already there, so without a reset each
		// round would also carry the leftovers of earlier damaged copies.
		ResetRenderer(Renderer);
	}
}

// Uses the base fixture, since the input is cooked from inline text and needs no engine pack. The
// second text is odd even before it is damaged: pass A appears twice, the second time anchored to
// B, which lies inside A, and it has a zero-width target and a postquad outside any group.
TEST_F(RenderPathTest, DamagedFixturesApplyWithoutHarm)
{
	// Small files that reach every tag, each cut and corrupted.
	const std::string fixtures[] = {
	    Cook("<rendertarget Name=\"T\" Width=\"50%\" Height=\"50%\" /><settarget Name=\"S\" Target=\"T\"><pass "
	         "Name=\"P\" Anchor=\"S\" Location=\"end\"><clear Color=\"#102030\" Depth=\"1\" /><setviewport X=\"10%\">"
	         "<draw><group Name=\"G\"><postquad NonVirtual=\"1\"><postmaterial Class=\"A\" Source=\"T\" />"
	         "</postquad></group></draw></setviewport></pass></settarget>"),
	    Cook("<pass Name=\"A\"><pass Name=\"B\" /></pass><pass Name=\"A\" Anchor=\"B\" /><clear Color=\"Video.X\" />"
	         "<rendertarget Width=\"0\" Height=\"1\" /><postquad Width=\"5\" Height=\"5\" />"),
	};
	int index = 0;
	for (const std::string& fixture : fixtures)
	{
		// The increment gives each fixture its own second argument, 0x9102 and then 0x9103, both
		// different from the 0x9101 used for the engine file.
		const std::vector<testsupport::Mutation> mutations = testsupport::Mutations(fixture, 0x9102u + index++, 100);
		for (const testsupport::Mutation& m : mutations)
		{
			SCOPED_TRACE(m.What);
			ApplyBytes(m.Bytes);
			// Drawing after each application also exercises whatever passes a damaged file managed
			// to build; the test expects no particular result, only that both steps complete.
			Renderer->RenderAll();
			ResetRenderer(Renderer);
		}
	}
}
