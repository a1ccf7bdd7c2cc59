// The picture chain's materials, their post-material table and the reference picture, on the real
// renderer: each material's answers read through a recording parameter mapping, as a table of
// (settings, parameter) -> (setter, value).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "PictureChainRig.h"
#include "PostPassTestSupport.h"
#include "app/TavrinGame.h"
#include "core/NVector.h"
#include "crt/CRTRef.h"
#include "crt/ChainMaterials.h"
#include "crt/PostEffectMaterials.h"
#include "crt/ScreenLookup.h"
#include "crt/TavrinCRTMaterials.h"
#include "data/NConfigFile.h"
#include "data/NDefFileNode.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NCamera.h"
#include "render/NMaterial.h"
#include "render/NPostMaterial.h"
#include "render/NShader.h"
#include "tables/TavrinTables.h"

namespace
{

using posttest::NRecordingMapping;

// The skip returns from SetUp before the rig is made. GoogleTest still calls TearDown after a
// skip, so TearDown has to cope with an empty Rig, as reset on an empty pointer does.
#define REQUIRE_MATERIAL_GL()                                                                                          \
	if (scenetest::Renderer() == nullptr)                                                                              \
	GTEST_SKIP() << "no GL window: " << scenetest::GLFailure()

// Writes into the process-wide configuration, so a value stays for later tests unless it is put
// back. The Float member is written whatever the setting's type, so the caller must choose between
// this and SetBool.
void SetFloat(const char* section, const char* key, float value)
{
	NConfigFile::GetInstance()->Access(NHashedString(section), NHashedString(key))->Value.Float = value;
}

// A null section stands for the unnamed one, where "HighPerfMode" is kept.
void SetBool(const char* section, const char* key, bool value)
{
	NConfigFile::GetInstance()
	    ->Access(section != nullptr ? NHashedString(section) : gNullStr, NHashedString(key))
	    ->Value.Bool = value;
}

// The mapping after the material answered name; Answered tells what SetParam returned.
struct Answer
{
	std::unique_ptr<NRecordingMapping> Mapping;
	// Kept apart from the mapping's Kind because a material may accept a name and still set
	// nothing: the camera effects answer "DownsampleOffset" with true and an empty Kind.
	bool Answered = false;
};

// A new mapping per question means no value can linger from an earlier one. The material is asked
// with no pass name and no object, so the answer comes from the material, the settings and the
// game's state.
Answer Ask(NMaterial& material, const char* name)
{
	Answer answer{std::make_unique<NRecordingMapping>(name), false};
	answer.Answered = material.SetParam(answer.Mapping.get(), gNullStr, nullptr);
	return answer;
}

// Compares each component by absolute difference. A tolerance of 0 demands equal values, which the
// bloom comparison uses, and a NaN on either side fails.
bool Near(const NVec4& a, const NVec4& b, float tolerance = 1e-5f)
{
	return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
	       std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

std::string Text(const NVec4& v)
{
	return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " +
	       std::to_string(v.w) + ")";
}

// One expected answer: the setter's kind and its value (a float, a vector or a texture name); an empty
// kind expects no value set.
struct Expect
{
	// The number of arguments picks the constructor: three for a float, four for a vector, five
	// for a texture. The unnamed float and vector only hold places in the longer rows. Kind is not
	// derived from the choice, so a row must name the kind that matches its value.
	Expect(const char* parameter, const char* kind, float value) : Parameter(parameter), Kind(kind), Float(value) {}
	Expect(const char* parameter, const char* kind, float, NVec4 value)
	    : Parameter(parameter), Kind(kind), Vector(value)
	{
	}
	Expect(const char* parameter, const char* kind, float, NVec4, const char* texture)
	    : Parameter(parameter), Kind(kind), Texture(texture)
	{
	}
	// The strings are held as pointers, not copies, so they must live as long as the Expect does.
	const char* Parameter;
	const char* Kind;
	float Float = 0.0f;
	NVec4 Vector;
	const char* Texture = nullptr;
};

// Asks once, then checks the acceptance, the setter's kind and the value. The checks are
// non-fatal, so a table runs to its end and reports each wrong row. A kind other than float,
// vector or texture has its value left unchecked.
void Check(NMaterial& material, const Expect& e, const std::string& context)
{
	const Answer a = Ask(material, e.Parameter);
	const std::string where = context + ": " + e.Parameter;
	EXPECT_TRUE(a.Answered) << where;
	EXPECT_EQ(a.Mapping->Kind, e.Kind) << where;
	if (std::string(e.Kind) == "float")
	{
		EXPECT_NEAR(a.Mapping->Float, e.Float, 1e-5f) << where;
	}
	else if (std::string(e.Kind) == "vector")
	{
		EXPECT_TRUE(Near(a.Mapping->Vector, e.Vector))
		    << where << " gave " << Text(a.Mapping->Vector) << ", expected " << Text(e.Vector);
	}
	else if (std::string(e.Kind) == "texture")
	{
		EXPECT_EQ(a.Mapping->Texture, NHashedString(e.Texture)) << where << " gave " << a.Mapping->Texture.getString();
	}
}

// Gives each test its own rig at a fixed render size. The settings live outside the rig, so most
// tests put back what they change at their end, and TearDown restores the two that would change
// the filmic strength or the fade.
class CRTMaterials : public ::testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_MATERIAL_GL();
		Rig = std::make_unique<chaintest::PictureChainRig>(true);
		// The expected fits and reciprocals below are worked out for 1280 x 720. The aspect is a
		// separate field: tests that later change the width and height leave it at 16:9.
		Rig->Game()->RenderWidth = 1280;
		Rig->Game()->RenderHeight = 720;
		Rig->Game()->RenderAspect = 1280.0f / 720.0f;
	}
	void TearDown() override
	{
		// Restored here instead of in the bodies, so it happens even when an ASSERT leaves a test
		// early.
		SetBool("CRT", "ForceCameraEffects", false);
		NSubPalMgr::GetInstance()->SetFadePct(0.0f);
		Rig.reset();
	}
	std::unique_ptr<chaintest::PictureChainRig> Rig;
};

} // namespace

