// The menus' backdrop material in the drawing tests' GL window, from the game's pack: opaque black until
// the game's intro clears its fixed colour, then the CRT settings' background colour read at every call.
#include <gtest/gtest.h>

#include "DrawTestGL.h"
#include "world/tests/GamePacks.h"
#include "data/NConfigFile.h"
#include "frontend/TavrinBackdropMaterial.h"
#include "render/NShaderParam.h"

namespace
{

// Keeps the vector that SetParam hands over. The start value of -1 matches no expected colour, so
// a call that sets nothing fails the comparison.
class VectorMapping : public NShaderParamMapping
{
public:
	explicit VectorMapping(const char* name) : NShaderParamMapping(name, nullptr, SPT_VECTOR, 1) {}
	void SetVectorValue(const NVec4& value) override { Value = value; }
	NVec4 Value = NVec4(-1.0f, -1.0f, -1.0f, -1.0f);
};

} // namespace

TEST(TavrinBackdropMaterial, IsBlackUntilTheIntroThenFollowsTheBackgroundColour)
{
	REQUIRE_DRAW_GL();
	gametest::AddGamePacks();
	// A fresh config store keeps settings from earlier tests out. The default registered next
	// differs from each expected colour, so a material that read it instead of the written setting
	// would fail.
	NConfigFile::DestroyInstance();
	NConfigFile::GetInstance()->RegisterConfigVariable(NHashedString("CRT"), NHashedString("BackgroundColor"),
	                                                   NVec4(0.0625f, 0.0625f, 0.0625f, 1.0f), nullptr);
	TavrinBackdropMaterial material(EEnforcement_None);
	EXPECT_EQ(material.GetClassName(), NHashedString("TavrinBackdropMaterial", false));
	EXPECT_NE(material.GetTechniqueForPass(NHashedString("any pass")), nullptr)
	    << "backdrop.fxo loads with BackdropTech";

	struct Case
	{
		const char* Name;
		bool Fixed;
		const char* Setting; // written to CRT/BackgroundColor first; null: left as it is
		NVec4 Expected;
	};
	// The order matters: the first case writes 0.5, 0.25, 0.125 while the colour is fixed, so
	// black proves that the setting is ignored. The second writes nothing and expects that same
	// setting once the flag is off.
	const Case cases[] = {
	    {"splashes: opaque black", true, "0.5, 0.25, 0.125, 1", NVec4(0.0f, 0.0f, 0.0f, 1.0f)},
	    {"after the intro: the setting", false, nullptr, NVec4(0.5f, 0.25f, 0.125f, 1.0f)},
	    {"a changed setting shows at the next call", false, "0.1, 0.2, 0.3, 0.4", NVec4(0.1f, 0.2f, 0.3f, 0.4f)},
	};
	for (const Case& c : cases)
	{
		if (c.Setting != nullptr)
			NConfigFile::GetInstance()->SetVariableValue(NHashedString("CRT"), NHashedString("BackgroundColor"),
			                                             c.Setting);
		material.bFixedColor = c.Fixed;
		// A new mapping for each case, so that a colour left by the case before cannot pass.
		VectorMapping colour("BackdropColor");
		EXPECT_TRUE(material.SetParam(&colour, NHashedString("pass"), nullptr)) << c.Name;
		EXPECT_FLOAT_EQ(colour.Value.x, c.Expected.x) << c.Name;
		EXPECT_FLOAT_EQ(colour.Value.y, c.Expected.y) << c.Name;
		EXPECT_FLOAT_EQ(colour.Value.z, c.Expected.z) << c.Name;
		EXPECT_FLOAT_EQ(colour.Value.w, c.Expected.w) << c.Name;
	}
	VectorMapping other("Other");
	EXPECT_FALSE(material.SetParam(&other, NHashedString("pass"), nullptr)) << "no deferred informant: not answered";
	// Drops the changed setting, which the singleton would otherwise carry into later tests.
	NConfigFile::DestroyInstance();
}
