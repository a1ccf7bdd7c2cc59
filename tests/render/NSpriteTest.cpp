/*
 * Checks a sprite first through its material, texture parameter and clone, then by drawing it and
 * reading the pixels back. Two small informants stand in for the object that owns a sprite: the
 * sprite answers its own texture mapping and passes the rest on to the one set as deferred. The
 * drawing test writes a sheet to disk, loads it by name, draws it over a small target through a
 * chain of passes and compares quarters of the result with the texels. Meshes, materials,
 * informants and passes are locals, so sprites and pass lists must let go of them before a test
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "FontTestSupport.h"
#include "core/NMat4.h"
#include "core/NString.h"
#include "render/NImage.h"
#include "render/NIndBuf.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"
#include "render/NSprite.h"
#include "render/NVertBuf.h"

namespace
{

// Accepts whatever it is asked and keeps the mapping, so a test can see that the sprite passed on
// that very pointer.
class Owner : public NShaderParamInformant
{
public:
	bool SetParam(NShaderParamMapping* mapping, NHashedString, NShaderParamInformant*) override
	{
		Asked = mapping;
		return true;
	}
	NShaderParamMapping* Asked = nullptr;
};

// Places its sprite over the whole target: an identity transform.
class Placer : public NShaderParamInformant
{
public:
	bool SetParam(NShaderParamMapping* mapping, NHashedString, NShaderParamInformant*) override
	{
		// The decision rests on the mapping's own name; the name argument is unused. Refusing
		// other mappings keeps this matrix out of parameters it was not meant for.
		if (mapping->Name != NHashedString("WorldViewProj"))
			return false;
		mapping->SetMatrixValue(NMat4(NVec4(1, 0, 0, 0), NVec4(0, 1, 0, 0), NVec4(0, 0, 1, 0), NVec4(0, 0, 0, 1)));
		return true;
	}
};

bool SameColour(const NColor8& a, const NColor8& b)
{
	// Alpha is left out, so pixels that differ in alpha alone count as equal.
	return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

TEST(NSprite, TextureParameterAndDimensions)
{
	REQUIRE_DRAW_GL();
	NRenderable quad(EEnforcement_None);
	NMaterial templateMaterial(EEnforcement_None), own(EEnforcement_None);
	quad.Material = &templateMaterial;
	NSprite* sprite = new NSprite(EEnforcement_None);
	sprite->SetTemplate(&quad);
	EXPECT_EQ(sprite->GetMaterial(), &templateMaterial);
	sprite->Material = &own;
	EXPECT_EQ(sprite->GetMaterial(), &own) << "its own material wins";
	EXPECT_TRUE(sprite->IsA(NHashedString("NRenderableInst")));

	// The file does not exist, yet the parameter name must still be stored and the dimensions must
	// read as zero.
	sprite->LoadTex(NString("__no_such_sheet.bmp"), NHashedString("__SpriteSheet"), nullptr);
	EXPECT_EQ(sprite->GetTextureDimensions().x, 0.0f);
	EXPECT_EQ(sprite->GetTextureDimensions().y, 0.0f);
	EXPECT_EQ(sprite->TextureName, NHashedString("__SpriteSheet"));

	NShaderParamMapping diffuse("DiffuseMap", nullptr, SPT_TEXTURE, 1);
	NShaderParamMapping other("WorldViewProj", nullptr, SPT_MATRIX, 1);
	EXPECT_TRUE(sprite->SetParam(&diffuse, NHashedString("SomethingElse"), nullptr))
	    << "answered by the mapping's own name, whatever the name argument";
	// Has to run before SetDeferredSPI below, since it checks the refusal given while nobody is
	// there to ask.
	EXPECT_FALSE(sprite->SetParam(&other, gNullStr, nullptr)) << "no deferred informant";
	Owner owner;
	sprite->SetDeferredSPI(&owner);
	EXPECT_TRUE(sprite->SetParam(&other, gNullStr, nullptr));
	EXPECT_EQ(owner.Asked, &other);
	EXPECT_EQ(owner.Asked == &diffuse, false);

	NCloneable* clone = sprite->Clone();
	// The cast goes to the base type because the clone is no NSprite, as the class name check
	// confirms.
	NRenderableInst* plain = static_cast<NRenderableInst*>(clone);
	EXPECT_EQ(plain->GetClassName(), NHashedString("NRenderableInst")) << "a clone is a plain instance";
	// The sprite and its clone both count against the template, hence 2. Both are deleted before
	// the local quad goes out of scope.
	EXPECT_EQ(quad.InstanceCount, 2);
	delete plain;
	delete sprite;
	EXPECT_EQ(quad.InstanceCount, 0);
}

TEST(NSprite, DrawsItsTextureWithTheEngineSpriteShaders)
{
	REQUIRE_DRAW_GL();
	drawtest::UseEngineContent();
	NRenderer* r = drawtest::Renderer();
	drawtest::SourceFolder folder;
	// A 2 x 2 sheet: red, green, blue and one fully transparent texel, which the shader discards.
	const NColor8 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), grey(128, 128, 128, 255);
	NImage sheet;
	sheet.init(2, 2, 4, -1);
	sheet.setPixel(0, 0, red);
	sheet.setPixel(1, 0, green);
	sheet.setPixel(0, 1, blue);
	// White differs from the grey clear colour, so this texel would be noticed if it were written
	// opaquely.
	sheet.setPixel(1, 1, NColor8(255, 255, 255, 0));
	ASSERT_TRUE(sheet.saveBMP(folder.File("sprite_sheet.bmp").c_str()));

	NShader* shader = r->loadShader("__Vorn_Default_Sprite.fxo", NHashedString("__SpriteTestShader"));
	NMaterial material(EEnforcement_None);
	material.SetDefaultTechnique(shader, NHashedString("Sprite"));
	ASSERT_NE(material.DefaultTechnique, nullptr) << "the engine's sprite shader set loads";
	NMesh quad(EEnforcement_None);
	NPrimGen::CreateFullscreenQuad(quad, 0, 0, false);
	NSprite* sprite = new NSprite(EEnforcement_None);
	sprite->SetTemplate(&quad);
	sprite->Material = &material;
	Placer placer;
	sprite->SetDeferredSPI(&placer);
	// The bare file name is found through the source folder, so the sheet must be saved before
	// this call.
	ASSERT_NE(sprite->LoadTex(NString("sprite_sheet.bmp"), NHashedString("__SpriteTestSheet"), nullptr), nullptr);
	EXPECT_EQ(sprite->GetTextureDimensions().x, 2.0f);
	EXPECT_EQ(sprite->GetTextureDimensions().y, 2.0f);

	const int size = 16;
	NRenderTarget* target =
	    new NRenderTarget(EEnforcement_None, NHashedString("__SpriteTarget"), size, size, NTF_ARGB8, false, true);
	NRenderGroup* group = r->CreateRenderGroup(NHashedString("__SpriteGroup"));
	group->AddRenderable(sprite);
	NRenderPass_SetTarget setTarget(EEnforcement_None);
	setTarget.Target = target;
	NRenderPass_Clear clear(EEnforcement_None);
	clear.bClearColor = true;
	clear.Color = grey;
	NRenderPass_DrawGroups draw(EEnforcement_None);
	draw.Groups.push(group);
	// Clear goes in ahead of draw; the other way round the grey would wipe out the sprite.
	setTarget.AddSubpass(&clear);
	setTarget.AddSubpass(&draw);
	r->RootPass->AddSubpass(&setTarget);
	r->RenderAll();
	// The root pass belongs to the renderer and outlives this test, so it must not keep a pointer
	// to the local setTarget.
	r->RootPass->Subpasses.clear();

	// Each quarter of the target shows one texel; the transparent one leaves the clear colour.
	std::vector<NColor8> pixels((size_t)size * size);
	// The size is in bytes: 16 x 16 pixels of 4 bytes give 1024.
	target->CopyToBuffer(pixels.data(), (unsigned)pixels.size() * 4);
	std::vector<NColor8> quarters;
	for (int qy = 0; qy < 2; ++qy)
		for (int qx = 0; qx < 2; ++qx)
		{
			// Top-left index of an 8 x 8 quarter: qx 1, qy 1 gives 8 * 16 + 8 = 136.
			const NColor8 corner = pixels[(size_t)(qy * 8) * size + qx * 8];
			int uniform = 0;
			for (int y = qy * 8; y < qy * 8 + 8; ++y)
				for (int x = qx * 8; x < qx * 8 + 8; ++x)
					uniform += SameColour(pixels[(size_t)y * size + x], corner);
			EXPECT_EQ(uniform, 64) << "quarter " << qx << "," << qy << " shows a single texel";
			quarters.push_back(corner);
		}
	// Four quarters and four colours, each found once, so nothing is lost or doubled. Position is
	// not checked, which keeps the test independent of the row order of the read-back.
	for (const NColor8& expected : {red, green, blue, grey})
		EXPECT_EQ(
		    std::count_if(quarters.begin(), quarters.end(), [&](const NColor8& c) { return SameColour(c, expected); }),
		    1)
		    << "colour " << (int)expected.r << "," << (int)expected.g << "," << (int)expected.b;

	// The group goes first because it refers to the sprite, and the sprite goes before the mesh
	// buffers it draws from.
	r->DestroyRenderGroup(NHashedString("__SpriteGroup"));
	delete sprite;
	quad.DeleteBuffers();
	delete target;
	r->unloadShader(NHashedString("__SpriteTestShader"));
}
