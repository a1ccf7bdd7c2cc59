// The render-path applicator and the engine's handlers, applied to cooked files on the renderer.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "RenderPathTestSupport.h"
#include "core/NColor.h"
#include "core/NString.h"
#include "core/NVector.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "presentation/NResSensQuad.h"
#include "presentation/NResSensTarget.h"
#include "render/NMesh.h"
#include "render/NPostMaterial.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

using namespace renderpathtest;

using Names = std::vector<std::string>;

namespace
{

NHashedString H(const char* text)
{
	return NHashedString(text);
}

} // namespace

// ---- the applicator: nesting, linking and the root pass ----

TEST_F(RenderPathTest, UnknownTagIsTransparentAndItsPassJoinsTheRoot)
{
	// Two cases in one file: A lies under a tag with no handler and still reaches the root, and B
	// lies under such a tag inside A and still becomes A's sub-pass.
	Apply("<wrapper Note=\"x\"><pass Name=\"A\"><unknown><pass Name=\"B\" /></unknown></pass></wrapper>");
	EXPECT_EQ(RootNames(), Names({"A"})) << "a pass under an unknown tag is top-level";
	EXPECT_EQ(SubpassNames(Renderer->GetRenderPass<NRenderPass_Subpasses>(H("A"))), Names({"B"}))
	    << "an unknown tag between two passes does not break their link";
}

TEST_F(RenderPathTest, PassInsideGroupIsMadeButNotLinked)
{
	// A group is a known tag, unlike those of the test above, so it does stand between the pass
	// and the root. P can be looked up by name, yet nothing runs it.
	Apply("<group Name=\"G\"><pass Name=\"P\" /></group>");
	NRenderPass_Subpasses* pass = Renderer->GetRenderPass<NRenderPass_Subpasses>(H("P"));
	ASSERT_NE(pass, nullptr) << "the pass is made and registered";
	EXPECT_EQ(pass->Parent, nullptr);
	EXPECT_TRUE(RootNames().empty()) << "a pass owned by a group is not top-level";
	// The pass does not enter the group's renderables either.
	EXPECT_EQ(Renderer->GetRenderGroup(H("G"))->Renderables.Count, 0u);
}

TEST_F(RenderPathTest, AnchoredTopLevelPassStaysOutOfTheRoot)
{
	// Guest is written at the top level, but its anchor puts it into Host. If the root listed it
	// as well, it would run twice in a frame.
	Apply("<pass Name=\"Host\" /><pass Name=\"Guest\" Anchor=\"Host\" />");
	EXPECT_EQ(RootNames(), Names({"Host"}));
	NRenderPass_Subpasses* host = Renderer->GetRenderPass<NRenderPass_Subpasses>(H("Host"));
	NRenderPass_Subpasses* guest = Renderer->GetRenderPass<NRenderPass_Subpasses>(H("Guest"));
	EXPECT_EQ(SubpassNames(host), Names({"Guest"}));
	EXPECT_TRUE(guest->bAnchored);
	EXPECT_EQ(guest->Parent, host);
}

TEST_F(RenderPathTest, TwoFilesNamingOnePassListItOnce)
{
	// Holds a sub-pass, a draw pass and a group, so each kind of link is tested for repetition.
	const std::string file = "<pass Name=\"Shared\"><pass Name=\"Child\" /><draw Name=\"SharedDraw\"><group Name=\"G\" "
	                         "/></draw></pass>";
	// The second application finds the passes by name and must add none of the links again: Child,
	// SharedDraw and G each stay listed once.
	Apply(file);
	Apply(file);
	EXPECT_EQ(RootNames(), Names({"Shared"}));
	EXPECT_EQ(SubpassNames(Renderer->GetRenderPass<NRenderPass_Subpasses>(H("Shared"))),
	          Names({"Child", "SharedDraw"}));
	EXPECT_EQ(Renderer->GetRenderPass<NRenderPass_DrawGroups>(H("SharedDraw"))->Groups.Count, 1u);
}

TEST_F(RenderPathTest, RootNodeNamedPassOwnsTheFilesPasses)
{
	// The tree is built by hand so that the file's root node is itself a pass, with Inner as its
	// child node.
	NDefFile root;
	root.Name = H("pass");
	root.SetKeyValue(H("Name"), "Outer");
	NDefFileNode inner;
	inner.Name = H("pass");
	inner.SetKeyValue(H("Name"), "Inner");
	root.AddChild(inner);
	const std::string path = Folder.File("root.tmp");
	// The tree is saved in cooked form and read back, so the applicator gets it as file bytes, as
	// it would any other render path.
	ASSERT_TRUE(root.SaveCooked(path.c_str()));
	ApplyBytes(testsupport::ReadFile(path));
	EXPECT_EQ(RootNames(), Names({"Outer"}));
	EXPECT_EQ(SubpassNames(Renderer->GetRenderPass<NRenderPass_Subpasses>(H("Outer"))), Names({"Inner"}));
}

