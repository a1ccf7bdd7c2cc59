// The CRT tuner's quad material in the drawing tests' GL window: its class chain, its resources from
// the game's pack, and where its matrix puts the unit quad.
#include <gtest/gtest.h>

#include "DrawTestGL.h"
#include "world/tests/GamePacks.h"
#include "core/NMat4.h"
#include "frontend/TunerMaterial.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

class RecordingMapping : public NShaderParamMapping
{
public:
	explicit RecordingMapping(const char* name) : NShaderParamMapping(name, nullptr, SPT_MATRIX, 1) {}
	void SetMatrixValue(const NMat4& value) override { Matrix = value; }
	void SetStringValue(NHashedString texture) override { Texture = texture; }
	NMat4 Matrix;
	NHashedString Texture;
};

} // namespace

TEST(TunerMaterial, LoadsItsResourcesAndPlacesTheQuadInTheCanvas)
{
	REQUIRE_DRAW_GL();
	// The game's pack holds the shader set and the pictures.
	gametest::AddGamePacks();
	TunerBackMaterial back(EEnforcement_None);
	EXPECT_EQ(back.GetClassName(), N("TunerBackMaterial"));
	EXPECT_TRUE(back.IsA(N("TunerMaterial")));
	EXPECT_TRUE(back.IsA(N("NMaterial")));
	EXPECT_NE(back.GetTechniqueForPass(N("any pass")), nullptr) << "tuner.fxo loads with its technique TunerTech";
	for (const char* texture : {"Tuner Texture (Back)", "Tuner Texture (Ball)"})
	{
		NTexture* loaded = NTexMgr::GetInstance()->get(N(texture));
		ASSERT_NE(loaded, nullptr) << texture;
		EXPECT_GT(loaded->Width, 0) << texture;
	}

	back.TextureName = N("Tuner Texture (Back)");
	back.Position = NVec3(160.0f, 64.0f, 0.0f);
	back.Size = NVec3(64.0f, 128.0f, 1.0f);
	RecordingMapping wvp("wvpMat");
	EXPECT_TRUE(back.SetParam(&wvp, N("pass"), nullptr));
	const struct
	{
		NVec4 Corner;
		float X, Y;
	} corners[] = {{NVec4(0, 0, 0, 1), 0.25f, -0.46666667f}, {NVec4(1, 1, 0, 1), 0.75f, 0.6f}};
	for (const auto& c : corners)
	{
		// As the shader reads the uploaded matrix: element (row i, column j) is m[4i + j], applied to the
		// vertex as a row.
		const float v[4] = {c.Corner.x, c.Corner.y, c.Corner.z, c.Corner.w};
		float clip[4] = {};
		for (int j = 0; j < 4; ++j)
			for (int i = 0; i < 4; ++i)
				clip[j] += v[i] * wvp.Matrix.m[4 * i + j];
		EXPECT_NEAR(clip[0], c.X, 1e-5f);
		EXPECT_NEAR(clip[1], c.Y, 1e-5f);
	}
	RecordingMapping diffuse("DiffuseMap");
	EXPECT_TRUE(back.SetParam(&diffuse, N("pass"), nullptr));
	EXPECT_EQ(diffuse.Texture, N("Tuner Texture (Back)"));
	RecordingMapping other("Other");
	EXPECT_FALSE(back.SetParam(&other, N("pass"), nullptr)) << "no deferred informant: not answered";
}
