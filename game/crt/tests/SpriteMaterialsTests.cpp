// The sprite, underlay and HUD-clear materials and the sprite quad: what each answers, and an indexed
// sheet's sprite drawn under Xvfb with magenta as holes and its three channels in the sub-palette's
// colours, with and without the depth test. Shaders from the built "Tavrin.npk".
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HUDTestSupport.h"
#include "core/NColor.h"
#include "crt/TavrinSpriteMaterials.h"
#include "crt/TavrinUnderlayMaterial.h"
#include "data/NStreamMgr.h"
#include "presentation/NSpriteComponent.h"
#include "render/NDrawStats.h"
#include "render/NImage.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "support/TestSupport.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NMenuMgr.h"

using hudtest::RecordingMapping;

namespace
{

void UseGamePack()
{
	static bool bAdded = false;
	if (!bAdded)
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
	bAdded = true;
}

// Stands behind a material or mesh: answers what a sprite component would, and counts the names asked.
class SpriteInformant : public NShaderParamInformant
{
public:
	bool SetParam(NShaderParamMapping* mapping, NHashedString, NShaderParamInformant*) override
	{
		// Counted before the name is matched, so a request that is then declined counts too.
		++Asked;
		const NHashedString name = mapping->Name;
		// In the drawing test this scale makes the quad fill the target's width; the binding test
		// reads the 2 back from m[0] to see that the answer came from here.
		if (name == NHashedString("wvpMat"))
			mapping->SetMatrixValue(CreateScaleMatrix(NVec3(2.0f, 2.0f, 1.0f)));
		else if (name == NHashedString("uvMat"))
			mapping->SetMatrixValue(CreateScaleMatrix(1.0f));
		else if (name == NHashedString("bMirror"))
			mapping->SetFloatValue(0.0f);
		else if (name == NHashedString("DiffuseMap"))
			mapping->SetStringValue(NHashedString("Indexed Test Sheet"));
		else if (name == NHashedString("SubPalColorR"))
			mapping->SetVectorValue(NVec4(1.0f, 0.5f, 0.0f, 1.0f));
		else if (name == NHashedString("SubPalColorG"))
			mapping->SetVectorValue(NVec4(0.0f, 0.25f, 0.75f, 1.0f));
		else if (name == NHashedString("SubPalColorB"))
			mapping->SetVectorValue(NVec4(1.0f, 1.0f, 1.0f, 1.0f));
		else
			return false;
		return true;
	}
	int Asked = 0;
};

// Draws the group into a new target with a depth buffer, colour and depth cleared, and reads row y back.
std::vector<NColor8> DrawRow(NRenderGroup* group, int width, int height, int y, NColor8 clearColour)
{
	NRenderer* r = hudtest::Renderer();
	NRenderTarget target(EEnforcement_None, NHashedString("__SpriteTestTarget"), width, height, NTF_ARGB8, false, true);
	NRenderPass_SetTarget setTarget(EEnforcement_None);
	setTarget.Target = &target;
	NRenderPass_Clear clear(EEnforcement_None);
	clear.bClearColor = true;
	clear.Color = clearColour;
	clear.bClearDepth = true;
	clear.Depth = 1.0f;
	NRenderPass_DrawGroups draw(EEnforcement_None);
	draw.Groups.push(group);
	// Subpasses run in the order they are added, so the clear has to come before the draw.
	setTarget.AddSubpass(&clear);
	setTarget.AddSubpass(&draw);
	r->RootPass->AddSubpass(&setTarget);
	r->RenderAll();
	// The passes and the target are locals, so the root pass must let go of them before this
	// function returns.
	r->RootPass->Subpasses.clear();
	// The target reads back bottom row first.
	std::vector<NColor8> rows((size_t)width * (size_t)height);
	target.CopyToBuffer(rows.data(), (unsigned)(rows.size() * sizeof(NColor8)));
	// Turns y, counted from the top, into the bottom-first order of the buffer. With width 8,
	// height 2 and y 1 the range is 0 to 8, the first row read back.
	return std::vector<NColor8>(rows.begin() + (height - 1 - y) * width, rows.begin() + (height - y) * width);
}

} // namespace