TEST_F(RenderPathTest, OfTwoPostMaterialsTheSecondWins)
{
	// Both nodes sit in one quad. The later one replaces the earlier as the quad's material, but
	// the renderer goes on managing the first, hence two managed materials for one quad.
	Apply("<group Name=\"G\"><postquad Static=\"true\"><postmaterial Class=\"A\" Source=\"first\" />"
	      "<postmaterial Class=\"B\" Source=\"second\" /></postquad></group>");
	NRenderGroup* group = Renderer->GetRenderGroup(H("G"));
	ASSERT_EQ(group->Renderables.Count, 1u) << "the quad joins its group";
	// The material is told apart by its source: "second" can only have come from the class B node.
	NPostMaterial* material = Cast<NPostMaterial>(group->Renderables.Data[0]->GetMaterial());
	ASSERT_NE(material, nullptr);
	EXPECT_EQ(material->SourceTexture, H("second"));
	EXPECT_EQ(Renderer->ManagedMaterials.Count, 2u) << "both materials are managed";
	EXPECT_EQ(Renderer->ManagedQuads.Count, 1u);
}

// ---- the handlers: names, kinds, keys ----

TEST_F(RenderPathTest, UnnamedPassesGetConsecutiveAutomaticNames)
{
	// The counter is static and may have moved on in earlier tests, so it is read before Apply.
	// Starting from 10, the two passes would end in 0000000a and 0000000b. An empty Name counts as
	// no name.
	const uint32_t first = NRenderer::AutoPassNameCounter;
	Apply("<pass /><pass Name=\"\" />");
	char a[64], b[64];
	snprintf(a, sizeof(a), "__Vorn_AUTO_PASS_%08x", first);
	snprintf(b, sizeof(b), "__Vorn_AUTO_PASS_%08x", first + 1);
	EXPECT_EQ(RootNames(), Names({a, b}));
	// The literal names can be checked only when no automatic name was given out before this test.
	if (first == 0)
	{
		EXPECT_EQ(RootNames(), Names({"__Vorn_AUTO_PASS_00000000", "__Vorn_AUTO_PASS_00000001"}));
	}
}

TEST_F(RenderPathTest, NameOfAnotherKindAnswersNull)
{
	// The first pair puts a draw node over a plain pass, which is refused; the second puts a pass
	// node over a draw pass, which is allowed because a draw pass can also be used as a pass with
	// sub-passes.
	Apply("<pass Name=\"Plain\" /><draw Name=\"Plain\" Visible=\"false\"><pass Name=\"Under\" /></draw>"
	      "<draw Name=\"Drawer\" /><pass Name=\"Drawer\" Visible=\"no\" />");
	EXPECT_EQ(Renderer->GetRenderPass<NRenderPass_DrawGroups>(H("Plain")), nullptr) << "draw over a plain pass: null";
	NRenderPass_Subpasses* plain = Renderer->GetRenderPass<NRenderPass_Subpasses>(H("Plain"));
	// The refused draw node carries Visible="false"; none of its keys may reach the plain pass.
	EXPECT_TRUE(plain->bVisible) << "the existing pass is untouched";
	EXPECT_TRUE(plain->Subpasses.Count == 0);
	NRenderPass_DrawGroups* drawer = Renderer->GetRenderPass<NRenderPass_DrawGroups>(H("Drawer"));
	ASSERT_NE(drawer, nullptr);
	EXPECT_FALSE(drawer->bVisible) << "a pass node over a draw pass uses it as a plain pass";
	// Under was nested in the refused node, which made no pass, so Under links to the next pass
	// above. There is none, and it joins the root between Plain and Drawer.
	EXPECT_EQ(RootNames(), Names({"Plain", "Under", "Drawer"})) << "the null node is transparent";
}

// Words are matched without regard to case. A number is an index into the sub-passes: 2 inserts
// before sub3, while 99 and -1 append. An absent key and unreadable text both insert at the start.
TEST_F(RenderPathTest, AnchorLocations)
{
	const struct
	{
		const char* Location; // null: no Location key
		Names Expected;
	} cases[] = {
	    {"END", {"sub1", "sub2", "sub3", "newcomer"}},  {"Start", {"newcomer", "sub1", "sub2", "sub3"}},
	    {"2", {"sub1", "sub2", "newcomer", "sub3"}},    {"99", {"sub1", "sub2", "sub3", "newcomer"}},
	    {"-1", {"sub1", "sub2", "sub3", "newcomer"}},   {nullptr, {"newcomer", "sub1", "sub2", "sub3"}},
	    {"junk", {"newcomer", "sub1", "sub2", "sub3"}},
	};
	// The sub-passes and the newcomer keep their names through the cases, so each case needs a new
	// host, whose list starts empty.
	int index = 0;
	for (const auto& c : cases)
	{
		const std::string host = "Host" + std::to_string(index++);
		// A null Location leaves the key out of the file altogether, which is a different case
		// from an empty value.
		const std::string location = c.Location ? std::string(" Location=\"") + c.Location + "\"" : "";
		Apply("<pass Name=\"" + host +
		      "\"><pass Name=\"sub1\" /><pass Name=\"sub2\" /><pass Name=\"sub3\" /></pass>"
		      "<pass Name=\"newcomer\" Anchor=\"" +
		      host + "\"" + location + " />");
		EXPECT_EQ(SubpassNames(Renderer->GetRenderPass<NRenderPass_Subpasses>(H(host.c_str()))), c.Expected)
		    << "Location " << (c.Location ? c.Location : "(absent)");
	}
}