// Checks the defaults first, then changes one setting at a time and restores it, so the order of
// the blocks matters: the table holds only while the settings are untouched.
TEST_F(CRTMaterials, TheTubeAnswersItsDefaultsAndTheSharpnessLimits)
{
	ScreenMaterial screen(EEnforcement_None);
	// Several rows are derived. UVOffset centres the scaled picture: (1 - 0.9142857) / 2 =
	// 0.0428571. PixelSharpness is one minus the setting's 0.3. ScreenSize is the 256 x 240
	// picture, whatever the window, while RcpLookupSize follows the render size of 1280 x 720.
	const Expect defaults[] = {
	    {"Tuning_Overscan", "float", 1.0f / 0.98f},
	    {"Tuning_LightPos", "vector", 0.0f, NVec4(-10.0f, -5.0f, 10.0f, 0.0f)},
	    {"UVScalar", "vector", 0.0f, NVec4(1.0f, 0.9142857f, 0.0f, 0.0f)},
	    {"UVOffset", "vector", 0.0f, NVec4(0.0f, 0.0428571f, 0.0f, 0.0f)},
	    {"PixelSharpness", "float", 0.7f},
	    {"ScreenSize", "vector", 0.0f, NVec4(256.0f, 240.0f, 0.0f, 0.0f)},
	    {"RcpScreenSize", "vector", 0.0f, NVec4(0.00390625f, 0.004166667f, 0.0f, 0.0f)},
	    {"Tuning_Dimming", "float", 0.5f},
	    {"Tuning_Satur", "float", 1.35f},
	    {"Tuning_Barrel", "float", -0.07f},
	    {"Tuning_Spec_Power", "float", 50.0f},
	    {"CRTMask_Scale", "vector", 0.0f, NVec4(128.0f, 240.0f, 0.0f, 0.0f)},
	    {"CRTMask_Offset", "vector", 0.0f, NVec4()},
	    {"compFrameMap", "texture", 0.0f, NVec4(), "Composite Frame 1"},
	    {"scanlinesMap", "texture", 0.0f, NVec4(), "Scanlines"},
	    {"screenLookupMap", "texture", 0.0f, NVec4(), "Screen Lookup"},
	    {"RcpLookupSize", "vector", 0.0f, NVec4(1.0f / 1280.0f, 1.0f / 720.0f, 0.0f, 0.0f)},
	};
	for (const Expect& e : defaults)
		Check(screen, e, "defaults");
	EXPECT_NEAR(Ask(screen, "Tuning_Overscan").Mapping->Float, 1.0204f, 1e-4f);

	// The term is one minus the setting, held between 0.01 and 0.99: 0 would give 1 and becomes
	// 0.99, 0.995 would give 0.005 and becomes 0.01, and 0.5 stays 0.5.
	const struct
	{
		float Setting, Term;
	} sharpness[] = {{0.0f, 0.99f}, {1.0f, 0.01f}, {0.995f, 0.01f}, {0.5f, 0.5f}};
	for (const auto& s : sharpness)
	{
		SetFloat("CRT", "PixelSharpness", s.Setting);
		EXPECT_NEAR(Ask(screen, "PixelSharpness").Mapping->Float, s.Term, 1e-6f) << "PixelSharpness " << s.Setting;
	}
	// Back to the setting behind the default term of 0.7.
	SetFloat("CRT", "PixelSharpness", 0.3f);

	// Plain mode's pixel aspect 1.0; the second composite frame once the game sets the flag.
	SetBool(nullptr, "HighPerfMode", true);
	// The vertical scale is 0.8 times the pixel aspect. The default 0.9142857 is 0.8 * 8/7; at
	// aspect 1 it is 0.8, and the centring offset grows to (1 - 0.8) / 2 = 0.1.
	Check(screen, {"UVScalar", "vector", 0.0f, NVec4(1.0f, 0.8f, 0.0f, 0.0f)}, "pixel aspect 1");
	Check(screen, {"UVOffset", "vector", 0.0f, NVec4(0.0f, 0.1f, 0.0f, 0.0f)}, "pixel aspect 1");
	SetBool(nullptr, "HighPerfMode", false);
	// The flag moves the glass to the other composite frame. The composite material's prevFrameMap
	// swaps the opposite way on its own flag, so with equal flags the two never name the same
	// frame.
	screen.bSecondCompositeFrame = true;
	Check(screen, {"compFrameMap", "texture", 0.0f, NVec4(), "Composite Frame 2"}, "second frame");

	// The camera terms; a name no class knows goes on to the post material's source parameter.
	NCamera* camera = Rig->Game()->GetCamera();
	ASSERT_NE(camera, nullptr);
	// With the near plane at 1 and the far one at 5000 the inverse depth range is 1 / (5000 - 1) =
	// 1 / 4999.
	camera->setNearClip(1.0f);
	camera->setFarClip(5000.0f);
	Check(screen, {"invNearFarPlaneDepth", "float", 1.0f / 4999.0f}, "camera");
	Check(screen, {"nearPlaneDepth", "float", 1.0f}, "camera");
	// SourceParam is a name chosen at run time, so "SourceMap" is answered only once it is set
	// here. A name that matches neither a class nor SourceParam makes SetParam return false.
	screen.SourceParam = NHashedString("SourceMap");
	screen.SourceTexture = NHashedString("Fade Frame");
	Check(screen, {"SourceMap", "texture", 0.0f, NVec4(), "Fade Frame"}, "unknown to both classes");
	EXPECT_FALSE(Ask(screen, "NoSuchParameter").Answered);
}