TEST(SpriteMaterials, BothSpriteMaterialsAnswerTheKeyColourAndPassTheRestOn)
{
	REQUIRE_HUD_GL();
	UseGamePack();
	SpriteMaterial depth(EEnforcement_None);
	SpriteMaterialNoDepthTest flat(EEnforcement_None);
	for (NMaterial* material : {static_cast<NMaterial*>(&depth), static_cast<NMaterial*>(&flat)})
	{
		SCOPED_TRACE(material->GetClassName().getString());
		EXPECT_TRUE(material->IsA(NHashedString("SpriteMaterialBase")));
		EXPECT_NE(material->GetTechniqueForPass(NHashedString("pass")), nullptr);
		SpriteInformant behind;
		// Whatever the material does not answer itself goes on to this informant, whose count
		// shows which requests got that far.
		material->SetDeferredSPI(&behind);
		RecordingMapping mask("MaskColor");
		EXPECT_TRUE(material->SetParam(&mask, gNullStr, nullptr));
		EXPECT_EQ(mask.VectorValue.x, 1.0f);
		EXPECT_EQ(mask.VectorValue.y, 0.0f);
		EXPECT_EQ(mask.VectorValue.z, 1.0f);
		EXPECT_EQ(mask.VectorValue.w, 1.0f);
		// Still 0: the material answered the key colour without asking the informant behind it.
		EXPECT_EQ(behind.Asked, 0);
		RecordingMapping wvp("wvpMat");
		EXPECT_TRUE(material->SetParam(&wvp, gNullStr, nullptr));
		EXPECT_EQ(behind.Asked, 1) << "wvpMat is the sprite's own";
		EXPECT_EQ(wvp.MatrixValue.m[0], 2.0f);
		// The materials outlive this round of the loop but the informant does not, so the link is
		// cut first.
		material->SetDeferredSPI(nullptr);
	}

	// The HUD's depth reset and the sprite quad answer nothing themselves.
	HUDClearMaterial clear(EEnforcement_None);
	// The quad has no informant behind it here, so every name must come back unanswered.
	TavrinSprite quad(EEnforcement_None);
	for (NShaderParamInformant* informant :
	     {static_cast<NShaderParamInformant*>(&clear), static_cast<NShaderParamInformant*>(&quad)})
		for (const char* name : {"MaskColor", "wvpMat", "DiffuseMap", "TexSize"})
		{
			RecordingMapping mapping(name);
			EXPECT_FALSE(informant->SetParam(&mapping, gNullStr, nullptr)) << name;
			// A refusal must also leave the mapping untouched, so no value is recorded.
			EXPECT_EQ(mapping.Kind, RecordingMapping::None) << name;
		}
	EXPECT_NE(quad.VertBuf, nullptr);
	ASSERT_NE(quad.IndBuf, nullptr);
}

TEST(SpriteMaterials, TheUnderlayAnswersItsOwnPictureSizeAndFollowsTheMenusFade)
{
	REQUIRE_HUD_GL();
	UseGamePack();
	TavrinUnderlayMaterial* underlay = NHUDMaterialFactory::BuildHUDMaterial<TavrinUnderlayMaterial>();
	NMenuUnderlayMaterial* engine = NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
	// Asks one parameter by name, reports a refusal under that name, and returns the mapping so
	// that the caller can read the field of the type it expects.
	auto ask = [](NMaterial* material, const char* name)
	{
		RecordingMapping mapping(name);
		EXPECT_TRUE(material->SetParam(&mapping, gNullStr, nullptr)) << name;
		return mapping;
	};
	EXPECT_EQ(ask(underlay, "TexSize").FloatValue, 256.0f);
	EXPECT_EQ(ask(engine, "TexSize").FloatValue, 64.0f) << "the engine's panel it derives from";
	EXPECT_EQ(ask(underlay, "TexSplit").FloatValue, 0.25f);
	EXPECT_EQ(ask(underlay, "CenterScale").FloatValue, 3.0f);
	EXPECT_EQ(ask(underlay, "elemTex").StringValue, NHashedString("MENU_UNDERLAY_TEXTURE"));

	NMenuMgr* menus = NMenuMgr::GetInstance();
	// The menu's alpha arrives as a fraction of 255: 128 gives about 0.502. Asking again after
	// each change shows that the material reads the manager's present colour and not one kept from
	// when it was built.
	for (uint8_t alpha : {255, 128, 0})
	{
		menus->Color = NColor8(255, 255, 255, alpha);
		const NVec4 colour = ask(underlay, "OpacityColor").VectorValue;
		EXPECT_FLOAT_EQ(colour.x, 1.0f);
		EXPECT_NEAR(colour.w, alpha / 255.0f, 1e-6f);
	}
	// Drops the manager together with the changed colour, which later tests would otherwise see.
	NMenuMgr::DestroyInstance();
	delete engine;
	delete underlay;
}