TEST_F(RenderPathTest, TwoNodesAnchoringOnePassInsertItTwice)
{
	// Anchoring does not look for an earlier entry: the first node inserts G at the start, the
	// second appends it. This differs from nested passes, which are linked once however often a
	// file names them.
	Apply("<pass Name=\"Host\" /><pass Name=\"G\" Anchor=\"Host\" /><pass Name=\"G\" Anchor=\"Host\" Location=\"end\" "
	      "/>");
	EXPECT_EQ(SubpassNames(Renderer->GetRenderPass<NRenderPass_Subpasses>(H("Host"))), Names({"G", "G"}));
	// A pass listed twice under one host must still let the frame finish.
	Renderer->RenderAll();
}

TEST_F(RenderPathTest, ClearColoursAndDepths)
{
	NConfigFile* config = NConfigFile::GetInstance();
	// The variables are registered before any file is applied, because the clear handler looks
	// them up while it handles the node. One has no section, the other is reached through its
	// section name and a dot.
	config->RegisterConfigVariable(gNullStr, H("BackgroundColor"), NVec4(1.0f, 0.5f, 0.0f, 1.0f), nullptr);
	config->RegisterConfigVariable(H("Video"), H("BackgroundColor"), NVec4(0.0f, 0.0f, 1.0f, 1.0f), nullptr);
	// Hex digits are read in pairs and a lone last digit is dropped, so #12345 gives 0x12, 0x34
	// and blue 0. Missing colour pairs are 0 and missing alpha is 255. Configuration colours are
	// scaled by 255 and cut, not rounded: 0.5 gives 127.
	const struct
	{
		const char* Color;
		NColor8 Expected;
	} cases[] = {
	    {"#12345", NColor8(0x12, 0x34, 0, 255)},
	    {"#FF8000", NColor8(255, 128, 0, 255)},
	    {"#", NColor8(0, 0, 0, 255)},
	    {"#11223344", NColor8(0x11, 0x22, 0x33, 0x44)},
	    {"BackgroundColor", NColor8(255, 127, 0, 255)},
	    {"Video.BackgroundColor", NColor8(0, 0, 255, 255)},
	};
	int index = 0;
	for (const auto& c : cases)
	{
		const std::string name = "Clear" + std::to_string(index++);
		Apply("<clear Name=\"" + name + "\" Color=\"" + c.Color + "\" />");
		NRenderPass_Clear* clear = Renderer->GetRenderPass<NRenderPass_Clear>(H(name.c_str()));
		ASSERT_NE(clear, nullptr) << c.Color;
		EXPECT_TRUE(clear->bClearColor) << c.Color;
		// A Color key turns on the colour clear only; the depth clear stays off until a Depth key
		// is given.
		EXPECT_FALSE(clear->bClearDepth) << c.Color;
		EXPECT_EQ(clear->Color, c.Expected) << c.Color;
	}
	// The configuration colour is read once, when the node is handled.
	config->Access(gNullStr, H("BackgroundColor"))->Value.Vector = NVec4(0.0f, 0.0f, 0.0f, 0.0f);
	// Clear4 is the fifth case, counted from 0, the one that names BackgroundColor. It keeps the
	// old orange although the variable is now zero.
	EXPECT_EQ(Renderer->GetRenderPass<NRenderPass_Clear>(H("Clear4"))->Color, NColor8(255, 127, 0, 255));

	// A percentage and a plain fraction are two spellings of one value, so both passes clear to
	// 0.5.
	Apply("<clear Name=\"D1\" Depth=\"50%\" /><clear Name=\"D2\" Depth=\"0.5\" />");
	for (const char* name : {"D1", "D2"})
	{
		NRenderPass_Clear* clear = Renderer->GetRenderPass<NRenderPass_Clear>(H(name));
		EXPECT_TRUE(clear->bClearDepth) << name;
		EXPECT_FALSE(clear->bClearColor) << name;
		EXPECT_FLOAT_EQ(clear->Depth, 0.5f) << name;
	}
}