// The look-up must give the glass's own answers, and it also records each one in Inputs, which
// this test counts.
TEST_F(CRTMaterials, TheGlasssLookUpAnswersAsTheGlassAndKeepsWhatItGave)
{
	ScreenLookupMaterial lookup(EEnforcement_None);
	ASSERT_NE(lookup.DefaultTechnique, nullptr);
	EXPECT_EQ(lookup.DefaultTechnique->Name, NHashedString("ScreenLookup"));
	const Expect asked[] = {
	    {"Tuning_Barrel", "float", -0.07f},
	    {"Tuning_LightPos", "vector", 0.0f, NVec4(-10.0f, -5.0f, 10.0f, 0.0f)},
	    {"scanlinesMap", "texture", 0.0f, NVec4(), "Scanlines"},
	};
	for (const Expect& e : asked)
	{
		Check(lookup, e, "as the glass");
		// Kept values are keyed by the id of the hashed parameter name.
		EXPECT_EQ(lookup.Inputs.Values.count(NHashedString(e.Parameter).getID()), 1u) << e.Parameter << " is kept";
	}
	EXPECT_EQ(lookup.Inputs.Values.size(), 3u) << "one value per name asked";
	// The refused name must leave the count at 3, or Inputs would hold an entry without an answer
	// behind it.
	EXPECT_FALSE(Ask(lookup, "NoSuchParameter").Answered);
	EXPECT_EQ(lookup.Inputs.Values.size(), 3u) << "a name nobody answers keeps nothing";
}

TEST_F(CRTMaterials, TheMonitorAndThePlainPictureAddTheirOwn)
{
	MonitorMaterial monitor(EEnforcement_None);
	Check(monitor, {"MonitorColor", "vector", 0.0f, NVec4(0.06f, 0.06f, 0.06f, 0.0f)}, "default border");
	// A name that the monitor does not define itself still gets the base class's answer.
	Check(monitor, {"Tuning_Fres_Brightness", "float", 1.0f}, "from the base");

	// The plain picture's fit: (screen aspect, pixel aspect) -> scale and offset.
	const struct
	{
		// Fit holds scale x, scale y, offset x, offset y. The picture's aspect is 256 / 240 * P. A
		// wider screen stretches x: 1.7777778 / 1.0666667 = 1.6666666, offset (1 - 1.6666666) / 2
		// = -0.3333333. A narrower one stretches y: at P 1.25 the picture is 1.3333333 wide, and
		// 1.3333333 / 1.25 = 1.0666667, offset -0.0333333.
		const char* Name;
		float A, P;
		NVec4 Fit;
	} fits[] = {
	    {"16:9, p 1", 1.7777778f, 1.0f, NVec4(1.6666666f, 1.0f, -0.3333333f, 0.0f)},
	    {"as wide as the picture", 1.0666667f, 1.0f, NVec4(1.0f, 1.0f, 0.0f, 0.0f)},
	    {"5:4, p 1.25", 1.25f, 1.25f, NVec4(1.0f, 1.0666667f, 0.0f, -0.0333333f)},
	};
	for (const auto& f : fits)
		EXPECT_TRUE(Near(NoCRTMaterial::PictureFit(f.A, f.P), f.Fit, 1e-5f))
		    << f.Name << ": " << Text(NoCRTMaterial::PictureFit(f.A, f.P));

	NoCRTMaterial plain(EEnforcement_None);
	// High-performance mode makes the pixel aspect 1, so the material should give the first row of
	// the table above, split into its scale and offset halves.
	SetBool(nullptr, "HighPerfMode", true);
	Check(plain, {"UVScalar", "vector", 0.0f, NVec4(1.6666666f, 1.0f, 0.0f, 0.0f)}, "the 1280 x 720 window");
	Check(plain, {"UVOffset", "vector", 0.0f, NVec4(-0.3333333f, 0.0f, 0.0f, 0.0f)}, "the 1280 x 720 window");
	Check(plain, {"overscan", "float", 1.0f / 0.98f}, "lower-case key");
	// The plain picture reads the fade's frame directly, without the NTSC and composite frames
	// that the tube depends on.
	Check(plain, {"compFrameMap", "texture", 0.0f, NVec4(), "Fade Frame"}, "plain");
	EXPECT_EQ(Ask(plain, "camPos").Mapping->Kind, "") << "the plain picture has no camera position";

	// Technique: point-sampled at sharpness 1 or in the high-performance mode.
	const struct
	{
		// The 0.99 row shows that point sampling needs sharpness 1 itself, not a value near it;
		// the last row shows that the mode alone is enough.
		float Sharpness;
		bool HighPerf;
		const char* Technique;
	} techniques[] = {{1.0f, false, "NoCRTPointSample"}, {0.99f, false, "NoCRT"}, {0.3f, true, "NoCRTPointSample"}};
	for (const auto& t : techniques)
	{
		SetFloat("CRT", "PixelSharpness", t.Sharpness);
		SetBool(nullptr, "HighPerfMode", t.HighPerf);
		// Called after both settings are written, because this call picks the technique from them.
		// The null pass then has to hand back that same technique.
		plain.UpdateTechnique();
		ASSERT_NE(plain.DefaultTechnique, nullptr);
		EXPECT_EQ(plain.GetTechniqueForPass(gNullStr), plain.DefaultTechnique);
		EXPECT_EQ(plain.DefaultTechnique->Name, NHashedString(t.Technique)) << "sharpness " << t.Sharpness;
	}
	SetFloat("CRT", "PixelSharpness", 0.3f);
	SetBool(nullptr, "HighPerfMode", false);
}

