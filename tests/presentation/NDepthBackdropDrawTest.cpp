/*
 * Renders one small frame per case and checks both the number of draw calls recorded and the
 * colour of a middle pixel. A flat-colour shader is written to a source folder, and the installed
 * host hands out materials that use it. The colour reaches a material through the global
 * NextColour, which is copied at construction, so it has to be set before the object that needs it
 * is built. Each frame clears a fresh target to opaque black, may draw a red quad, then draws the
 * backdrop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "core/NColor.h"
#include "core/NVector.h"
#include "presentation/NDepthBackdrop.h"
#include "presentation/NDepthBackdropHost.h"
#include "presentation/NDepthBackdropQuad.h"
#include "render/NDrawStats.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

using namespace drawtest;

// The depth backdrop leaves out a draw that would leave its target as it is: a transparent colour,
// or an opaque one over a target cleared to that very colour with nothing drawn since.
namespace
{

// A flat "BackdropColor" blended by its alpha, as the shipped backdrop shaders draw it.
void WriteBackdropShader(const SourceFolder& folder)
{
	folder.Put("BackdropProbe_GLSL.xml", "<technique name=\"Main\"><pass name=\"P0\"/></technique>");
	folder.Put(
	    "BackdropProbe_Main_P0_VS.glsl",
	    "#version 120\nattribute vec3 inPosition;\nvoid main() { gl_Position = vec4(inPosition.xy, 0.0, 1.0); }\n");
	folder.Put("BackdropProbe_Main_P0_PS.glsl",
	           "#version 120\nuniform vec4 BackdropColor;\nvoid main() { gl_FragColor = BackdropColor; }\n");
	// With depth testing and culling off, only the blend decides the pixel: alpha 0 keeps the
	// target, alpha 1 replaces it, and red at 0.5 over black gives 255 * 0.5 = 127.5.
	folder.Put("BackdropProbe_Main_P0_State.ini",
	           "[Attributes]\ninPosition = POSITION\n[RenderStates]\nAlphaBlendEnable = True\nSrcBlend = SrcAlpha\n"
	           "DestBlend = InvSrcAlpha\nZEnable = False\nZWriteEnable = False\nCullMode = None\n[Uniforms]\n"
	           "BackdropColor = vector,1,material\n");
}

// The colour the next probe material answers.
NVec4 NextColour;

class ProbeMaterial : public NMaterial
{
public:
	ProbeMaterial() : NMaterial(EEnforcement_None), Colour(NextColour)
	{
		SetDefaultTechnique(NRenderer::GetInstance()->loadShader("BackdropProbe.fxo", NHashedString("BackdropProbe")),
		                    NHashedString("Main"));
	}
	// Pairs with the loadShader call in the constructor, under the same name.
	~ProbeMaterial() override { NRenderer::GetInstance()->unloadShader(NHashedString("BackdropProbe")); }
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override
	{
		// Only the colour is answered here; every other parameter is left to the base class.
		if (mapping->Name != NHashedString("BackdropColor"))
			return NMaterial::SetParam(mapping, pass, requester);
		mapping->SetVectorValue(Colour);
		return true;
	}
	NVec4 Colour;
};

// The game's side of the backdrop as this test needs it: each quad gets a probe material; no
// renderable and the engine's group otherwise.
class ProbeBackdropHost final : public NDepthBackdropHost
{
public:
	NRenderableInterface* GetNewDepthBackdropRenderable() override { return nullptr; }
	NMaterialInterface* GetNewDepthBackdropMaterial() override { return new ProbeMaterial(); }
	NHashedString GetDefaultBackdropGroupName() override { return NHashedString(DefaultBackdropGroupName); }
};

// Alpha is not compared. The tolerance of one step absorbs rounding, as with 127.5 stored as 127
// or 128.
bool Near(const NColor8& a, const NColor8& b)
{
	return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

} // namespace

TEST(NDepthBackdropDraw, ADrawThatWouldChangeNothingIsLeftOut)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	SourceFolder folder;
	WriteBackdropShader(folder);
	ProbeBackdropHost host;
	NDepthBackdropHost::Install(&host);

	struct Case
	{
		const char* Name;
		NVec4 Colour;
		bool bRedQuadFirst;
		// Draw calls expected in the whole frame, the red quad's included: the last case counts 2,
		// the quad and then the backdrop.
		size_t Draws;
		NColor8 Expected;
	};
	const Case cases[] = {
	    {"opaque, the colour the target was cleared to", NVec4(0, 0, 0, 1), false, 0, NColor8(0, 0, 0, 255)},
	    {"fully transparent", NVec4(1, 0, 0, 0), false, 0, NColor8(0, 0, 0, 255)},
	    {"opaque, another colour", NVec4(1, 0, 0, 1), false, 1, NColor8(255, 0, 0, 255)},
	    {"half transparent", NVec4(1, 0, 0, 0.5f), false, 1, NColor8(128, 0, 0, 255)},
	    {"opaque, the cleared colour, after a draw", NVec4(0, 0, 0, 1), true, 2, NColor8(0, 0, 0, 255)},
	};
	for (const Case& c : cases)
	{
		NRenderTarget target(EEnforcement_None, NHashedString("__BackdropTarget"), 16, 16, NTF_ARGB8, false, true);
		// Set before the quad is built, since its material copies the colour on construction; the
		// change to red below no longer affects it.
		NextColour = c.Colour;
		NDepthBackdropQuad backdrop(EEnforcement_None);
		NextColour = NVec4(1, 0, 0, 1);
		ProbeMaterial redMaterial;
		NMesh red(EEnforcement_None);
		NPrimGen::CreateQuad(red, 1, 1);
		red.Material = &redMaterial;
		NRenderGroup* first = r->CreateRenderGroup(NHashedString("__BackdropFirst"));
		NRenderGroup* group = r->CreateRenderGroup(NHashedString("__BackdropGroup"));
		if (c.bRedQuadFirst)
			first->AddRenderable(&red);
		group->AddRenderable(&backdrop);

		NRenderPass_SetTarget setTarget(EEnforcement_None);
		setTarget.Target = &target;
		NRenderPass_Clear clear(EEnforcement_None);
		clear.bClearColor = clear.bClearDepth = true;
		clear.Color = NColor8(0, 0, 0, 255);
		// Separate passes fix the order: the red quad lands after the clear and before the
		// backdrop. Without the red quad the first group stays empty and adds no draw.
		NRenderPass_DrawGroups drawFirst(EEnforcement_None), drawBackdrop(EEnforcement_None);
		drawFirst.Groups.push(first);
		drawBackdrop.Groups.push(group);
		setTarget.AddSubpass(&clear);
		setTarget.AddSubpass(&drawFirst);
		setTarget.AddSubpass(&drawBackdrop);
		r->RootPass->AddSubpass(&setTarget);

		NDrawStats::Enable(true);
		// Drops the calls of the previous case, so the count covers this frame alone.
		NDrawStats::Reset();
		r->RenderAll();
		NDrawStats::Enable(false);
		// The passes are locals of this loop turn while RootPass outlives them, so the lists are
		// emptied before their pointers go stale.
		r->RootPass->Subpasses.clear();
		setTarget.Subpasses.clear();
		std::vector<NColor8> pixels(16 * 16);
		target.CopyToBuffer(pixels.data(), (unsigned)pixels.size() * 4);
		EXPECT_EQ(NDrawStats::Calls().size(), c.Draws) << c.Name;
		// Index 8 * 16 + 8 = 136, the same pixel the failure message prints.
		EXPECT_TRUE(Near(pixels[8 * 16 + 8], c.Expected)) << c.Name << ": (8, 8) is " << (int)pixels[136].r << ", "
		                                                  << (int)pixels[136].g << ", " << (int)pixels[136].b;

		// The next case creates groups under the same names, and these still refer to quads about
		// to go out of scope.
		r->DestroyRenderGroup(NHashedString("__BackdropFirst"));
		r->DestroyRenderGroup(NHashedString("__BackdropGroup"));
		red.Material = nullptr;
		red.DeleteBuffers();
	}
	// The host is a local, so it is uninstalled before the test returns.
	NDepthBackdropHost::Install(nullptr);
}