TEST_F(RenderPathTest, ViewportValuesAndVisibility)
{
	// X and F are percentages and W is a fraction, all read to the same scale. The words "off" and
	// "0" both hide what they are set on.
	Apply("<setviewport Name=\"V\" X=\"25%\" W=\"0.5\" F=\"80%\" Visible=\"off\" /><group Name=\"G\" Visible=\"0\" />");
	NRenderPass_SetViewport* viewport = Renderer->GetRenderPass<NRenderPass_SetViewport>(H("V"));
	ASSERT_NE(viewport, nullptr);
	EXPECT_FLOAT_EQ(viewport->Viewport.X, 0.25f);
	EXPECT_FLOAT_EQ(viewport->Viewport.Y, 0.0f) << "an absent key keeps the value";
	EXPECT_FLOAT_EQ(viewport->Viewport.Width, 0.5f);
	EXPECT_FLOAT_EQ(viewport->Viewport.Height, 1.0f);
	EXPECT_FLOAT_EQ(viewport->Viewport.Far, 0.8f);
	EXPECT_FALSE(viewport->bVisible);
	EXPECT_FALSE(Renderer->GetRenderGroup(H("G"))->bVisible);
}

TEST_F(RenderPathTest, RenderTargetsAndSetters)
{
	// The form of the sizes picks the kind of target: none or two percentages follow the view, two
	// plain numbers make a fixed size, and one of each makes nothing. The format name is matched
	// without regard to case.
	Apply("<rendertarget Name=\"Scaled\" />"
	      "<rendertarget Name=\"Half\" Width=\"50%\" Height=\"50%\" Format=\"argb8\" />"
	      "<rendertarget Name=\"Fixed\" Width=\"64\" Height=\"32\" Format=\"R16F\" />"
	      "<rendertarget Name=\"Mixed\" Width=\"50%\" Height=\"32\" />"
	      "<settarget Name=\"S\" Target=\"Fixed\" /><settarget Name=\"S\" Target=\"Missing\" />");
	NTexMgr* textures = NTexMgr::GetInstance();
	ASSERT_NE(textures->get(H("Scaled")), nullptr);
	NResSensTarget* scaled = Cast<NResSensTarget>(textures->get(H("Scaled"))->Target);
	ASSERT_NE(scaled, nullptr) << "no sizes: a resolution-sensitive target";
	EXPECT_FLOAT_EQ(scaled->XScale, 1.0f);
	EXPECT_FLOAT_EQ(scaled->YScale, 1.0f);
	// Scale 1 of the test view, which is 640 by 360 here; Half below gets 50% of the width, 320.
	EXPECT_EQ(scaled->Width, 640);
	EXPECT_EQ(scaled->Height, 360);
	NResSensTarget* half = Cast<NResSensTarget>(textures->get(H("Half"))->Target);
	ASSERT_NE(half, nullptr);
	EXPECT_EQ(half->Width, 320);
	EXPECT_EQ(half->Format, NTF_ARGB8);
	NRenderTarget* fixed = textures->get(H("Fixed"))->Target;
	EXPECT_EQ(Cast<NResSensTarget>(fixed), nullptr);
	EXPECT_EQ(fixed->Width, 64);
	EXPECT_EQ(fixed->Height, 32);
	EXPECT_EQ(fixed->Format, NTF_R16F);
	EXPECT_EQ(textures->get(H("Mixed")), nullptr) << "one percentage and one size: no target";
	// S is named twice. The first node sets Fixed, and the second, whose texture does not exist,
	// leaves it in place.
	EXPECT_EQ(Renderer->GetRenderPass<NRenderPass_SetTarget>(H("S"))->Target, fixed)
	    << "a missing texture keeps the setter's target";
}