// Also follows the frames down the chain: the fade reads "Clean Frame" and the NTSC material reads
// "Fade Frame"; the composite's own test expects "NTSC Frame".
TEST_F(CRTMaterials, TheFadeStepsThroughItsFiveLookUps)
{
	FadeMaterial fade(EEnforcement_None);
	const struct
	{
		// The range splits into five equal steps, so the index is the whole part of 5 * Pct, held
		// between 0 and 4. 0.19 gives 0.95 and stays at 0, 0.79 gives 3.95 and stays at 3, and 1.0
		// would give 5 and is held at 4. The values -1 and 2 test the limits at both ends.
		float Pct;
		const char* Texture;
	} steps[] = {{0.0f, "Fade_LUT_Texture_0"}, {0.19f, "Fade_LUT_Texture_0"}, {0.2f, "Fade_LUT_Texture_1"},
	             {0.5f, "Fade_LUT_Texture_2"}, {0.79f, "Fade_LUT_Texture_3"}, {0.8f, "Fade_LUT_Texture_4"},
	             {1.0f, "Fade_LUT_Texture_4"}, {-1.0f, "Fade_LUT_Texture_0"}, {2.0f, "Fade_LUT_Texture_4"}};
	for (const auto& s : steps)
	{
		// The fade is read from the manager when the parameter is asked, so a single material
		// serves all the rows.
		NSubPalMgr::GetInstance()->SetFadePct(s.Pct);
		Check(fade, {"lutTexture", "texture", 0.0f, NVec4(), s.Texture}, "fade " + std::to_string(s.Pct));
	}
	Check(fade, {"cleanFrameTexture", "texture", 0.0f, NVec4(), "Clean Frame"}, "fade");
	Check(fade, {"GradingRes", "float", 32.0f}, "fade");

	NTSCMaterial ntsc(EEnforcement_None);
	Check(ntsc, {"cleanFrameTexture", "texture", 0.0f, NVec4(), "Fade Frame"}, "ntsc");
	Check(ntsc, {"lutTexture", "texture", 0.0f, NVec4(), "NTSC_LUT_Texture"}, "ntsc");
	Check(ntsc, {"Tuning_Strength", "float", 0.8f}, "ntsc default");
	Check(ntsc, {"GradingRes", "float", 32.0f}, "ntsc: the game's texture is 32 high");
	// Both ends of the blend must pass through unchanged; in particular 0 is a real value and does
	// not fall back to the default 0.8.
	for (float blend : {0.0f, 1.0f})
	{
		SetFloat("CRT", "NTSCLUTBlend", blend);
		Check(ntsc, {"Tuning_Strength", "float", blend}, "NTSCLUTBlend");
	}
	SetFloat("CRT", "NTSCLUTBlend", 0.8f);
}

