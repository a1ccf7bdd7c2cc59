// The dialog backdrop: per-piece placement parameters, its pieces and the material's answers.
#include <cmath>

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "HUDTestSupport.h"
#include "data/NConfigFile.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderable.h"
#include "ui/NDialogBackdrop.h"
#include "ui/NDialogBackdropQuad.h"

namespace
{
// Asks an informant for one float by name. The requester tells a backdrop which piece is meant;
// the material is asked with null. When handled comes back false the returned number is no answer.
float Param(NShaderParamInformant& informant, NShaderParamInformant* requester, const char* name,
            bool* handled = nullptr)
{
	hudtest::RecordingMapping mapping(name);
	const bool ok = informant.SetParam(&mapping, gNullStr, requester);
	if (handled != nullptr)
		*handled = ok;
	return mapping.FloatValue;
}
} // namespace

TEST(DialogBackdropTest, APiecesPlacementGivesItsMatrixAndRatios)
{
	NDialogBackdrop backdrop(EEnforcement_None);
	NShaderParamInformant piece;
	// The piece is known by its address alone, so an empty informant will do: the address leads to
	// the name, and the name to the placement.
	backdrop.PieceNames[&piece] = NHashedString("Dialog");
	DialogPlacement p;
	// Placements are fractions of a 256 x 208 view: this is a 128 x 64 panel with its top left
	// corner at (64, 128).
	p.w = 128.0f / 256.0f;
	p.h = 64.0f / 208.0f;
	p.x = 64.0f / 256.0f;
	p.y = 128.0f / 208.0f;
	backdrop.Placements[NHashedString("Dialog")] = p;
	EXPECT_NEAR(p.h, 0.3077f, 1e-4f);
	EXPECT_NEAR(p.y, 0.6154f, 1e-4f);

	hudtest::RecordingMapping wvp("wvpMat");
	ASSERT_TRUE(backdrop.SetParam(&wvp, gNullStr, &piece));
	ASSERT_EQ(wvp.Kind, hudtest::RecordingMapping::Matrix);
	// The matrix takes the corners of a quad from -1 to 1 to clip space, where y points up. Left
	// is 2 * 0.25 - 1 = -0.5 and right 2 * 0.75 - 1 = 0.5; top is 1 - 2 * 0.6154 = -0.2308 and
	// bottom 1 - 2 * 0.9231 = -0.8462.
	const NVec4 topLeft = dialogtest::ShaderApply(wvp.MatrixValue, NVec4(-1.0f, 1.0f, 0.0f, 1.0f));
	const NVec4 bottomRight = dialogtest::ShaderApply(wvp.MatrixValue, NVec4(1.0f, -1.0f, 0.0f, 1.0f));
	EXPECT_NEAR(topLeft.x, -0.5f, 1e-4f);
	EXPECT_NEAR(topLeft.y, -0.2308f, 1e-4f);
	EXPECT_NEAR(bottomRight.x, 0.5f, 1e-4f);
	EXPECT_NEAR(bottomRight.y, -0.8462f, 1e-4f);
	// The ratio is that of the panel in view units, 128 / 64 = 2, not of the two fractions, which
	// would give 1.625.
	EXPECT_FLOAT_EQ(Param(backdrop, &piece, "AspectRatio"), 2.0f);
	EXPECT_FLOAT_EQ(Param(backdrop, &piece, "CornerScale"), 0.125f);
	EXPECT_FLOAT_EQ(Param(backdrop, &piece, "CenterScale"), 3.0f);
	bool handled = true;
	(void)Param(backdrop, &piece, "MaskColor", &handled);
	EXPECT_FALSE(handled) << "material parameters are not the entity's";

	// A collapsed piece keeps its infinite ratios: it covers no pixel.
	backdrop.Placements[NHashedString("Dialog")] = DialogPlacement();
	EXPECT_TRUE(std::isinf(Param(backdrop, &piece, "CornerScale")));
}

TEST(DialogBackdropTest, PiecesStartHiddenAtZeroAndTheMaterialAnswersItsFive)
{
	REQUIRE_HUD_GL();
	dialogtest::UseEnginePack();
	NConfigFile* config = NConfigFile::GetInstance();
	// Registered before a backdrop can read it, so that the name is a typed variable with the
	// default false.
	config->RegisterConfigVariable(gNullStr, NHashedString("OpaqueDialogBoxes"), false, nullptr);
	{
		// The scope ends the backdrop before the configuration it reads is destroyed below.
		NDialogBackdrop backdrop(EEnforcement_None);
		backdrop.InitializeForRenderGroup(NHashedString("HUD Backdrop Group"));
		NRenderableComponent* pieces = backdrop.GetComponent<NRenderableComponent>();
		ASSERT_NE(pieces, nullptr);
		for (const char* name : {"Dialog", "Portrait", "ItemDesc"})
		{
			NRenderableInterface* piece = pieces->GetRenderableByName(NHashedString(name));
			ASSERT_NE(piece, nullptr) << name;
			EXPECT_FALSE(piece->bVisible) << name;
			const DialogPlacement p = backdrop.Placements[NHashedString(name)];
			EXPECT_EQ(p.w + p.h + p.x + p.y, 0.0f) << name;
			// The backdrop is the informant each piece defers to, which is how a piece's matrix
			// comes from its entry in Placements.
			EXPECT_EQ(piece->GetDeferredSPI(), static_cast<NShaderParamInformant*>(&backdrop)) << name;
		}
		ASSERT_NE(backdrop.Quad, nullptr);
		NMaterialInterface* material = backdrop.Quad->Material;
		ASSERT_NE(material, nullptr);
		// The same material answers 0 and then 1 after the variable changes, so the setting is
		// read when the parameter is asked for and not stored at creation.
		EXPECT_FLOAT_EQ(Param(*material, nullptr, "BackdropOpacity"), 0.0f);
		ASSERT_TRUE(config->SetVariableValue(gNullStr, NHashedString("OpaqueDialogBoxes"), "true"));
		EXPECT_FLOAT_EQ(Param(*material, nullptr, "BackdropOpacity"), 1.0f);
		ASSERT_TRUE(config->SetVariableValue(gNullStr, NHashedString("OpaqueDialogBoxes"), "false"));
		EXPECT_FLOAT_EQ(Param(*material, nullptr, "TexSize"), 32.0f);
		EXPECT_FLOAT_EQ(Param(*material, nullptr, "TexSplit"), 0.25f);
		hudtest::RecordingMapping mask("MaskColor");
		ASSERT_TRUE(material->SetParam(&mask, gNullStr, nullptr));
		// Together with the next check this expects the mask (1, 0, 1, 1).
		EXPECT_EQ(mask.VectorValue.x + mask.VectorValue.z + mask.VectorValue.w, 3.0f);
		EXPECT_EQ(mask.VectorValue.y, 0.0f);
		hudtest::RecordingMapping texture("BackdropTexture");
		ASSERT_TRUE(material->SetParam(&texture, gNullStr, nullptr));
		EXPECT_EQ(texture.StringValue, NHashedString("__Default_HUD_Backdrop Texture"));
	}
	// Drops the registered variable and its value, so a later test begins with a fresh
	// configuration.
	NConfigFile::DestroyInstance();
}