TEST_F(RenderPathTest, PostQuadSizes)
{
	// A quad takes its size from the target it is drawn to, found by walking up from its node.
	// Under Half its own Width 100 and Height 7% are passed over for the target's 50%. Its own
	// keys count only under ToBack, which names no target.
	Apply(
	    "<rendertarget Name=\"Half\" Width=\"50%\" Height=\"50%\" />"
	    "<rendertarget Name=\"Fixed\" Width=\"64\" Height=\"32\" />"
	    "<settarget Name=\"ToHalf\" Target=\"Half\"><draw><group Name=\"GHalf\">"
	    "<postquad Width=\"100\" Height=\"7%\" /></group></draw></settarget>"
	    "<settarget Name=\"ToFixed\" Target=\"Fixed\"><draw><group Name=\"GFixed\"><postquad "
	    "/></group></draw></settarget>"
	    "<settarget Name=\"ToBack\"><draw><group Name=\"GBack\"><postquad Width=\"25%\" Height=\"75%\" "
	    "NonVirtual=\"yes\" />"
	    "<postquad Width=\"64\" Height=\"48\" /><postquad Width=\"64\" Height=\"48%\" /><postquad Width=\"25%\" />"
	    "</group></draw></settarget>"
	    "<pass Name=\"Anchored\" Anchor=\"ToHalf\"><draw><group Name=\"GAnchored\"><postquad /></group></draw></pass>");
	// Returns a copy of the group's array, but the pointers in it lead to the same renderables.
	auto quads = [&](const char* group) { return Renderer->GetRenderGroup(H(group))->Renderables; };

	ASSERT_EQ(quads("GHalf").Count, 1u);
	NResSensQuad* half = Cast<NResSensQuad>(quads("GHalf").Data[0]);
	ASSERT_NE(half, nullptr) << "under a 50% target: a resolution-sensitive quad";
	EXPECT_FLOAT_EQ(half->XScale, 0.5f);
	EXPECT_FLOAT_EQ(half->YScale, 0.5f);

	ASSERT_EQ(quads("GFixed").Count, 1u);
	EXPECT_EQ(Cast<NResSensQuad>(quads("GFixed").Data[0]), nullptr) << "a fixed target: a plain mesh";
	EXPECT_NE(Cast<NMesh>(quads("GFixed").Data[0])->VertBuf, nullptr);

	// Of the four quads, the one with Width 64 and Height 48% mixes a size with a percentage and
	// is not made, so indices 1 and 2 are the fixed mesh and the quad with Width alone.
	ASSERT_EQ(quads("GBack").Count, 3u) << "the back buffer: both percentages or neither; Width alone is 100%";
	NResSensQuad* back = Cast<NResSensQuad>(quads("GBack").Data[0]);
	ASSERT_NE(back, nullptr);
	EXPECT_FLOAT_EQ(back->XScale, 0.25f);
	EXPECT_FLOAT_EQ(back->YScale, 0.75f);
	EXPECT_TRUE(back->bNonVirtual);
	EXPECT_EQ(Cast<NResSensQuad>(quads("GBack").Data[1]), nullptr);
	NResSensQuad* widthOnly = Cast<NResSensQuad>(quads("GBack").Data[2]);
	ASSERT_NE(widthOnly, nullptr);
	// Width 25% without a Height is not used as a quarter: the quad falls back to the full size.
	EXPECT_FLOAT_EQ(widthOnly->XScale, 1.0f);

	// No settarget node encloses this quad. Its pass is anchored to ToHalf, and the walk goes on
	// from there to Half.
	ASSERT_EQ(quads("GAnchored").Count, 1u) << "the target is found through the anchor";
	EXPECT_NE(Cast<NResSensQuad>(quads("GAnchored").Data[0]), nullptr);
	// One quad under Half, one under Fixed, three for the back buffer and one through the anchor.
	EXPECT_EQ(Renderer->ManagedQuads.Count, 6u);
	Renderer->RenderAll();
}

// ---- faults: each makes nothing and logs one line ----

TEST_F(RenderPathTest, AnchorNamingNoPassLeavesThePassUnanchored)
{
	// The failed anchor costs one log line but not the pass, which is then treated as if it had no
	// Anchor key.
	Apply("<pass Name=\"Lost\" Anchor=\"Nowhere\" />");
	EXPECT_EQ(DevErrors(), 1);
	NRenderPass_Subpasses* lost = Renderer->GetRenderPass<NRenderPass_Subpasses>(H("Lost"));
	ASSERT_NE(lost, nullptr);
	EXPECT_FALSE(lost->bAnchored);
	EXPECT_EQ(RootNames(), Names({"Lost"})) << "an unanchored top-level pass runs from the root";
}

TEST_F(RenderPathTest, PostQuadOutsideEveryPassMakesNothing)
{
	// Neither quad has a pass above it, so there is no target to take a size from. A group around
	// the quad does not help.
	Apply("<postquad><postmaterial Class=\"A\" /></postquad>");
	EXPECT_EQ(DevErrors(), 1);
	Apply("<group Name=\"G\"><postquad /></group>");
	// The count runs on through the test: 1 and then 2, and it must stay at 2 after the static
	// quad.
	EXPECT_EQ(DevErrors(), 2);
	EXPECT_EQ(Renderer->ManagedQuads.Count, 0u);
	Apply("<postquad Static=\"true\" />");
	EXPECT_EQ(Renderer->ManagedQuads.Count, 1u) << "a static quad needs no target";
	EXPECT_EQ(DevErrors(), 2);
}

TEST_F(RenderPathTest, PostMaterialOfUnknownClassMakesNothing)
{
	// Static spares the quad from needing a target, so the unknown class is the only fault in the
	// file.
	Apply("<group Name=\"G\"><postquad Static=\"1\"><postmaterial Class=\"NoSuchClass\" /></postquad></group>");
	EXPECT_EQ(DevErrors(), 1);
	EXPECT_EQ(AskedClasses(), std::vector<std::string>({"NoSuchClass"}));
	EXPECT_EQ(Renderer->ManagedMaterials.Count, 0u);
	// The quad itself is still made and joins its group; it only has no material.
	EXPECT_EQ(Renderer->GetRenderGroup(H("G"))->Renderables.Data[0]->GetMaterial(), nullptr);
}