TEST(SpriteMaterials, AnIndexedSheetDrawsItsChannelsInTheSubPaletteColoursWithMagentaAsHoles)
{
	REQUIRE_HUD_GL();
	UseGamePack();
	// Four columns: palette entries 0, 16 and 32 (the red, green and blue markers once prepared) and
	// magenta.
	NImage sheet;
	sheet.init(4, 1, 1, 0);
	const uint8_t magenta[4] = {255, 0, 255, 0};
	// A palette entry takes four bytes, so this overwrites entry 48, the index the loop below
	// gives the last column (3 * 16).
	std::memcpy(sheet.Palette + 48 * 4, magenta, 4);
	for (int x = 0; x < 4; ++x)
		sheet.setPixel(x, 0, (unsigned char)(x * 16));
	// The name must match the one SpriteInformant gives for "DiffuseMap", or the quad would not
	// draw this sheet. The callback turns the palette into channel markers as the texture is made.
	ASSERT_NE(NTexMgr::GetInstance()->makeTexture(sheet, NHashedString("Indexed Test Sheet"),
	                                              &NSpriteComponent::PrepareTextureForSubpalette),
	          nullptr);

	NRenderer* renderer = hudtest::Renderer();
	NRenderGroup* group = renderer->CreateRenderGroup(NHashedString("Sprite Draw Test Group"));
	// Both materials must give the same picture, since nothing else is drawn that could hide the
	// quad.
	for (int depthTest = 0; depthTest < 2; ++depthTest)
	{
		SCOPED_TRACE(depthTest ? "SpriteMaterial" : "SpriteMaterialNoDepthTest");
		TavrinSprite quad(EEnforcement_None);
		SpriteInformant sprite;
		quad.SetDeferredSPI(&sprite);
		NMaterial* material = depthTest ? static_cast<NMaterial*>(new SpriteMaterial(EEnforcement_None))
		                                : static_cast<NMaterial*>(new SpriteMaterialNoDepthTest(EEnforcement_None));
		quad.Material = material;
		renderer->AddRenderableToRenderGroup(&quad, group->Name);
		const std::vector<NColor8> row = DrawRow(group, 8, 2, 1, NColor8(10, 20, 30, 255));
		// The quad leaves every group before it goes out of scope, so the next round's group holds
		// only its own quad. Its material pointer is then cleared before the material is deleted,
		// so that it never points at freed memory.
		renderer->RemoveRenderableFromAll(&quad);
		quad.Material = nullptr;
		delete material;

		struct Expected
		{
			int X;
			NColor8 Colour;
		};
		// Four columns over eight pixels give two pixels each: x 0 and 1 show column 0, x 2 column
		// 1, x 4 column 2, and x 6 and 7 the magenta column, where the clear colour stays. The
		// values are the sub-palette colours times 255: 0.5 gives 128, 0.25 gives 64 and 0.75
		// gives 191.
		for (const Expected& e : {Expected{0, NColor8(255, 128, 0, 255)}, Expected{1, NColor8(255, 128, 0, 255)},
		                          Expected{2, NColor8(0, 64, 191, 255)}, Expected{4, NColor8(255, 255, 255, 255)},
		                          Expected{6, NColor8(10, 20, 30, 255)}, Expected{7, NColor8(10, 20, 30, 255)}})
		{
			const NColor8 got = row[(size_t)e.X];
			// A difference of 2 allows for rounding on the way through the shader and target.
			// Alpha is not compared.
			EXPECT_NEAR(got.r, e.Colour.r, 2) << "x " << e.X;
			EXPECT_NEAR(got.g, e.Colour.g, 2) << "x " << e.X;
			EXPECT_NEAR(got.b, e.Colour.b, 2) << "x " << e.X;
		}
	}
	NTexMgr::GetInstance()->unloadTexture(NHashedString("Indexed Test Sheet"));
}