// Uses one composite material throughout and flips its frame flag by hand, as there is no game
// loop here to alternate it.
TEST_F(CRTMaterials, TheCompositeAlternatesItsFramesAndPhase)
{
	CompositeMaterial composite(EEnforcement_None);
	// The persistence vector is the "Pers" setting times 1, 0.95 and 0.9: 0.6 gives 0.6, 0.57 and
	// 0.54. That is why a setting of 0 clears all three channels below.
	const Expect defaults[] = {
	    {"curFrameMap", "texture", 0.0f, NVec4(), "NTSC Frame"},
	    {"prevFrameMap", "texture", 0.0f, NVec4(), "Composite Frame 2"},
	    {"Tuning_Sharp", "float", 0.33f},
	    {"Tuning_Persistence", "vector", 0.0f, NVec4(0.6f, 0.57f, 0.54f, 0.0f)},
	    {"Tuning_Bleed", "float", 0.5f},
	    {"Tuning_NTSC", "float", 0.26f},
	    {"NTSCHackTex", "texture", 0.0f, NVec4(), "NTSCHackTex"},
	    {"NTSCLerp", "float", 0.5f},
	};
	for (const Expect& e : defaults)
		Check(composite, e, "defaults");
	composite.bSecondCompositeFrame = true;
	// When the second frame is being written, the previous picture is in the first one, so the
	// material must not read the frame it draws into.
	Check(composite, {"prevFrameMap", "texture", 0.0f, NVec4(), "Composite Frame 1"}, "second frame");
	SetFloat("CRT", "Pers", 0.0f);
	Check(composite, {"Tuning_Persistence", "vector", 0.0f, NVec4()}, "Pers 0");
	SetFloat("CRT", "Pers", 0.6f);

	// (VSync, blend) -> the phase mix on frames writing "Composite Frame 1" and "Composite Frame 2".
	const struct
	{
		// With VSync on, the first frame's mix is 1 - Blend / 2 and the second's is Blend / 2, so
		// the pair adds up to 1: a blend of 0.5 gives 0.75 and 0.25. With VSync off both frames
		// get 0.5 whatever the blend.
		bool VSync;
		float Blend, First, Second;
	} rows[] = {{true, 1.0f, 0.5f, 0.5f},
	            {true, 0.0f, 1.0f, 0.0f},
	            {true, 0.5f, 0.75f, 0.25f},
	            {false, 0.0f, 0.5f, 0.5f},
	            {false, 0.5f, 0.5f, 0.5f}};
	for (const auto& r : rows)
	{
		SetBool("Video", "VSync", r.VSync);
		SetFloat("CRT", "NTSCBlend", r.Blend);
		const std::string name =
		    std::string("VSync ") + (r.VSync ? "on" : "off") + ", blend " + std::to_string(r.Blend);
		// The flag is set explicitly before each half, since the previous row leaves it true.
		composite.bSecondCompositeFrame = false;
		Check(composite, {"NTSCLerp", "float", r.First}, name + ", frame 1");
		composite.bSecondCompositeFrame = true;
		Check(composite, {"NTSCLerp", "float", r.Second}, name + ", frame 2");
	}
	// These are the values behind the default NTSCLerp of 0.5.
	SetBool("Video", "VSync", true);
	SetFloat("CRT", "NTSCBlend", 1.0f);
}