// Each file would close a loop of sub-passes, and a frame walk through such a loop would not end.
// The link that closes it is refused with one log line, and the pass itself stays.
TEST_F(RenderPathTest, PassesThatWouldContainThemselvesAreRefused)
{
	const struct
	{
		const char* What;
		const char* File;
	} cases[] = {
	    {"a pass nested in itself", "<pass Name=\"A\"><pass Name=\"A\" /></pass>"},
	    {"a pass nested in its own sub-pass", "<pass Name=\"A\"><pass Name=\"B\"><pass Name=\"A\" /></pass></pass>"},
	    {"a pass anchored into itself", "<pass Name=\"A\" Anchor=\"A\" />"},
	    {"a pass anchored into its sub-pass",
	     "<pass Name=\"A\"><pass Name=\"B\" /></pass><pass Name=\"A\" Anchor=\"B\" />"},
	    {"a draw pass linked into its sub-pass",
	     "<draw Name=\"A\"><pass Name=\"B\" /></draw><pass Name=\"B\"><pass Name=\"A\" /></pass>"},
	};
	for (const auto& c : cases)
	{
		// Every case names its passes A and B, so passes left from the case before would change
		// what is linked.
		ResetRenderer(Renderer);
		// Moves the start of the counted log, so DevErrors sees this case alone.
		LogStart = Log.Text().size();
		Apply(c.File);
		EXPECT_EQ(DevErrors(), 1) << c.What;
		NRenderPass_Subpasses* a = Renderer->GetRenderPass<NRenderPass_Subpasses>(H("A"));
		ASSERT_NE(a, nullptr) << c.What;
		// This finds only A directly inside A. A longer loop, such as A to B to A, shows when the
		// frame walk below does not return.
		for (uint32_t i = 0; i < a->Subpasses.Count; ++i)
			EXPECT_NE(a->Subpasses.Data[i], a) << c.What;
		// The frame walk ends.
		Renderer->RenderAll();
	}
}

TEST_F(RenderPathTest, TargetSizesAreKeptBuildable)
{
	// With a view of 1 by 1, half the width would come to less than one pixel, so even ordinary
	// percentages need the lower bound.
	View.Width = 1;
	View.Height = 1;
	Apply("<rendertarget Name=\"Zero\" Width=\"0\" Height=\"-3\" Format=\"ARGB8\" />"
	      "<rendertarget Name=\"Tiny\" Width=\"50%\" Height=\"0%\" Format=\"ARGB8\" />");
	// Sizes below one pixel are raised to 1 quietly; only sizes above the limit are logged.
	EXPECT_EQ(DevErrors(), 0);
	NRenderTarget* zero = NTexMgr::GetInstance()->get(H("Zero"))->Target;
	EXPECT_EQ(zero->Width, 1);
	EXPECT_EQ(zero->Height, 1);
	NResSensTarget* tiny = Cast<NResSensTarget>(NTexMgr::GetInstance()->get(H("Tiny"))->Target);
	ASSERT_NE(tiny, nullptr);
	EXPECT_EQ(tiny->Width, 1);
	EXPECT_EQ(tiny->Height, 1);
	tiny->ResolutionChanged(1, 0);
	EXPECT_EQ(tiny->Width, 1);
	EXPECT_EQ(tiny->Height, 1);

	// The oversized cases are computed from this limit, so it must be known and positive.
	ASSERT_GT(Renderer->MaxRenderTargetSize, 0);
	const std::string tooWide = std::to_string(Renderer->MaxRenderTargetSize + 1);
	// The view is as wide as the limit, so 300% asks for three times the limit, while Huge passes
	// it by a single pixel. Both are refused outright and log one line each.
	View.Width = Renderer->MaxRenderTargetSize;
	Apply("<rendertarget Name=\"Huge\" Width=\"" + tooWide +
	      "\" Height=\"16\" />"
	      "<rendertarget Name=\"HugeScaled\" Width=\"300%\" Height=\"100%\" />");
	EXPECT_EQ(NTexMgr::GetInstance()->get(H("Huge")), nullptr);
	EXPECT_EQ(NTexMgr::GetInstance()->get(H("HugeScaled")), nullptr);
	EXPECT_EQ(DevErrors(), 2);
	// A resolution change past the limit is cut to it.
	tiny->ResolutionChanged(Renderer->MaxRenderTargetSize * 4, 2);
	// Half of four times the limit is twice the limit, so the width is cut to the limit. The
	// height is 0% of 2 and stays at 1. The cut logs the third line.
	EXPECT_EQ(tiny->Width, Renderer->MaxRenderTargetSize);
	EXPECT_EQ(tiny->Height, 1);
	EXPECT_EQ(DevErrors(), 3);
}