TEST(SpriteMaterials, TheHUDDepthResetIsLeftOutWhileTheWholeDepthIsAlreadyTheFarPlane)
{
	REQUIRE_HUD_GL();
	UseGamePack();
	NRenderer* r = hudtest::Renderer();
	struct Case
	{
		const char* Name;
		bool bClearDepth;
		float Depth;
		// A plain quad of the same material drawn into the target before the reset.
		bool bDrawFirst;
		// Draw calls expected from the whole render. The plain quad counts as one and the reset as
		// one if it is not left out, so the third case gives 2; clears are not counted, as the
		// first case's 0 shows.
		size_t Draws;
	};
	const Case cases[] = {
	    {"the far plane, nothing drawn since", true, 1.0f, false, 0},
	    {"a nearer depth", true, 0.5f, false, 1},
	    {"the far plane, then a draw", true, 1.0f, true, 2},
	    {"depth never cleared", false, 1.0f, false, 1},
	};
	for (const Case& c : cases)
	{
		// Made anew for each case, so that no depth from the case before is left in it.
		NRenderTarget target(EEnforcement_None, NHashedString("__HUDClearTarget"), 256, 240, NTF_ARGB8, false, true);
		HUDClearMaterial material(EEnforcement_None);
		HUDClearQuad reset(EEnforcement_None);
		NPrimGen::CreateFullscreenQuad(reset, 256, 32, false, 256, 240);
		reset.Material = &material;
		NMesh plain(EEnforcement_None);
		NPrimGen::CreateFullscreenQuad(plain, 256, 32, false, 256, 240);
		plain.Material = &material;
		// Two groups in two passes fix the order: the plain quad is drawn before the reset. In the
		// cases without it this group stays empty and adds no draw.
		NRenderGroup* first = r->CreateRenderGroup(NHashedString("__HUDClearFirst"));
		NRenderGroup* group = r->CreateRenderGroup(NHashedString("__HUDClearGroup"));
		if (c.bDrawFirst)
			first->AddRenderable(&plain);
		group->AddRenderable(&reset);

		NRenderPass_SetTarget setTarget(EEnforcement_None);
		setTarget.Target = &target;
		NRenderPass_Clear clear(EEnforcement_None);
		clear.bClearColor = true;
		clear.Color = NColor8(0, 0, 0, 255);
		// The last case sets Depth to 1 but clears no depth, so the value alone must not cause the
		// reset to be left out.
		clear.bClearDepth = c.bClearDepth;
		clear.Depth = c.Depth;
		NRenderPass_DrawGroups drawFirst(EEnforcement_None), drawReset(EEnforcement_None);
		drawFirst.Groups.push(first);
		drawReset.Groups.push(group);
		setTarget.AddSubpass(&clear);
		setTarget.AddSubpass(&drawFirst);
		setTarget.AddSubpass(&drawReset);
		r->RootPass->AddSubpass(&setTarget);
		// Counting is on only around this render, and the reset drops calls recorded by earlier
		// cases.
		NDrawStats::Enable(true);
		NDrawStats::Reset();
		r->RenderAll();
		NDrawStats::Enable(false);
		r->RootPass->Subpasses.clear();
		setTarget.Subpasses.clear();
		EXPECT_EQ(NDrawStats::Calls().size(), c.Draws) << c.Name;

		// The groups hold pointers to meshes on this stack frame, so they are destroyed before the
		// meshes are.
		r->DestroyRenderGroup(NHashedString("__HUDClearFirst"));
		r->DestroyRenderGroup(NHashedString("__HUDClearGroup"));
		for (NMesh* mesh : {static_cast<NMesh*>(&reset), &plain})
		{
			mesh->Material = nullptr;
			mesh->DeleteBuffers();
		}
	}
}