// F is the game's modified filmic scalar. The test takes it at 0 and then at 1 with the same three
// materials, which shows that the answers follow the settings at the time of asking and are not
// fixed when a material is built.
TEST_F(CRTMaterials, CameraEffectsAndBloomFollowTheFilmicStrength)
{
	CameraEffectsMaterial effects(EEnforcement_None);
	DownsampleMaterial down(EEnforcement_None);
	UpsampleMaterial up(EEnforcement_None);
	ASSERT_NE(effects.filmGrainTexture, nullptr) << "filmgrain.dds ships";

	// F = 0: no grain, every tap neutral, the downsample reads the pre-HUD target.
	EXPECT_EQ(Rig->Game()->GetModifiedFilmicScalar(), 0.0f);
	Check(effects, {"FilmGrainIntensity", "float", 0.0f}, "F 0");
	for (int k = 1; k <= 7; ++k)
	{
		const std::string tap = std::to_string(k);
		// The joined string is a temporary that lives to the end of this whole statement, so the
		// pointer inside Expect holds for the length of the Check call, but would not survive in a
		// stored table.
		Check(effects, {("VarelCoordScalar" + tap).c_str(), "vector", 0.0f, NVec4(1.0f, 1.0f, 0.0f, 0.0f)}, "F 0");
		Check(effects, {("VarelColorScalar" + tap).c_str(), "vector", 0.0f, NVec4(1.0f, 1.0f, 1.0f, 1.0f)}, "F 0");
	}
	// Seven neutral taps of weight 1 add up to 7 in each channel, so the reciprocal brings the sum
	// back to the original brightness.
	const float seventh = 1.0f / 7.0f;
	Check(effects, {"RcpVarelColorSum", "vector", 0.0f, NVec4(seventh, seventh, seventh, seventh)}, "F 0");
	Check(down, {"PreHUDBuffer", "texture", 0.0f, NVec4(), "__Vorn_PreHUD_Pass_Texture"}, "F 0");

	// F = 1 with the defaults.
	SetBool("CRT", "ForceCameraEffects", true);
	// The strength counts here only together with the forced flag set just before; the next check
	// confirms that the pair gives exactly 1.
	SetFloat("CRT", "CameraEffects", 1.0f);
	EXPECT_EQ(Rig->Game()->GetModifiedFilmicScalar(), 1.0f);
	// The colour reciprocals 0.5, 0.3333333 and 0.5 stand for tap sums of 2 red, 3 green and 2
	// blue. BloomScale's x is 0.025 * 720 / 1280 = 0.0140625, so the bloom reaches 18 pixels both
	// ways: 0.0140625 * 1280 and 0.025 * 720.
	const Expect filmic[] = {
	    {"FilmGrainIntensity", "float", 0.15f},
	    {"VarelCoordScalar1", "vector", 0.0f, NVec4(0.9925f, 0.99f, 0.0f, 0.0f)},
	    {"VarelColorScalar1", "vector", 0.0f, NVec4(1.0f, 0.0f, 0.0f, 1.0f)},
	    {"VarelColorScalar4", "vector", 0.0f, NVec4(0.0f, 1.0f, 0.0f, 1.0f)},
	    {"VarelColorScalar7", "vector", 0.0f, NVec4(0.0f, 0.0f, 1.0f, 1.0f)},
	    {"RcpVarelColorSum", "vector", 0.0f, NVec4(0.5f, 0.3333333f, 0.5f, 1.0f)},
	    {"PreHUDBuffer", "texture", 0.0f, NVec4(), "__Vorn_PreHUD_Pass_Texture"},
	    {"BloomScale", "vector", 0.0f, NVec4(0.0140625f, 0.025f, 0.0f, 0.0f)},
	    {"PauseOpacity", "float", 0.0f},
	    {"FilmGrainTexture", "texture", 0.0f, NVec4(), "Texture_FilmGrain"},
	};
	for (const Expect& e : filmic)
		Check(effects, e, "F 1");
	// Above F 0 the downsample switches its source to the camera effects' result, so the bloom is
	// taken from the treated picture.
	Check(down, {"PreHUDBuffer", "texture", 0.0f, NVec4(), "Camera Effects Buffer"}, "F 1");
	// The grain repeats by render size over 128: 10 times across and 5.625 times down.
	Check(effects, {"FilmGrainScalar", "vector", 0.0f, NVec4(1280.0f / 128.0f, 720.0f / 128.0f, 0.0f, 0.0f)}, "grain");
	// These names are accepted by the camera effects but set nothing, so only the Kind tells them
	// from a real answer.
	for (const char* name : {"DownsampleBuffer", "DownsampleBufferSampleRegion", "RcpScreenSize", "DownsampleOffset"})
	{
		EXPECT_TRUE(Ask(effects, name).Answered) << name;
		EXPECT_EQ(Ask(effects, name).Mapping->Kind, "") << name << " sets nothing on the camera effects";
		EXPECT_EQ(Ask(down, name).Mapping->Kind, "") << name << " sets nothing on the downsample";
	}

	// The grain offset: (u2, u1) of two draws of a seeded rand(), new on every request.
	std::srand(7);
	// Declarators in one declaration are evaluated in order, so u1 is the first draw and u2 the
	// second. The factor is about 1 / 2^31, the scale the material must share for the values to
	// match.
	const float u1 = (float)std::rand() * 4.656613e-10f, u2 = (float)std::rand() * 4.656613e-10f;
	// Seeding again makes the material draw the same two numbers. Any other rand() call between
	// here and the request would shift them.
	std::srand(7);
	Check(effects, {"FilmGrainOffset", "vector", 0.0f, NVec4(u2, u1, 0.0f, 0.0f)}, "seeded grain");
	// Taken without seeding again, so the two requests use successive draws and must differ.
	const NVec4 first = Ask(effects, "FilmGrainOffset").Mapping->Vector;
	EXPECT_FALSE(Near(first, Ask(effects, "FilmGrainOffset").Mapping->Vector)) << "a new offset each time";

	// The upsample's region, rounded to whole pixels; its "PreHUDBuffer" sets nothing.
	EXPECT_TRUE(Near(UpsampleMaterial::SampleRegion(1280, 720, 0.0625f), NVec4(0.0625f, 0.0625f, 0.0f, 0.0f)));
	// Both scales already give whole pixels, so rounding leaves them as they are: 1280 x 720 times
	// 0.0625 is 80 x 45, and times 0.05 is 64 x 36.
	EXPECT_TRUE(Near(UpsampleMaterial::SampleRegion(1280, 720, 0.05f), NVec4(0.05f, 0.05f, 0.0f, 0.0f)));
	Check(up, {"DownsampleBufferSampleRegion", "vector", 0.0f, NVec4(0.0625f, 0.0625f, 0.0f, 0.0f)}, "up");
	Check(up, {"RcpScreenSize", "vector", 0.0f, NVec4(1.0f / 1280.0f, 1.0f / 720.0f, 0.0f, 0.0f)}, "up");
	Check(up, {"DownsampleBuffer", "texture", 0.0f, NVec4(), "Downsampled Buffer"}, "up");
	EXPECT_TRUE(Ask(up, "PreHUDBuffer").Answered);
	EXPECT_EQ(Ask(up, "PreHUDBuffer").Mapping->Kind, "") << "the upsample's PreHUDBuffer sets nothing";
}

