#include <gtest/gtest.h>

#include "DrawTestGL.h"
#include "core/NString.h"
#include "render/NMaterial.h"
#include "render/NShaderParam.h"
#include "render/NSprite.h"

namespace
{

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

	sprite->LoadTex(NString("__no_such_sheet.bmp"), NHashedString("__SpriteSheet"), nullptr);
	EXPECT_EQ(sprite->GetTextureDimensions().x, 0.0f);
	EXPECT_EQ(sprite->GetTextureDimensions().y, 0.0f);
	EXPECT_EQ(sprite->TextureName, NHashedString("__SpriteSheet"));

	NShaderParamMapping diffuse("DiffuseMap", nullptr, SPT_TEXTURE, 1);
	NShaderParamMapping other("WorldViewProj", nullptr, SPT_MATRIX, 1);
	EXPECT_TRUE(sprite->SetParam(&diffuse, NHashedString("SomethingElse"), nullptr))
		<< "answered by the mapping's own name, whatever the name argument";
	EXPECT_FALSE(sprite->SetParam(&other, gNullStr, nullptr)) << "no deferred informant";
	Owner owner;
	sprite->SetDeferredSPI(&owner);
	EXPECT_TRUE(sprite->SetParam(&other, gNullStr, nullptr));
	EXPECT_EQ(owner.Asked, &other);
	EXPECT_EQ(owner.Asked == &diffuse, false);

	NCloneable* clone = sprite->Clone();
	NRenderableInst* plain = static_cast<NRenderableInst*>(clone);
	EXPECT_EQ(plain->GetClassName(), NHashedString("NRenderableInst")) << "a clone is a plain instance";
	EXPECT_EQ(quad.InstanceCount, 2);
	delete plain;
	delete sprite;
	EXPECT_EQ(quad.InstanceCount, 0);
}