// A viewport over a 64 x 32 target, its sound values X 0.25, Y 0.25, W 0.5, H 0.5, N 0.25, F 0.75 with
// one key changed, its rectangle cleared red after a black clear of the whole target. A value that is
// no fraction of a target (not a number, infinite, beyond 32768 either way, or a negative W or H, a
// size GL refuses) is damaged content: a Dev Error names the file, the pass, the key and the value,
// the key is passed over as an absent one (its field keeps 0, 0, 1, 1, 0 or 1), and the frame draws
// that viewport without a GL error. A finite fraction within the bound is taken as it is, however far
// off the target it lies.
TEST_F(RenderPathTest, AViewportValueThatIsNoFractionIsPassedOverAndSaidOnce)
{
	struct Rect
	{
		int X0, Y0, X1, Y1; // the red pixels, rows counted from the bottom; all 0 for none
	};
	// On the 64 by 32 target, X 0.25 starts at column 16 and W 0.5 adds 32 columns, up to 48. Y is
	// measured from the top: 8 rows down and 16 high leaves rows 8 to 24 from the bottom.
	const Rect sound{16, 8, 48, 24};
	const struct
	{
		// Each rectangle follows from that key's default. Without X the 32 columns start at 0;
		// with Y at 0 the rectangle moves up to rows 16 to 32; W or H at 1 runs past the edge and
		// is cut there. N and F change only depth, so the rectangle stays.
		const char* Key;
		Rect Kept; // the red pixels when the key is passed over
	} keys[] = {
	    {"X", {0, 8, 32, 24}}, {"Y", {16, 16, 48, 32}}, {"W", {16, 8, 64, 24}}, {"H", {16, 0, 48, 24}}, {"N", sound},
	    {"F", sound},
	};
	// Texts that are not a finite number, and numbers beyond the bound: 32769 lies just past it,
	// and -4000000% is -40000.
	const char* const damaged[] = {"nan", "inf", "-inf", "1e30", "3e9", "-3e9", "32769", "-4000000%"};
	// Finite and within the bound, but no size: damaged as W or H only (a negative X is taken, below).
	const char* const negativeSizes[] = {"-0.5", "-1", "-25%", "-0.001", "-32768"};
	// Values that must be used although little or nothing is drawn. X -0.25 starts 16 columns left
	// of the target, so only 0 to 16 stay red. 3276800% is exactly 32768, on the bound and still
	// accepted. N 1 exceeds F 0.75 and is kept as given.
	const struct
	{
		const char* Key;
		const char* Value;
		Rect Drawn;
	} taken[] = {
	    {"X", "-0.25", {0, 8, 16, 24}},  {"W", "150%", {16, 8, 64, 24}}, {"Y", "32768", {0, 0, 0, 0}},
	    {"X", "-32768", {0, 0, 0, 0}},   {"H", "0", {0, 0, 0, 0}},       {"N", "1", sound},
	    {"X", "3276800%", {0, 0, 0, 0}},
	};
	// The sound text is written into the file for every key except the one under test; Default is
	// what the pass must hold when that key is refused. Some values are spelled as percentages, so
	// both spellings are read.
	const struct
	{
		const char* Key;
		const char* Sound;
		float Default;
	} fields[] = {{"X", "0.25", 0.0f}, {"Y", "25%", 0.0f},  {"W", "0.5", 1.0f},
	              {"H", "0.5", 1.0f},  {"N", "0.25", 0.0f}, {"F", "75%", 1.0f}};

	// Applies the path with key at value and draws a frame; checks the pass's six values, the red
	// rectangle and the GL error state, and returns what the log said.
	auto run = [&](const std::string& key, const std::string& value, const Rect& expected, bool refused)
	{
		const std::string what = key + "=\"" + value + "\"";
		// V, Canvas and the clears have the same names in every run, so the renderer is emptied
		// first.
		ResetRenderer(Renderer);
		LogStart = Log.Text().size();
		std::string attributes;
		for (const auto& field : fields)
			attributes += std::string(" ") + field.Key + "=\"" + (field.Key == key ? value : field.Sound) + "\"";
		// The name is put together before Apply, while FileCounter still has the number the
		// applied file will get.
		const std::string file = "RenderPath_" + std::to_string(FileCounter) + ".ndd";
		// Ground clears the whole target black before the viewport is set. Paint is nested in V,
		// so its red reaches only what the viewport covers.
		Apply("<rendertarget Name=\"Canvas\" Width=\"64\" Height=\"32\" Format=\"ARGB8\" />"
		      "<settarget Name=\"Onto\" Target=\"Canvas\"><clear Name=\"Ground\" Color=\"#000000FF\" />"
		      "<setviewport Name=\"V\"" +
		      attributes + "><clear Name=\"Paint\" Color=\"#FF0000FF\" /></setviewport></settarget>");
		const std::string said = Log.Text().substr(LogStart);
		// The expected beginning of the log line; what follows the value is left open.
		const std::string line = "Dev Error: \"" + file + "\", viewport \"V\": " + key + " \"" + value + "\"";
		EXPECT_EQ(DevErrors(), refused ? 1 : 0) << what << ": " << said;
		if (refused)
		{
			EXPECT_NE(said.find(line), std::string::npos)
			    << what << ": the line names the file, pass, key and value: " << said;
		}

		NRenderPass_SetViewport* pass = Renderer->GetRenderPass<NRenderPass_SetViewport>(H("V"));
		// A fatal check leaves only this lambda, so the runs for the other values still take
		// place.
		ASSERT_NE(pass, nullptr) << what;
		// Listed in the same order as fields, because the loop pairs the two by index.
		const float got[] = {pass->Viewport.X,      pass->Viewport.Y,    pass->Viewport.Width,
		                     pass->Viewport.Height, pass->Viewport.Near, pass->Viewport.Far};
		for (size_t i = 0; i < 6; ++i)
		{
			// The expected number comes from the same text through NString, so a percentage and a
			// fraction need no separate handling. Only the refused key is compared with its
			// default; the other five must be unaffected.
			const NString text(fields[i].Key == key ? value.c_str() : fields[i].Sound);
			const float want = fields[i].Key == key && refused ? fields[i].Default : text.GetPercent();
			EXPECT_FLOAT_EQ(got[i], want) << what << ": " << fields[i].Key;
		}

		// Clears errors left by earlier work, so the check after RenderAll speaks for this frame
		// alone.
		while (glGetError() != GL_NO_ERROR)
		{
		}
		Renderer->RenderAll();
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what << ": the frame's viewport is one GL takes";
		NTexture* canvas = NTexMgr::GetInstance()->get(H("Canvas"));
		ASSERT_NE(canvas, nullptr) << what;
		// 64 * 32 pixels at 4 bytes each make the 8192 bytes passed to CopyToBuffer.
		std::vector<NColor8> pixels(64 * 32);
		canvas->Target->CopyToBuffer(pixels.data(), static_cast<unsigned>(pixels.size() * 4));
		// Starts inside out, with the minimums at the far edges and the maximums at 0, so the
		// first red pixel sets all four sides.
		Rect red{64, 32, 0, 0};
		int count = 0;
		// r and b are added so that a red pixel counts whichever of the two channels it arrives
		// in; a black one gives 0 in both.
		for (int y = 0; y < 32; ++y)
			for (int x = 0; x < 64; ++x)
				if (pixels[static_cast<size_t>(y) * 64 + x].r + pixels[static_cast<size_t>(y) * 64 + x].b > 128)
				{
					++count;
					// The upper ends are one past the last red pixel, so a width is simply X1 -
					// X0.
					red = {std::min(red.X0, x), std::min(red.Y0, y), std::max(red.X1, x + 1), std::max(red.Y1, y + 1)};
				}
		// Without a red pixel the rectangle would stay inside out, so it is set to the zeros that
		// stand for nothing drawn.
		if (count == 0)
			red = {0, 0, 0, 0};
		// The bounding box has as many pixels as were counted only if it has no gaps: 32 * 16 =
		// 512 for the sound rectangle.
		EXPECT_EQ(count, (red.X1 - red.X0) * (red.Y1 - red.Y0)) << what << ": the red pixels make one rectangle";
		EXPECT_TRUE(red.X0 == expected.X0 && red.Y0 == expected.Y0 && red.X1 == expected.X1 && red.Y1 == expected.Y1)
		    << what << ": red over x " << red.X0 << ".." << red.X1 << ", y " << red.Y0 << ".." << red.Y1
		    << "; expected x " << expected.X0 << ".." << expected.X1 << ", y " << expected.Y0 << ".." << expected.Y1;
	};

	// An empty key matches no field, so all six sound values are written. This run proves the base
	// rectangle before single keys are changed.
	run("", "", sound, false);
	for (const auto& k : keys)
		for (const char* value : damaged)
			run(k.Key, value, k.Kept, true);
	// The negative sizes are tried on W and H alone, since X and Y may lie before the edge of the
	// target.
	for (const auto& k : keys)
		if (std::string(k.Key) == "W" || std::string(k.Key) == "H")
			for (const char* value : negativeSizes)
				run(k.Key, value, k.Kept, true);
	// None of these may log a line, and the pass must hold the value as written even when nothing
	// is drawn.
	for (const auto& t : taken)
		run(t.Key, t.Value, t.Drawn, false);
}