TEST_F(CRTMaterials, ThePreHUDPassPicksItsShaderSourceAndBloom)
{
	const struct
	{
		// A level of -1 gets the same shader as 0, and 7 still gets the Ultra one, so a setting
		// outside the named levels yields a usable technique instead of none.
		int Level;
		const char* Name;
	} levels[] = {{-1, "Tavrin PreHUD_Pass Shader (FXAA: None)"},
	              {0, "Tavrin PreHUD_Pass Shader (FXAA: None)"},
	              {2, "Tavrin PreHUD_Pass Shader (FXAA: Medium)"},
	              {7, "Tavrin PreHUD_Pass Shader (FXAA: Ultra)"}};
	for (const auto& l : levels)
	{
		TavrinPreHUDPassMaterial material(EEnforcement_None, l.Level);
		EXPECT_EQ(material.shaderName, NHashedString(l.Name)) << "level " << l.Level;
		EXPECT_NE(material.DefaultTechnique, nullptr) << "level " << l.Level << " has its technique";
	}
	TavrinPreHUDPassMaterial prehud(EEnforcement_None, 1);
	Check(prehud, {"BloomScalar", "float", 0.25f}, "CRT mode");
	Check(prehud, {"PreHUDPassBackbuffer", "texture", 0.0f, NVec4(), "__Vorn_PreHUD_Pass_Texture"}, "F 0");
	Check(prehud, {"UpsampledBuffer", "texture", 0.0f, NVec4(), "Upsampled Buffer"}, "CRT mode");
	Check(prehud, {"rcpFrame", "vector", 0.0f, NVec4(1.0f / 1280.0f, 1.0f / 720.0f, 0.0f, 0.0f)}, "1280 x 720");
	// Compared with the game's own fade instead of a constant, since the pass has to hand that
	// value on unchanged.
	Check(prehud, {"FadeOut", "float", Rig->Game()->GetSceneFade()}, "fade");
	EXPECT_EQ(Ask(prehud, "bUseFXAA").Mapping->Kind, "bool");
	// The size changes under a living material, which must follow it on the next question: 1 /
	// 1920 = 0.00052083336.
	Rig->Game()->RenderWidth = 1920;
	Rig->Game()->RenderHeight = 1080;
	Check(prehud, {"rcpFrame", "vector", 0.0f, NVec4(0.00052083336f, 0.0009259259f, 0.0f, 0.0f)}, "1920 x 1080");
	SetBool("CRT", "ForceCameraEffects", true);
	// A strength of 0.01 is enough to change the source texture: the choice depends on F being
	// above 0, not on how large it is.
	SetFloat("CRT", "CameraEffects", 0.01f);
	Check(prehud, {"PreHUDPassBackbuffer", "texture", 0.0f, NVec4(), "Camera Effects Buffer"}, "F above 0");
	SetBool(nullptr, "HighPerfMode", true);
	// Plain mode turns the bloom off through the scalar alone; the power keeps its value of 1.
	Check(prehud, {"BloomScalar", "float", 0.0f}, "plain mode");
	Check(prehud, {"BloomPower", "float", 1.0f}, "plain mode keeps the power");
	SetBool(nullptr, "HighPerfMode", false);
}

// The pre-HUD pass lays the bloom back to full size itself: it answers the upsample's names with the
// upsample's own values, whatever the glow settings and the render size.
TEST_F(CRTMaterials, ThePreHUDPassReadsTheSmallBloomAsTheUpsampleDid)
{
	// The upsample material serves as the reference: both are asked under the same settings and
	// compared with tolerance 0, so a change to the formula in only one of them fails here.
	UpsampleMaterial up(EEnforcement_None);
	TavrinPreHUDPassMaterial prehud(EEnforcement_None, 0);
	const struct
	{
		// The cases vary size, aspect and glow together: 16:9 at two sizes, then 4:3 with BloomUp
		// 0, where the bloom's reach is nothing.
		int Width, Height;
		float BufferScale, Up;
	} cases[] = {{1280, 720, 0.0625f, 0.025f}, {1920, 1080, 0.05f, 0.2f}, {960, 720, 0.25f, 0.0f}};
	for (const auto& c : cases)
	{
		Rig->Game()->RenderWidth = c.Width;
		Rig->Game()->RenderHeight = c.Height;
		SetFloat("CRT", "BloomBufferScale", c.BufferScale);
		SetFloat("CRT", "BloomUp", c.Up);
		const std::string at = std::to_string(c.Width) + " x " + std::to_string(c.Height);
		for (const char* name : {"DownsampleBuffer", "DownsampleBufferSampleRegion", "BloomScale"})
		{
			const Answer theirs = Ask(up, name), ours = Ask(prehud, name);
			EXPECT_TRUE(ours.Answered) << at << ": " << name;
			// Kind, vector and texture are all compared for each name; the members that an answer
			// does not set should agree too, since both mappings are newly made.
			EXPECT_EQ(ours.Mapping->Kind, theirs.Mapping->Kind) << at << ": " << name;
			EXPECT_TRUE(Near(ours.Mapping->Vector, theirs.Mapping->Vector, 0.0f)) << at << ": " << name;
			EXPECT_EQ(ours.Mapping->Texture, theirs.Mapping->Texture) << at << ": " << name;
		}
		EXPECT_TRUE(Near(Ask(prehud, "rcpFrame").Mapping->Vector, Ask(up, "RcpScreenSize").Mapping->Vector, 0.0f))
		    << at << ": the corner's clamp margin is one render pixel";
	}
	Check(prehud, {"DownsampleBuffer", "texture", 0.0f, NVec4(), "Downsampled Buffer"}, "the corner picture");
	// Both settings are shared with the other tests, whose expected bloom values rest on these
	// defaults.
	SetFloat("CRT", "BloomBufferScale", 0.0625f);
	SetFloat("CRT", "BloomUp", 0.025f);
}

TEST_F(CRTMaterials, ThePostMaterialTableBuildsTheEightClasses)
{
	const NDefFileNode node;
	const struct
	{
		// Nine rows for eight classes: the last repeats the NTSC material in lower case to show
		// that the look-up ignores case.
		const char* ClassName;
		NHashedString Expected;
	} rows[] = {{"CameraEffectsMaterial", CameraEffectsMaterial::StaticGetClassName()},
	            {"DownsampleMaterial", DownsampleMaterial::StaticGetClassName()},
	            {"UpsampleMaterial", UpsampleMaterial::StaticGetClassName()},
	            {"CompositeMaterial", CompositeMaterial::StaticGetClassName()},
	            {"FadeMaterial", FadeMaterial::StaticGetClassName()},
	            {"CRTBaseMaterial", CRTBaseMaterial::StaticGetClassName()},
	            {"NoCRTMaterial", NoCRTMaterial::StaticGetClassName()},
	            {"NTSCMaterial", NTSCMaterial::StaticGetClassName()},
	            {"ntscmaterial", NTSCMaterial::StaticGetClassName()}};
	for (const auto& r : rows)
	{
		// The handler makes a new object that the caller owns, hence the unique_ptr around each
		// result.
		std::unique_ptr<NPostMaterial> made(
		    TavrinPostMaterialHandlers::ExtendedHandler(NHashedString(r.ClassName), node));
		ASSERT_NE(made, nullptr) << r.ClassName;
		EXPECT_EQ(made->GetClassName(), r.Expected) << r.ClassName << " builds its own class";
		EXPECT_TRUE(made->IsA(NPostMaterial::StaticGetClassName())) << r.ClassName;
	}
	// Counted after the nine look-ups, so the lower-case spelling must not have added an entry of
	// its own.
	EXPECT_EQ(TavrinPostMaterialHandlers::ClassMap.Count, 8u);
	std::unique_ptr<NPostMaterial> first(
	    TavrinPostMaterialHandlers::ExtendedHandler(NHashedString("FadeMaterial"), node));
	std::unique_ptr<NPostMaterial> second(
	    TavrinPostMaterialHandlers::ExtendedHandler(NHashedString("FadeMaterial"), node));
	EXPECT_NE(first.get(), second.get()) << "two nodes, two materials";
	// Names outside the game's table give null, which tells the caller that this handler does not
	// build them.
	for (const char* other : {"NFinalPassMaterial", "NPreHUDPassMaterial", "PassThroughMaterial", "GameSceneMaterial"})
		EXPECT_EQ(TavrinPostMaterialHandlers::ExtendedHandler(NHashedString(other), node), nullptr) << other;
	// The CRT base class draws nothing of its own.
	std::unique_ptr<NPostMaterial> base(
	    TavrinPostMaterialHandlers::ExtendedHandler(NHashedString("CRTBaseMaterial"), node));
	EXPECT_EQ(base->DefaultTechnique, nullptr);
}

TEST_F(CRTMaterials, TheReferencePictureIsAQuadOfTheCard)
{
	// The caller owns the entity. The renderables, quad and material below are reached through
	// plain pointers that stay valid only while it lives, so the test does not free them.
	std::unique_ptr<NEntity> built(TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString("crtref")));
	ASSERT_NE(built, nullptr) << "the entity table builds CRTRef by name, whatever the case";
	CRTRef* reference = Cast<CRTRef>(built.get());
	ASSERT_NE(reference, nullptr);
	NRenderableComponent* renderables = reference->GetComponent<NRenderableComponent>();
	ASSERT_NE(renderables, nullptr);
	// The look-up by the null name and the cast are checked together: a missing quad and a
	// renderable of another class both end at the next assertion.
	CRTRefQuad* quad = Cast<CRTRefQuad>(renderables->GetRenderableByName(gNullStr));
	ASSERT_NE(quad, nullptr) << "the quad is held under NULL";
	EXPECT_TRUE(quad->bVisible) << "the quad starts enabled";
	CRTRefMaterial* material = Cast<CRTRefMaterial>(quad->Material);
	ASSERT_NE(material, nullptr);
	ASSERT_NE(material->DefaultTechnique, nullptr);
	// Asked through the quad's own material, so this also shows that the entity was built with its
	// texture name and a scroll of 0 already in place.
	Check(*material, {"CRTRefTex", "texture", 0.0f, NVec4(), "CRT Reference Texture"}, "card");
	Check(*material, {"Scroll", "float", 0.0f}, "card");
	EXPECT_FALSE(Ask(*material, "Unknown").Answered);
}
